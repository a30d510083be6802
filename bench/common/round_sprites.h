// Two made-up palettes and `count` round 32 x 32 sprites (anchored at their
// foot), loaded into the sprite store for the drawing benchmarks; with
// `ring`, each has an outline of colour 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

namespace bench {

// The first sprite's index.
inline int32_t LoadRoundSprites(int count, bool ring) {
  SpriteStoreClear();
  PaletteStoreReset();
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < 256; ++i)
      gPaletteStore.palettes[p].entries[i] = {static_cast<uint8_t>(i * 13 + p), static_cast<uint8_t>(i * 29),
                                              static_cast<uint8_t>(i * 7), 0};
    PaletteAlloc();
    PaletteBuildColourTable(p);
  }
  int32_t first = -1;
  for (int s = 0; s < count; ++s) {
    std::vector<uint8_t> picture(32 * 32, 0);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const int dx = 2 * x - 31, dy = 2 * y - 31;
        if (dx * dx + dy * dy > 31 * 31) continue;
        const bool edge = ring && dx * dx + dy * dy > 26 * 26;
        picture[y * 32 + x] = static_cast<uint8_t>(edge ? 1 : 2 + (x * 7 + y * 3 + s * 11) % 253);
      }
    SpriteHeader h{};
    h.width = 32;
    h.height = 32;
    h.rx = -16;
    h.ry = -28;
    h.colourTable = 1;
    const std::string file = *SpriteFileEncode(h, picture);
    const int32_t index = SpriteLoadFromMemory({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
    if (s == 0) first = index;
  }
  return first;
}

}  // namespace bench
