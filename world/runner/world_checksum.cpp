/*
 * Folds the header block, the pools, the map layers and the fog grids into one 64-bit number. The
 * blocks are chained through a single running hash, so their order is part of the result and two
 * programs must hash them alike to compare.
 */
#include "world/runner/world_checksum.h"

#include <cstring>

#include "world/effects/effect_pool.h"
#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kGrid1DrawnBits = 0x3Fu << 12;
constexpr uint32_t kGrid2KeptBits = 0xFu << 27;

// FNV-1a over 32-bit words (a byte tail is padded with zeros).
struct Hash {
  uint64_t h = 0xCBF29CE484222325ull;
  void Word(uint32_t w) {
    h ^= w;
    h *= 0x100000001B3ull;
  }
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; i += 4) {
      uint32_t w = 0;
      // Copying avoids an unaligned read. A block of 6 bytes gives one full word and one with two
      // bytes and two zeros.
      std::memcpy(&w, p + i, size - i < 4 ? size - i : 4);
      Word(w);
    }
  }
};

}  // namespace

uint64_t WorldChecksum() {
  Hash hash;
  hash.Bytes(&gMapHeaderBlock, sizeof gMapHeaderBlock);
  hash.Bytes(gUnitPool, sizeof gUnitPool);
  hash.Bytes(gEffectPool, sizeof gEffectPool);
  for (const uint32_t* layer : {gMapTerrain, gMapBrushes, gMapObjects, gMapSeenObjects})
    hash.Bytes(layer, MAP_LAYER_BYTES);
  // Word by word, because the mask must come off before hashing.
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) hash.Word(gFogGrid1[i] & ~kGrid1DrawnBits);
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) hash.Word(gFogGrid2[i] & kGrid2KeptBits);
  hash.Bytes(gFogGrid3, MAP_LAYER_BYTES);
  return hash.h;
}
