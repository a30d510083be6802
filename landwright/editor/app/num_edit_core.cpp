/*
 * Checks, reads and writes the numbers of an edit field. Value relies on Check before it parses,
 * and Format relies on DisplayFormat to raise `places_`, the one member these methods change.
 */
#include "landwright/editor/app/num_edit_core.h"

#include <cstdio>
#include <cstring>

NumCheck NumEditCore::Check(const std::string& text) const {
  if (text == "+" || text == "-") return NumCheck::kSignOnly;
  float number = 0;
  // Room for one character and its zero: "12" reads one field and passes, "12a" reads two and
  // fails.
  char rest[2];
  // One field read: a number with nothing but spaces after it.
  if (std::sscanf(text.c_str(), "%f%1s", &number, rest) != 1) return NumCheck::kNotANumber;
  // The negated comparison also catches NaN, which compares false with everything.
  return number > maximum_ || !(number >= minimum_) ? NumCheck::kOutOfRange : NumCheck::kInRange;
}

float NumEditCore::Value(const std::string& text) const {
  if (Check(text) != NumCheck::kInRange) return minimum_;
  float number = 0;
  std::sscanf(text.c_str(), "%f", &number);
  return number;
}

std::string NumEditCore::DisplayFormat(float value) {
  char written[64];
  std::snprintf(written, sizeof written, "%G", static_cast<double>(value));
  if (const char* point = std::strchr(written, '.')) {
    const auto d = static_cast<uint8_t>(std::strlen(point + 1));
    // 0.125 raises the places from 0 to 3, and 5 is then written as "5.000".
    if (places_ < d) places_ = d;
  }
  char format[16];
  std::snprintf(format, sizeof format, "%%.%df", places_);
  return format;
}

bool NumEditCore::Format(float value, std::string& text) {
  if (value > maximum_ || value < minimum_) return false;
  // Must come before the write, which uses the updated `places_`.
  DisplayFormat(value);
  char written[80];
  std::snprintf(written, sizeof written, "%.*f", places_, static_cast<double>(value));
  text = written;
  return true;
}
