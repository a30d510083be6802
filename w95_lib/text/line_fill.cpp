/*
 * Copies a line byte by byte and swaps each field for the next value's text, while a field that
 * fails a check gives up only its per-cent sign and leaves the value for a later field.
 */
#include "w95_lib/text/line_fill.h"

namespace {

constexpr size_t kWidestField = 32;

bool IsWidthDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FillLine(std::string_view line, std::initializer_list<LineValue> values) {
  std::string out;
  out.reserve(line.size());
  const LineValue* next = values.begin();
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%' || i + 1 >= line.size()) {
      out += line[i];
      continue;
    }
    if (line[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    const bool zero = line[j] == '0';
    // The digit loop stops once the width passes kWidestField, so a long run of digits cannot
    // overflow it: "%999d" stops at 99 and is refused.
    size_t width = 0;
    while (j < line.size() && IsWidthDigit(line[j]) && width <= kWidestField) width = width * 10 + static_cast<size_t>(line[j++] - '0');
    const char kind = j < line.size() ? line[j] : '\0';
    const bool wantsNumber = kind == 'd' || kind == 'u', wantsText = kind == 's';
    if (width > kWidestField || next == values.end() || !(wantsNumber || wantsText) ||
        wantsNumber != next->IsNumber()) {
      out += line[i];
      continue;
    }
    const std::string& piece = next->Text();
    ++next;
    if (piece.size() < width) {
      // Zeros go after a minus sign, as printf puts them.
      const bool sign = zero && wantsNumber && !piece.empty() && piece[0] == '-';
      if (sign) out += '-';
      // For "%05d" with -42 the minus is already out, 5 - 3 = 2 zeros follow, then "42", which
      // gives "-0042".
      out.append(width - piece.size(), zero && wantsNumber ? '0' : ' ');
      out.append(piece, sign ? 1 : 0);
    } else {
      out += piece;
    }
    i = j;
  }
  return out;
}

std::string FillLine(const char* line, std::initializer_list<LineValue> values) {
  return FillLine(std::string_view(line != nullptr ? line : ""), values);
}
