// A generated tile set for tests: every tile shows its own number in small
// digits over a colour of its range, so a picture shows which tile was
// drawn. Textures are tinted by terrain code; brush and composite tiles have
// a pure green hole on the left and a pure magenta band on the right; the
// transition masks and blend masks carry the channel patterns the tests
// below rely on.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "world/map/terrain_tiles.h"

namespace maptest {

inline constexpr uint16_t kGreen = 0x07E0;    // 5-6-5
inline constexpr uint16_t kMagenta = 0xF81F;  // 5-6-5

constexpr uint16_t Rgb565(unsigned r, unsigned g, unsigned b) { return static_cast<uint16_t>(r << 11 | g << 5 | b); }

// A transition mask's pixel in column c (the same in every row). Group
// leaders (columns 0, 4, ... 28) choose: 0 green 31 with red and blue set,
// 4 green 10 with blue set, 8 blue 31 with red set, 12 blue 16 with red set,
// 16 red 31, 20 red 3, 24 nothing (pair 1, weight 0), 28 blue 5. The other
// columns: 1 red 20 with blue 9 (a single pixel takes red, a group blue),
// 2 green 25 with red 4, 3 blue 12 alone, and red 27 elsewhere, which no
// group of an unclipped row reads.
constexpr uint16_t MaskPixel(int c) {
  switch (c) {
    case 0: return Rgb565(7, 62, 9);
    case 4: return Rgb565(0, 20, 3);
    case 8: return Rgb565(6, 0, 31);
    case 12: return Rgb565(9, 0, 16);
    case 16: return Rgb565(31, 0, 0);
    case 20: return Rgb565(3, 0, 0);
    case 24: return Rgb565(0, 0, 0);
    case 28: return Rgb565(0, 0, 5);
    case 1: return Rgb565(20, 0, 9);
    case 2: return Rgb565(4, 50, 0);
    case 3: return Rgb565(0, 0, 12);
    default: return Rgb565(27, 0, 0);
  }
}

// Digits 0-9 in 3 x 5 pixels, one row a byte's low three bits.
inline constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

inline void DrawNumber(uint16_t* tile, int number, int x, int y, uint16_t ink) {
  const int digits[4] = {number / 1000 % 10, number / 100 % 10, number / 10 % 10, number % 10};
  for (int d = 0; d < 4; ++d)
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 3; ++c)
        if (kDigits[digits[d]][r] >> (2 - c) & 1) tile[(y + r) * TILE_SIDE + x + d * 4 + c] = ink;
}

inline void FillTile(int32_t t, uint16_t* tile) {
  if (t >= TILE_BLEND_BASE) {
    // Blend masks: blue weight = column, so column 0 leaves what is drawn
    // and column 31 copies the brush.
    for (int r = 0; r < TILE_SIDE; ++r)
      for (int c = 0; c < TILE_SIDE; ++c) tile[r * TILE_SIDE + c] = Rgb565(0, 0, static_cast<unsigned>(c));
    return;
  }
  if (t >= TILE_TRANSITION_BASE) {
    for (int r = 0; r < TILE_SIDE; ++r)
      for (int c = 0; c < TILE_SIDE; ++c) tile[r * TILE_SIDE + c] = MaskPixel(c);
    return;
  }
  uint16_t colour;
  if (t < TILE_WATER_BASE) {
    const unsigned code = static_cast<unsigned>(t / TILE_TEXTURES_PER_CODE);
    static constexpr uint16_t kCodeColour[6] = {Rgb565(20, 40, 8),  Rgb565(26, 30, 4), Rgb565(8, 40, 20),
                                                Rgb565(12, 12, 24), Rgb565(28, 8, 8), Rgb565(30, 50, 26)};
    colour = kCodeColour[code];
  } else if (t < TILE_BRUSH_BASE) {
    colour = Rgb565(2, static_cast<unsigned>(8 + (t - TILE_WATER_BASE) / 200 * 8), 28);  // water frames
  } else if (t < TILE_COMPOSITE_BASE) {
    colour = Rgb565(24, 24, 2);
  } else {
    colour = Rgb565(16, 4, 24);
  }
  for (int i = 0; i < TILE_PIXELS; ++i) tile[i] = colour;
  if (t >= TILE_BRUSH_BASE && t < TILE_TRANSITION_BASE) {
    for (int r = 8; r < 32; ++r)
      for (int c = 0; c < 12; ++c) tile[r * TILE_SIDE + c] = kGreen;
    for (int r = 8; r < 32; ++r)
      for (int c = 20; c < 32; ++c) tile[r * TILE_SIDE + c] = kMagenta;
  }
  DrawNumber(tile, t, 0, 1, 0);
}

// The bytes of a tile member of `count` such tiles (5-6-5).
inline std::vector<uint8_t> IndexTileMember(int32_t count = TILESET_MIN_TILES) {
  std::vector<uint16_t> pixels(static_cast<size_t>(count) * TILE_PIXELS);
  for (int32_t t = 0; t < count; ++t) FillTile(t, &pixels[static_cast<size_t>(t) * TILE_PIXELS]);
  std::vector<uint8_t> bytes(pixels.size() * 2);
  std::memcpy(bytes.data(), pixels.data(), bytes.size());
  return bytes;
}

}  // namespace maptest
