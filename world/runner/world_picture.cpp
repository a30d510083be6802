/*
 * Paints the world's shared state into an RGB image without changing it. The cells go down first
 * and the live units over them, so a dot hides the ground beneath. CellColour picks the colour of
 * a cell, and both passes write their pixels through one local function that clips to the image.
 */
#include "world/runner/world_picture.h"

#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int kCellPixels = 8;
struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kOwners[10] = {{230, 40, 40},  {40, 80, 230},  {40, 200, 60},  {230, 200, 40}, {160, 60, 200},
                             {240, 130, 30}, {40, 200, 200}, {240, 240, 240}, {20, 20, 20},  {120, 120, 120}};

// The first match wins: a resource object hides a footprint, a footprint hides the terrain, and a
// cell passable on both ground and water shows as ground.
Rgb CellColour(int c) {
  const uint32_t terrain = gMapTerrain[c];
  if (ObjectKind(gMapObjects[c]) == OBJECT_KIND_RESOURCE) return {200, 170, 60};
  if (gFogGrid1[c] & FOG_FOOTPRINT) return {110, 80, 50};
  if (terrain & TERRAIN_GROUND_PASSABLE) {
    // A height of 2 gives h = 60 and the colour (120, 180, 80).
    const uint8_t h = static_cast<uint8_t>(TerrainHeight(terrain) * 30);
    return {static_cast<uint8_t>(60 + h), static_cast<uint8_t>(120 + h), static_cast<uint8_t>(50 + h / 2)};
  }
  if (terrain & TERRAIN_WATER_PASSABLE) return {40, 90, 180};
  return {70, 70, 70};
}

}  // namespace

testsupport::RgbImage WorldPicture() {
  testsupport::RgbImage image;
  const int w = gMapProperties.width, h = gMapProperties.height;
  image.width = w * kCellPixels;
  image.height = h * kCellPixels;
  image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
  const auto put = [&](int x, int y, Rgb c) {
    // The dot of a unit at the map's edge reaches one pixel outside the image.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
  };
  for (int cy = 0; cy < h; ++cy)
    for (int cx = 0; cx < w; ++cx) {
      const Rgb c = CellColour(MapCellIndex(cx, cy));
      for (int j = 0; j < kCellPixels; ++j)
        for (int i = 0; i < kCellPixels; ++i) put(cx * kCellPixels + i, cy * kCellPixels + j, c);
    }
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    // Multiplying first keeps the place inside the cell; dividing first would snap units to cell
    // corners.
    const int x = u.x * kCellPixels / MAP_CELL_PIXELS, y = u.y * kCellPixels / MAP_CELL_PIXELS;
    // Owners from 9 up share the last entry.
    const Rgb c = kOwners[u.owner < 9 ? u.owner : 9];
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i) put(x + i, y + j, c);
    if (u.type < UNIT_TYPE_COUNT && gUnitTypes[u.type].moveType == MOVE_CLASS_SKY) put(x, y, {255, 255, 255});
  }
  return image;
}
