// Field tables of the records: each field's name, place, width and number of
// elements, taken from the structs themselves, so that a record can be
// written and read as text ("name = value ...") by the content build and by
// tests, and no field can drift from its struct.
//
// Text form, one field a line:
//   hp = 120                    a number field
//   aniLength = 8 8 12          an array from its first element (the rest stays)
//   aniSequence[2] = 0 1 2 3    an array from the start of its row 2
//   name = "Raider"             a text field (bytes as given, cut to fit)
//   # a comment                 blank lines and comments are skipped
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "world/records/item_slot_table.h"
#include "world/records/level_table.h"
#include "world/records/unit_type_record.h"
#include "world/records/weapon_record.h"

struct RecordField {
  const char* name;
  uint32_t offset;
  uint8_t width;      // bytes of one element: 1, 2 or 4
  bool isSigned;
  bool isText;        // a char field: the value is a quoted text
  uint32_t count;     // elements
  uint32_t rowLength; // elements of one row (1 for a plain array)
};

std::span<const RecordField> UnitTypeRecordFields();
std::span<const RecordField> WeaponRecordFields();
std::span<const RecordField> LevelTableRowFields();
std::span<const RecordField> ItemSlotRecordFields();

// Applies the lines of `text` to the record's bytes. False at the first line
// it cannot apply, with `error` naming the line number and the reason.
bool RecordFieldsApply(std::span<const RecordField> fields, std::span<uint8_t> record, std::string_view text,
                       std::string& error);

template <class Record>
bool RecordFromText(std::span<const RecordField> fields, Record& record, std::string_view text, std::string& error) {
  return RecordFieldsApply(fields, {reinterpret_cast<uint8_t*>(&record), sizeof record}, text, error);
}

// The record's bytes as the text form, every field of the table in order
// (arrays of rows one line a row); RecordFieldsApply reads it back. A text
// field is written up to its first zero byte.
std::string RecordFieldsText(std::span<const RecordField> fields, std::span<const uint8_t> record);

template <class Record>
std::string RecordToText(std::span<const RecordField> fields, const Record& record) {
  return RecordFieldsText(fields, {reinterpret_cast<const uint8_t*>(&record), sizeof record});
}
