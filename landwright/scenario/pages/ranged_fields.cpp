/*
 * Checks typed numbers against a range and remembers the first refusal, so a page can read several
 * fields in a row and test the result once.
 */
#include "landwright/scenario/pages/ranged_fields.h"

#include "tools/common/dialog_fields.h"

std::string RangeMessage(const RangedField& f) {
  return "Please enter an integer between " + std::to_string(f.low) + " and " + std::to_string(f.high) + ".";
}

std::optional<int32_t> ReadRanged(const RangedField& f, std::string_view text) {
  const std::optional<int32_t> v = ReadDialogInteger(text);
  // Both limits are allowed values.
  if (!v || *v < f.low || *v > f.high) return std::nullopt;
  return v;
}

void RangedRead::Read(const RangedField& f, std::string_view text, int32_t& value) {
  if (!ok) return;
  if (const std::optional<int32_t> v = ReadRanged(f, text)) {
    value = *v;
    return;
  }
  // The caller's value stays untouched on a refusal.
  ok = false;
  control = f.control;
  message = RangeMessage(f);
}
