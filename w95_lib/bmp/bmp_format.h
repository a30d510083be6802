// Windows bitmap files (".BMP"): the two headers, the colour table entry, and
// the one parser that checks a file's headers against the file before anything
// reads its colours or pixels. The game's pictures, the online icons and guild
// marks, and the sprite tool's BMP reader all go through it.
//
// What is accepted: the "BM" file header; an info header of 40 bytes or one of
// its longer successors (its first 40 bytes are read); 1, 4, 8, 16, 24 or 32
// bits per pixel uncompressed, 8-bit run-length (RLE8) and 4-bit run-length
// (RLE4) pictures stored bottom-up; bottom-up or top-down uncompressed
// pictures. Everything a reader will index with is checked against the file's
// length: the info header, the colour table, the pixel offset and, for
// uncompressed pictures, every row. Dimensions are capped so that a small
// crafted file cannot ask for a giant allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/records/packed.h"

inline constexpr uint16_t BMP_MAGIC = 0x4D42;  // "BM"

// Compression kinds of the info header.
inline constexpr uint32_t BI_RGB = 0;
inline constexpr uint32_t BI_RLE8 = 1;
inline constexpr uint32_t BI_RLE4 = 2;

struct FEN_PACKED BmpFileHeader {
  uint16_t bfType;
  uint32_t bfSize;
  uint16_t bfReserved1;
  uint16_t bfReserved2;
  uint32_t bfOffBits;
};
FEN_RECORD_SIZE(BmpFileHeader, 14);
FEN_RECORD_OFFSET(BmpFileHeader, bfOffBits, 10);

struct FEN_PACKED BmpInfoHeader {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;  // negative: rows stored top-down
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};
FEN_RECORD_SIZE(BmpInfoHeader, 40);
FEN_RECORD_OFFSET(BmpInfoHeader, biBitCount, 14);
FEN_RECORD_OFFSET(BmpInfoHeader, biClrUsed, 32);

// One colour table entry as stored: blue, green, red, reserved.
struct FEN_PACKED BmpRgbQuad {
  uint8_t blue;
  uint8_t green;
  uint8_t red;
  uint8_t reserved;
};
FEN_RECORD_SIZE(BmpRgbQuad, 4);

inline constexpr size_t BMP_FILE_HEADER_BYTES = 14;
inline constexpr size_t BMP_INFO_HEADER_BYTES = 40;

// Caps on what a file may ask for.
struct BmpLimits {
  int32_t maxWidth = 16384;
  int32_t maxHeight = 16384;
  uint64_t maxPixels = uint64_t{1} << 25;  // width x height
};

enum class BmpStatus {
  Ok,
  TooShort,           // the file cannot hold the two headers
  NotBitmap,          // the first two bytes are not "BM"
  UnsupportedHeader,  // an info header shorter than 40 bytes, or one that leaves the file
  BadDimensions,      // width not positive, height 0
  TooLarge,           // over the limits
  UnsupportedFormat,  // a bit count or compression this reader does not take
  BadColourCount,     // more colours than the bit count allows, or a table that leaves the file
  BadPixelOffset,     // pixel data inside the headers or past the end of the file
  PixelDataShort,     // the rows of an uncompressed picture do not fit in the file
};

const char* BmpStatusText(BmpStatus status);

// Everything a reader needs, taken from a checked file.
struct BmpLayout {
  BmpFileHeader file{};
  BmpInfoHeader info{};
  int32_t width = 0;
  int32_t height = 0;  // always positive
  bool topDown = false;
  uint16_t bitCount = 0;
  uint32_t compression = BI_RGB;
  // Entries of the colour table: for 1 to 8 bits, biClrUsed or 2 to the
  // power of the bit count when it is 0; 0 for 16 to 32 bits.
  uint32_t colourCount = 0;
  size_t colourTableOffset = 0;  // 14 + biSize
  size_t pixelOffset = 0;        // bfOffBits
  size_t rowBytes = 0;           // one stored row of an uncompressed picture, padded to 4 bytes
  // Bytes of pixel data from pixelOffset on: height x rowBytes for an
  // uncompressed picture, the rest of the file for a run-length one.
  size_t pixelBytes = 0;
};

// Checks `file` (the whole bitmap file) and fills `out`; `out` is only
// meaningful when the result is Ok.
BmpStatus BmpParse(std::span<const uint8_t> file, BmpLayout& out, const BmpLimits& limits = {});

// Stored bytes of one row of `width` pixels of `bitCount` bits, padded to a
// multiple of 4.
size_t BmpRowBytes(int64_t width, uint16_t bitCount);
