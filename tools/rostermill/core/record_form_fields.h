// Forms bound to a record by a table of fields: each field ties one control
// (by its id) to a place in the record. The window holds every control's
// value as text (CP949 for texts, decimal numbers, "1"/"0" for check boxes,
// the chosen line's index for drop-down lists, -1 for none), so the copies
// between record and controls are plain functions over that map. Storing
// checks every value first: a refused value stores nothing and names its
// control, which keeps the focus.
#pragma once

#include <cstddef>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using FormValues = std::map<int32_t, std::string>;

// The range of a plain signed 32-bit number edit.
inline constexpr int64_t kFormIntMin = INT32_MIN;
inline constexpr int64_t kFormIntMax = INT32_MAX;

enum class RecordFieldKind {
  kText,        // char field of `max` bytes and a NUL
  kInt,         // i32 decimal, `min`..`max` (drop-down lists: -1..lines - 1)
  kUnsigned,    // u32 decimal, `min`..`max`
  kByte,        // u8 decimal (a drop-down list's line), `min`..`max`
  kCheck,       // i32: ticked 1
  kMirror,      // i32: ticked 9, any non-zero shows ticked
  kBit,         // bit `bit` of a u32 word the form builds anew (other bits 0)
  kPlusOne,     // i32 shown one higher than stored
  kHotkeyByte,  // u8 character, upper case, empty 0
  kChar,        // u8 character as typed, empty 0
  kHotkeyWord,  // i32: the character as a signed byte widened, empty 0
};

struct RecordFormField {
  int32_t id;
  RecordFieldKind kind;
  size_t offset;
  const char* label;
  int64_t min = 0;
  int64_t max = 0;
  int32_t bit = 0;
};

// A value the form refused: its control and the message line to show.
struct FormRefusal {
  int32_t id;
  std::string message;
};

// The value of a control, empty when the map has none.
std::string FormValue(const FormValues& values, int32_t id);

// A whole decimal number as a number edit accepts it: optional blanks, a
// sign, digits, optional blanks.
std::optional<int64_t> ParseFormNumber(std::string_view text);

// Shows the record's fields in `values`.
void ShowRecordFields(std::span<const RecordFormField> fields, const void* record, FormValues& values);

// Reads `values` into the record's bytes in place; the caller passes a copy
// and keeps it only when nothing was refused.
std::optional<FormRefusal> ReadRecordFields(std::span<const RecordFormField> fields, const FormValues& values,
                                            void* record);

template <typename Record>
std::optional<FormRefusal> StoreRecordFields(std::span<const RecordFormField> fields, const FormValues& values,
                                             Record& record) {
  Record copy = record;
  if (auto refusal = ReadRecordFields(fields, values, &copy)) return refusal;
  record = copy;
  return std::nullopt;
}

// A typed list of numbers for a list field of `capacity` entries whose
// values must lie in min..max: every number is an entry until a -1, which
// ends the list without being counted. Refused (with the line to show) when
// the entries do not fit or a value is out of range.
struct NumberListRule {
  const char* label;
  int32_t capacity;
  int64_t min;
  int64_t max;
};
std::optional<std::string> ParseTypeList(std::string_view text, const NumberListRule& rule,
                                         std::vector<int32_t>& entries);
