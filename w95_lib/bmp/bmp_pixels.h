// Reading the colours and pixels of a bitmap file that BmpParse accepted.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "w95_lib/bmp/bmp_format.h"

// Bytes one unpacked pixel takes: 1 for 1, 4 and 8 bits (a colour index),
// 2, 3 or 4 for 16, 24 and 32 bits (the stored bytes); 0 for other counts.
int BmpUnpackedPixelBytes(uint16_t bitCount);

// The colour table's `colourCount` entries.
std::vector<BmpRgbQuad> BmpColourTable(std::span<const uint8_t> file, const BmpLayout& layout);

// Unpacks the pixels into `out`, rows without gaps, the picture's top row
// first whatever order the file stores them in: one byte a pixel for 1, 4 and
// 8 bits (1- and 4-bit pixels become the values 0-1 and 0-15), the stored
// bytes for 16, 24 and 32 bits. Run-length data is decoded with its end-of-row,
// end-of-picture, delta and absolute-run escapes; pixels that would land
// outside the picture are dropped and pixels the data never reaches stay 0.
void BmpUnpackPixels(std::span<const uint8_t> file, const BmpLayout& layout, std::vector<uint8_t>& out);

// Every pixel as 0x00RRGGBB, top row first: colour indexes through the colour
// table (an index past its end gives black), 16-bit pixels as 5-5-5.
void BmpDecodeRgb(std::span<const uint8_t> file, const BmpLayout& layout, std::vector<uint32_t>& out);

// Swaps the rows of a buffer top to bottom in place: row i with row
// height - 1 - i. A row is `width` bytes for 1, 2, 4 and 8 bits, width x 2
// for 16, width x 3 for 24 and width x 4 for 32; other bit counts leave the
// buffer unchanged.
void BmpFlipRows(int32_t width, int32_t height, int32_t bits, uint8_t* buffer);
