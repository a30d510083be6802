// The unit form's fields as values keyed by control id, and the two copies
// between a unit type's record and those values: LoadFormValues shows a
// record, StoreFormValues reads the values back. The fields are a table of
// the shared record binding; the window builds its controls from the same
// table, so every control is reached by its id.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "tools/rostermill/core/record_form_fields.h"
#include "world/records/unit_type_record.h"

// Every field the data exchange ties to a control, in tab order.
std::span<const RecordFormField> UnitFormFields();
const RecordFormField* UnitFormFieldById(int32_t id);

// Shows `record` in `values`, with its number lists. The building combos
// (fire and explosion counts, debris kind) are loaded only when the record
// is a building; for other kinds they keep what they showed.
void LoadFormValues(const UnitTypeRecord& record, FormValues& values);

// Reads `values` into `record`. Every value is checked first: a refused one
// (text in a number field, a number outside its range, a name longer than
// its field, more than one hotkey character, a list the record has no room
// for) stores nothing and returns its message line and control id. The
// debris kind is stored only for buildings; the fire and explosion counts
// are written by their own controls, not here.
std::optional<FormRefusal> StoreFormValues(const FormValues& values, UnitTypeRecord& record);

// The label beside a number list: each entry's name and ", ".
std::string UnitListNames(const UnitTypeRecord& record, int32_t listId);

// The blit modes the fire, explosion and completion blends choose from.
extern const char* const kUnitBlendNames[10];
