// A terrain scene for the benchmarks that draw the map: a 5-6-5 tile set of
// grainy textures and masks whose pixels weigh all three terrain pairs, and a
// 64 x 64 map in which every cell is a transition of six different textures
// (the slowest kind of cell).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "world/map/map_layers.h"
#include "world/map/terrain_tiles.h"
#include "world/map/tileset.h"
#include "world/state/map_properties_block.h"

namespace bench {

inline std::vector<uint8_t> GrainTiles() {
  std::vector<uint16_t> pixels(static_cast<size_t>(TILESET_MIN_TILES) * TILE_PIXELS);
  uint32_t s = 12345;
  for (size_t i = 0; i < pixels.size(); ++i) {
    s = s * 1103515245u + 12345u;
    pixels[i] = static_cast<uint16_t>(s >> 16);
  }
  // Masks: each pixel one channel (red, green or blue) at a weight of 1-31.
  for (int t = TILE_TRANSITION_BASE; t < TILE_BLEND_BASE; ++t) {
    for (int i = 0; i < TILE_PIXELS; ++i) {
      const unsigned q = 1 + (i * 7 + t) % 31, band = (i / 32 + i % 32 + t) % 3;
      pixels[static_cast<size_t>(t) * TILE_PIXELS + i] =
          static_cast<uint16_t>(band == 0 ? q << 11 : band == 1 ? q << 6 : q);
    }
  }
  std::vector<uint8_t> bytes(pixels.size() * 2);
  std::memcpy(bytes.data(), pixels.data(), bytes.size());
  return bytes;
}

inline void AllTransitionMap() {
  MapLayersClear();
  gMapProperties.width = 64;
  gMapProperties.height = 64;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const uint32_t a = static_cast<uint32_t>(x + y) % 6;
      uint32_t word = 0;
      for (uint32_t i = 0; i < 6; ++i) word |= ((a + i) % 6) << (3 * i);
      gMapTerrain[MapCellIndex(x, y)] = word | static_cast<uint32_t>((x * 3 + y) % 55) << 18 | static_cast<uint32_t>(y % 2) << 24;
    }
  }
}

}  // namespace bench
