// TgaReader: Truevision TGA pictures with a colour map and 8-bit pixels,
// uncompressed (image type 1) or run-length coded (type 9). Files of both the
// original layout and the newer one with a footer are read. Rows are stored
// bottom-up unless the descriptor's origin bit says top-down. Colour-map
// entries of 15, 16, 24 or 32 bits become 8-bit red, green, blue triples.
// Run-length packets may cross rows; nothing is written outside the picture.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/records/packed.h"
#include "tools/framewright/readers/indexed_picture.h"

struct FEN_PACKED TgaHeader {
  uint8_t idLength;
  uint8_t colourMapType;
  uint8_t imageType;
  uint16_t firstEntry;
  uint16_t colourMapLength;
  uint8_t entrySize;
  uint16_t xOrigin;
  uint16_t yOrigin;
  uint16_t width;
  uint16_t height;
  uint8_t pixelDepth;
  uint8_t descriptor;
};
FEN_RECORD_SIZE(TgaHeader, 18);
FEN_RECORD_OFFSET(TgaHeader, colourMapLength, 5);
FEN_RECORD_OFFSET(TgaHeader, entrySize, 7);
FEN_RECORD_OFFSET(TgaHeader, width, 12);
FEN_RECORD_OFFSET(TgaHeader, pixelDepth, 16);

inline constexpr uint8_t TGA_COLOUR_MAPPED = 1;
inline constexpr uint8_t TGA_COLOUR_MAPPED_RLE = 9;
inline constexpr uint8_t TGA_ORIGIN_TOP = 0x20;  // descriptor bit 5

class TgaReader : public IndexedPicture {
 public:
  // False, with the previous picture kept, when the file cannot be read, has
  // no colour map, is of another image type or pixel depth, is over the
  // limits, or its colour map or pixels do not lie whole in the file.
  bool Open(std::string_view path, const PictureLimits& limits = {});
  bool OpenBytes(std::span<const uint8_t> file, const PictureLimits& limits = {});
};
