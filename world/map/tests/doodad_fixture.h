// Doodad files for tests: a palette and four small sprites, each a filled
// square of one colour index with its doodad and sprite number in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "w95_lib/sprite_format/palette_file.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "world/map/doodad_file.h"

namespace maptest {

// A 1024-byte palette whose entry i is (i, 255 - i, (i * 7) & 255) tinted by `tint`.
inline std::string TestPalette(int tint) {
  PaletteFile p{};
  for (int i = 0; i < 256; ++i) {
    p.entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 7 + tint * 40) & 255), 0};
  }
  return PaletteFileEncode(p);
}

// A sprite `side` pixels square of colour index `index`, with a transparent
// diagonal, placed with its centre on the drawing point.
inline std::string TestSprite(int side, uint8_t index) {
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * side, index);
  for (int i = 0; i < side; ++i) pixels[static_cast<size_t>(i) * side + i] = 0;
  SpriteHeader h{};
  h.width = side;
  h.height = side;
  h.rx = -side / 2;
  h.ry = -side / 2;
  return *SpriteFileEncode(h, pixels);
}

// Doodad d: a palette and four sprites of growing size.
inline std::string TestDoodadFile(int d) {
  DoodadRecord record{};
  record.version = DOODAD_VERSION;
  record.id = d;
  record.cellCount = 1;
  record.spriteCount = 4;
  std::vector<std::string> sprites;
  for (int v = 0; v < 4; ++v) sprites.push_back(TestSprite(6 + 2 * v, static_cast<uint8_t>(20 + d * 16 + v * 3)));
  return DoodadFileEncode(record, TestPalette(d), sprites);
}

}  // namespace maptest
