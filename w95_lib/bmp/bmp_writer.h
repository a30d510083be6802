// Writing uncompressed bitmap files.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "w95_lib/bmp/bmp_format.h"

// A picture to write: `pixels` holds its rows top row first, without gaps, in
// the unpacked form of BmpUnpackPixels (one byte a pixel for 1, 4 and 8 bits,
// the stored bytes for 16, 24 and 32 bits).
struct BmpPicture {
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bitCount = 8;
  std::span<const BmpRgbQuad> colours;  // the colour table; written as given
  std::span<const uint8_t> pixels;
  bool topDown = false;  // store the rows top-down (negative height)
};

// The whole file: file header, 40-byte info header, colour table and padded
// rows. biClrUsed is the number of colours given (0 for none). Empty when the
// picture's size, bit count or pixel count does not fit.
std::vector<uint8_t> BmpEncode(const BmpPicture& picture);
