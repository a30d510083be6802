/*
 * Parses the integer fields of dialogs and words the refusal of a field that does not hold one.
 */
#include "tools/common/dialog_fields.h"


namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<int32_t> ReadDialogInteger(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  // Refuses an empty or blank field and also a lone sign.
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Testing after each digit keeps long input from overflowing 64 bits. The extra one admits
    // 2147483648 for a minus sign; the range check below refuses it without one.
    if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

FieldRefusal IntegerRefusal(int control, std::string_view label) {
  return {control, std::string(label) + ": " + kEnterIntegerText};
}
