// Arbitrary terrain and brush words through the view drawing, with an
// arbitrary map size, view position, water phase and pixel layout, over a
// tile set of exactly the smallest size accepted. Input: u16 map width and
// height, i32 view x and y, a byte of water phase, a byte whose bit 0 picks
// 5-5-5, then pairs of u32 (terrain word, brush word) for the cells of an
// 8 x 8 block around the view's first cell. No code a word can hold may make
// the drawing read a tile, a cell or a pixel outside its memory.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "testsupport/fuzz_folder.h"
#include "world/map/map_layers.h"
#include "world/map/terrain_draw.h"
#include "world/map/terrain_tiles.h"
#include "world/map/tests/index_tileset.h"
#include "world/map/tileset.h"
#include "world/state/map_properties_block.h"

namespace {

template <typename T>
T Take(const uint8_t*& data, size_t& size) {
  T value{};
  const size_t n = size < sizeof value ? size : sizeof value;
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Both layouts made once; the one not in use waits in `spare`.
  static Tileset spare = [] {
    const std::vector<uint8_t> member = maptest::IndexTileMember();
    testsupport::FuzzCheck(TilesetSetTiles(member, true));
    Tileset t = std::move(gTileset);
    testsupport::FuzzCheck(TilesetSetTiles(member, false));
    return t;
  }();
  gMapProperties.width = Take<uint16_t>(data, size);
  gMapProperties.height = Take<uint16_t>(data, size);
  const int32_t viewX = Take<int32_t>(data, size) % 9000;
  const int32_t viewY = Take<int32_t>(data, size) % 9000;
  gTerrainPhase = static_cast<int8_t>(Take<uint8_t>(data, size)) % 10;
  const int is555 = Take<uint8_t>(data, size) & 1;
  if ((is555 != 0) != gTileset.is555) std::swap(gTileset, spare);
  // Only the block of the previous input was written: clear it alone.
  static int lastX = 0, lastY = 0;
  for (int i = 0; i < 64; ++i) {
    const int index = MapCellIndex(lastX + i % 8, lastY + i / 8);
    gMapTerrain[index] = gMapBrushes[index] = 0;
  }
  const int cellX = std::clamp(viewX / 32, 0, MAP_MAX_CELLS - 8);
  const int cellY = std::clamp(viewY / 32, 0, MAP_MAX_CELLS - 8);
  lastX = cellX, lastY = cellY;
  for (int i = 0; i < 64 && size > 0; ++i) {
    const int index = MapCellIndex(cellX + i % 8, cellY + i / 8);
    gMapTerrain[index] = Take<uint32_t>(data, size);
    gMapBrushes[index] = Take<uint32_t>(data, size);
  }
  static std::vector<uint16_t> pixels(200 * 150);
  DrawVisibleTilesTo({pixels.data(), 200, 200, 150}, viewX, viewY);
  return 0;
}
