// What the FLIC, PCX and TGA readers have in common: an 8-bit picture of
// width x height colour indexes (top row first, rows without gaps), its 256
// colours as the file gave them, and the bitmap info and logical palette
// built from those colours.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tools/framewright/picture/bitmap_info.h"

// Caps on the picture a file may ask for, so that a small crafted file cannot
// demand a giant allocation. A file over them is refused like any other the
// reader cannot take.
struct PictureLimits {
  int32_t maxWidth = 16384;
  int32_t maxHeight = 16384;
  uint64_t maxPixels = uint64_t{1} << 25;
  bool Allows(int64_t width, int64_t height) const;
};

class IndexedPicture {
 public:
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool HasPixels() const { return !pixels_.empty(); }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // 256 red, green, blue triples.
  const std::array<uint8_t, 768>& Colours() const { return colours_; }
  const BitmapInfo& Info() const { return info_; }
  const LogicalPalette& Palette() const { return palette_; }

 protected:
  // Takes a new picture: its size, zero-filled pixels and the info header.
  void Adopt(int32_t width, int32_t height, std::vector<uint8_t> pixels);
  // Builds the bitmap info's colours and the logical palette from colours_.
  void BuildPalette();

  std::array<uint8_t, 768> colours_{};
  std::vector<uint8_t> pixels_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  BitmapInfo info_{};
  LogicalPalette palette_{LOGICAL_PALETTE_VERSION, 0, {}};
};

// The bytes of a whole file below the game folder; empty when it cannot be read.
bool ReadPictureFile(std::string_view path, std::vector<uint8_t>& out);
