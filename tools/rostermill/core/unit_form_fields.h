// The unit form's fields as values keyed by control id, and the two copies
// between a unit type's record and those values: LoadFormValues shows a
// record, StoreFormValues reads the values back. Edits hold their text,
// combo boxes the index of their chosen line, check boxes "1" or "0". The
// window builds its controls from the same table, so every control is
// reached by its id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "world/records/unit_type_record.h"

enum class FormFieldKind {
  kText,      // a CP949 text field; `max` its room in bytes without the NUL
  kSigned,    // i32 decimal edit, `min`..`max`
  kUnsigned,  // u32 decimal edit
  kCombo,     // i32, the chosen line
  kComboByte, // u8, the chosen line
  kCheck,     // i32: ticked 1
  kMirror,    // i32: ticked 9, any non-zero shows ticked
  kHotkey,    // one character, empty 0
  kFlag,      // bit `bit` of a u32 flag word
  kBuilding,  // i32 combo shown only for buildings (fire count, explosion count, debris kind)
};

struct UnitFormField {
  int32_t id;
  FormFieldKind kind;
  size_t offset;  // into UnitTypeRecord
  const char* label;
  int64_t min = 0;
  int64_t max = 0;
  int32_t bit = 0;
};

// Every field the data exchange ties to a control, in tab order.
std::span<const UnitFormField> UnitFormFields();
const UnitFormField* UnitFormFieldById(int32_t id);

using UnitFormValues = std::map<int32_t, std::string>;

// Shows `record` in `values`. The building combos (fire and explosion
// counts, debris kind) are loaded only when the record is a building; for
// other kinds they keep what they showed.
void LoadFormValues(const UnitTypeRecord& record, UnitFormValues& values);

// Reads `values` into `record`. Every value is checked first: a refused one
// (text in a number field, a number outside its range, a name longer than
// its field, more than one hotkey character, a list the record has no room
// for) stores nothing and returns its message line and control id. The
// debris kind is stored only for buildings; the fire and explosion counts
// are written by their own controls, not here.
struct FormRefusal {
  int32_t id;
  std::string message;
};
std::optional<FormRefusal> StoreFormValues(const UnitFormValues& values, UnitTypeRecord& record);

// The label beside a number list: each entry's name and ", ".
std::string UnitListNames(const UnitTypeRecord& record, int32_t listId);

// The blit modes the fire, explosion and completion blends choose from.
extern const char* const kUnitBlendNames[10];
