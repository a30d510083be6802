// Reads the numbers of a table written out as text, so that tests can hold a
// table in the layout it is printed in and compare it entry by entry.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Every integer in the text, in order; "−" and "-" both mark a negative
// number, every other non-digit separates.
inline std::vector<int32_t> TableNumbers(std::string_view text) {
  std::vector<int32_t> out;
  bool negative = false, inNumber = false;
  int32_t value = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch >= '0' && ch <= '9') {
      value = value * 10 + (ch - '0');
      inNumber = true;
      continue;
    }
    if (inNumber) out.push_back(negative ? -value : value);
    inNumber = false;
    value = 0;
    negative = ch == '-' || (text.substr(i, 3) == "\xE2\x88\x92");
  }
  if (inNumber) out.push_back(negative ? -value : value);
  return out;
}
