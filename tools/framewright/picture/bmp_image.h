// BmpImage: reads Windows bitmap files into a plain pixel buffer with the
// matching bitmap info and logical palette, and writes a rectangle of an
// 8-bit picture as an uncompressed bitmap file. The sprite tool holds one as
// its BMP reader and writer; the unit data editor loads preview backgrounds
// with it.
//
// Reading goes through the one checked bitmap parser (w95_lib/bmp): the
// colour table is taken where the info header's size puts it and as long as
// its colours-used count says, top-down files (negative height) come out the
// right way up, and run-length data that would land outside the picture is
// dropped. 32-bit files are not read.
//
// Paths are Windows-style names below the game folder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "tools/framewright/picture/bitmap_info.h"
#include "w95_lib/bmp/bmp_format.h"

class BmpImage {
 public:
  // Reads the file into the object; false (and no pixels) when it cannot be
  // read or is not a bitmap this class reads.
  bool Load(std::string_view path);
  // The same from the bytes of a whole file.
  bool LoadBytes(std::span<const uint8_t> file);

  // The reading itself: fills the headers and the colour table of the object
  // and returns the pixels, top row first, with the picture's width and height.
  std::optional<std::vector<uint8_t>> ReadFile(std::string_view path, int32_t& width, int32_t& height);
  std::optional<std::vector<uint8_t>> ReadBytes(std::span<const uint8_t> file, int32_t& width, int32_t& height);

  // Swaps the rows of a buffer top to bottom in place (row i with row
  // height - 1 - i). A row is width bytes for 1, 2, 4 and 8 bits, width x 2
  // for 16, width x 3 for 24 and width x 4 for 32; other bit counts leave the
  // buffer as it is.
  static void FlipRows(int32_t width, int32_t height, int32_t bits, uint8_t* buffer);

  // Writes the rectangle (x, y) .. (x + cx - 1, y + cy - 1) of a top-down
  // 8-bit picture of width x height pixels as an uncompressed 8-bit bitmap
  // with the given 256 colours, replacing the file whole. False, with nothing
  // written, for another bit count or a compression, a rectangle that is empty
  // or reaches outside the picture, or when the file cannot be written.
  static bool Save(std::string_view path, int32_t x, int32_t y, int32_t cx, int32_t cy, const uint8_t* pixels,
                   int32_t width, int32_t height, std::span<const BmpRgbQuad, 256> colours, int32_t bits,
                   uint32_t compression);

  void FreePixels();

  const BmpFileHeader& FileHeader() const { return fileHeader_; }
  const BmpInfoHeader& InfoHeader() const { return infoHeader_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  uint16_t BitCount() const { return infoHeader_.biBitCount; }
  // The colours of the last 4- or 8-bit file (16 or 256 entries in use).
  const LogicalPalette& Palette() const { return palette_; }
  // The info header of the last file loaded (top-down pixels, one plane,
  // uncompressed) followed by its colour table.
  const BitmapInfo& DisplayInfo() const { return displayInfo_; }
  bool HasPixels() const { return hasPixels_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

 private:
  BmpFileHeader fileHeader_{};
  BmpInfoHeader infoHeader_{};
  int32_t width_ = 0;
  int32_t height_ = 0;
  LogicalPalette palette_{LOGICAL_PALETTE_VERSION, 0, {}};
  BitmapInfo displayInfo_{};
  std::vector<uint8_t> pixels_;
  bool hasPixels_ = false;
};
