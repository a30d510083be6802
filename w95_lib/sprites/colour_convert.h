// Screen colours from palette entries, for the 16-bit layouts: 5-5-5 keeps
// five bits of every channel, 5-6-5 six of green.
#pragma once

#include <algorithm>
#include <cstdint>

// (r / 8) << 10 | (g / 8) << 5 | b / 8, or (r / 8) << 11 | (g / 4) << 5 | b / 8.
constexpr uint16_t ColourFromRgb(unsigned r, unsigned g, unsigned b, bool is555) {
  return static_cast<uint16_t>(is555 ? ((r / 8) << 10 | (g / 8) << 5 | b / 8)
                                     : ((r / 8) << 11 | (g / 4) << 5 | b / 8));
}

// The grey of the entry, (r + g + b) / 3, in every channel.
constexpr uint16_t GreyFromRgb(unsigned r, unsigned g, unsigned b, bool is555) {
  const unsigned grey = (r + g + b) / 3;
  return ColourFromRgb(grey, grey, grey, is555);
}

// The entry with its red level raised by `add`, at most 31.
constexpr uint16_t RedBoostFromRgb(unsigned r, unsigned g, unsigned b, uint16_t add, bool is555) {
  const unsigned red = std::min(r / 8 + add, 31u);
  return static_cast<uint16_t>(is555 ? (red << 10 | (g / 8) << 5 | b / 8) : (red << 11 | (g / 4) << 5 | b / 8));
}
