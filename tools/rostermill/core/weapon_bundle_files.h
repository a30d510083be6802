// The weapon and magic editor's bundle files (".wpn", ".maz"): written from
// the editor's record and its media folder's palette, sprite and sound
// files, and read back as a record whose media are rebuilt from the folder
// the bundle lies in. The editor view is reached through the narrow
// interface below.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "world/records/weapon_bundle.h"
#include "world/records/weapon_record.h"

// The weapon and magic editor view.
class WeaponEditorView {
 public:
  virtual ~WeaponEditorView() = default;
  virtual WeaponBundleKind Mode() const = 0;
  // Copies the controls into the record (version 100, name from its field);
  // false, with the record untouched and the reason said, when a control's
  // value is refused.
  virtual bool ControlsToRecord(WeaponRecord& record) = 0;
  virtual void RecordToControls(const WeaponRecord& record) = 0;
  // The palette file the editor holds (empty when none) and the sorted
  // sprite and sound lists of the media folder, as names within it.
  virtual std::string PaletteFile() const = 0;
  virtual std::vector<std::string> SpriteList() const = 0;
  virtual std::vector<std::string> SoundList() const = 0;
  // Scans a media folder: loads its palette and sprites, fills the lists and
  // sets dataFolder, the frame counts and soundCount of the record, resetting
  // its orders, sound lists and first sound.
  virtual void FolderScan(const std::string& folder, WeaponRecord& record) = 0;
  // The open-file dialog with a filter; nothing when cancelled.
  virtual std::optional<std::string> AskBundlePath(const char* filter) = 0;
  // A line in the view's information box.
  virtual void Inform(const std::string& text) = 0;
};

// The editor's current record.
extern WeaponRecord gRosterWeapon;

// Writes dataFolder\name.wpn (or .maz) when the name and folder make a file
// of the media folder, every part reads and checks (a weapon with frames and
// every magic need a palette) and the file can be written whole; reports the
// outcome either way. No partial bundle stays.
void WeaponBundleSave(WeaponEditorView& view);

// Asks for a bundle, reads it, and when it is at least a record long and of
// this version takes its record, rebuilds the media from the bundle's folder
// and puts back the author's orders, sound pairs and first sound. The editor's
// record is untouched until the file has passed its checks.
void WeaponBundleLoad(WeaponEditorView& view);
