// What the blitters and primitives draw into and with, as plain values, so
// that they can draw into the display's back surface or into any buffer of
// 16-bit pixels a caller owns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "w95_lib/sprite_format/sprite_header.h"

// A rectangle of 16-bit pixels: `pixels` is its top-left pixel, rows lie
// `pitch` pixels apart, and only columns 0 .. width - 1 and rows
// 0 .. height - 1 are written. A null `pixels` draws nothing.
struct BlitSurface {
  uint16_t* pixels = nullptr;
  ptrdiff_t pitch = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// One blend mode's three lookup tables, indexed [destination level][source
// level]: red and blue rows of 32 entries, green rows of 64 (only 32 x 32 of
// them filled in 5-5-5). Red and green values are already shifted into place.
struct BlendModeTables {
  const uint16_t* red = nullptr;
  const uint16_t* green = nullptr;
  const uint16_t* blue = nullptr;
  // The tables hold exactly what the display's formulas give for the
  // format's layout, so a drawer may work an entry out instead of reading it.
  bool formula = false;
};

inline constexpr int BLEND_MODES = 7;

// The pixel layout as the colour rules need it.
struct BlitFormat {
  bool is555 = false;
  uint16_t redMask = 0xF800;
  uint16_t greenMask = 0x07E0;
  uint16_t blueMask = 0x001F;
  uint8_t redShift = 11;
  uint8_t greenShift = 5;
  uint16_t shadowMask = 0xF7DE;    // clears each channel's lowest bit before a halving shift
  BlendModeTables blend[BLEND_MODES];  // modes 1 to 7 at 0 to 6; empty tables draw nothing
};

// The constants of the 5-6-5 or 5-5-5 layout, without blend tables.
BlitFormat BlitFormatForLayout(bool is555);

// A sprite ready to draw: its header, its data (run-length rows, or width x
// height bytes for an unpacked sprite) and the 256 colours of its table.
// Run-length data must have passed SpriteRleValidate.
struct SpriteView {
  SpriteHeader header{};
  const uint8_t* data = nullptr;
  const uint16_t* colours = nullptr;
};
