// The unit asset catalogue: a data folder's "SPR" and "SOUND" files sorted
// into the palette, the frames of each action and direction and the sounds
// of each sound slot, by fixed file-name prefixes. Scanning writes the counts
// and default animations into the record and loads the palette and every
// frame into the sprite store for the preview.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/rostermill/core/unit_record_files.h"

// The order of every list the editor sorts: ASCII letters compared without
// case, then the bytes themselves, so the order is total and repeatable.
bool RosterNameLess(std::string_view a, std::string_view b);
// True when `name` begins with `prefix`, ASCII letters compared without case.
bool RosterNameHasPrefix(std::string_view name, std::string_view prefix);

// File-name prefixes of the 14 actions and the 9 sound slots.
extern const char* const kUnitActionPrefix[UNIT_ACTION_COUNT];
extern const char* const kUnitSoundPrefix[UNIT_SOUND_KIND_COUNT];

struct CatalogueEntry {
  std::string name;        // CP949, as in the folder
  int32_t loadNumber = 0;  // frames: order of loading; sounds: order found
};

// The names of a folder's files with the extension (compared without case),
// in the folder's listing order; none when the folder cannot be listed.
std::vector<std::string> FilesWithExtension(const std::string& folder, std::string_view ext);
// Loads a sprite file of a resolved folder by its listed (CP949) name into
// the sprite store; -1 when it cannot be read or is not a sprite.
int32_t LoadSpriteIn(const std::optional<std::filesystem::path>& folder, const std::string& name);
// Inserts an entry into a list sorted by RosterNameLess, after its equals.
void InsertSorted(std::vector<CatalogueEntry>& list, CatalogueEntry entry);

// One contiguous run of a sorted list: positions first .. last, empty when
// last < first.
struct CatalogueRun {
  int32_t first = 0;
  int32_t last = -1;
  int32_t Length() const { return last >= first ? last - first + 1 : 0; }
};

class UnitAssetCatalogue : public UnitCatalogue {
 public:
  // UnitAssetScan: catalogues `folder` for `record`, listing the outcome in
  // `messages` (cleared first).
  void Build(const std::string& folder, UnitTypeRecord& record, MessageList& messages) override;
  std::string PaletteFile() const override { return paletteFile_; }
  std::vector<std::string> SpriteFiles(int32_t action, int32_t direction) const override;
  std::vector<std::string> SoundFiles(int32_t slot) const override;

  const std::vector<CatalogueEntry>& Frames() const { return frames_; }
  const std::vector<CatalogueEntry>& Sounds() const { return sounds_; }
  CatalogueRun FrameRun(int32_t action, int32_t direction) const;
  CatalogueRun SoundRun(int32_t slot) const;
  int32_t PaletteIndex() const { return paletteIndex_; }
  // The sprite slot of frame-list position `position`; -1 when the list has
  // no such entry.
  int32_t FrameSlot(int32_t position) const;

  // The store count below which the scan never cuts (the preview's marker
  // sprites lie below it); before it is set, the store's count at the first
  // scan.
  void SetFirstSpriteSlot(int32_t slot) { firstSlot_ = slot; }
  int32_t FirstSpriteSlot() const { return firstSlot_; }

 private:
  std::vector<CatalogueEntry> frames_;
  std::vector<CatalogueEntry> sounds_;
  CatalogueRun frameRuns_[UNIT_ACTION_COUNT][UNIT_DIRECTION_COUNT];
  CatalogueRun soundRuns_[UNIT_SOUND_KIND_COUNT];
  std::string paletteFile_;
  int32_t paletteIndex_ = -1;
  int32_t firstSlot_ = -1;
};

// The run of entries that begin with `prefix` in a list sorted by
// RosterNameLess; empty when none does.
CatalogueRun FindPrefixRun(const std::vector<CatalogueEntry>& list, std::string_view prefix);
