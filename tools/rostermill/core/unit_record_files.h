// A unit type's two files, always written together: the record file (the
// 9404-byte record alone) and the unit bundle (the record, its palette,
// frames and sounds), named from the unit file list. The unit form and the
// asset catalogue that decide what goes into them are reached through the
// narrow interfaces below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rostermill/core/roster_messages.h"
#include "world/records/unit_type_record.h"

// The editor's records of the 170 types.
extern UnitTypeRecord gRosterUnits[UNIT_TYPE_COUNT];

// The unit asset catalogue: which files of a data folder's "SPR" and "SOUND"
// folders make a type's palette, frames and sounds, and in which order.
class UnitCatalogue {
 public:
  virtual ~UnitCatalogue() = default;
  // Catalogues `folder`: sets the record's dataFolder and the fields it
  // derives from the files (frame and sound counts, direction starts,
  // default animations and sound steps); lists its own outcome.
  virtual void Build(const std::string& folder, UnitTypeRecord& record, MessageList& messages) = 0;
  // The files of the last catalogue, as names within SPR and SOUND.
  virtual std::string PaletteFile() const = 0;
  virtual std::vector<std::string> SpriteFiles(int32_t action, int32_t direction) const = 0;
  virtual std::vector<std::string> SoundFiles(int32_t slot) const = 0;
};

// The unit editor form.
class UnitForm {
 public:
  virtual ~UnitForm() = default;
  virtual int32_t CurrentType() const = 0;
  // Copies the form's fields into the record.
  virtual void StoreFields(UnitTypeRecord& record) = 0;
  virtual void ShowRecord(const UnitTypeRecord& record) = 0;
};

struct UnitEditor {
  UnitForm& form;
  UnitCatalogue& catalogue;
  MessageList& messages;  // the form's message list
};

// Stores the form into the type's record (version 100), writes the record
// file, then reads and checks every part of the bundle and writes it; a type
// whose folder has no palette gets a record-only bundle. The record
// file stays written whatever becomes of the bundle; a bundle whose part is
// missing or refused is not left behind, and a bundle whose write fails
// keeps the one that was there. Every outcome is listed; true when both
// files were written.
bool UnitRecordSave(UnitEditor& editor, int32_t type);

// Reads a record file into the current type's record when its size and
// version are right, catalogues the file's folder again and puts back what
// the author set: animation lengths and orders, mirroring, sound steps,
// attack points and attack sound steps; the health bar's height becomes 6.
void UnitRecordLoad(UnitEditor& editor, const std::string& path);

// Reads the type's record file into its record, setting dataFolder to the
// full name of the file's folder. False, with the record unchanged, when the file cannot be
// read or is not a record of this version; `why`, when given, receives the
// reason as a line of text.
bool UnitRecordRead(int32_t type, std::string* why = nullptr);
