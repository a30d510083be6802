// The pages' number fields: an integer within the range a page sets, read
// from the edit's text; a refused field names its control and the message
// the framework shows for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct RangedField {
  int control;
  int64_t low;
  int64_t high;
};

// The message for a number outside the field's range (or no number at all).
std::string RangeMessage(const RangedField& field);
// The text's integer when it lies in the field's range.
std::optional<int32_t> ReadRanged(const RangedField& field, std::string_view text);

// Reads fields in order into values; the first refused one ends the read and
// is reported, the values read before it kept.
struct RangedRead {
  bool ok = true;
  int control = 0;
  std::string message;
  // Reads one field into `value` unless an earlier one was refused.
  void Read(const RangedField& field, std::string_view text, int32_t& value);
};
