// What stands and lies on a sample map: berry bushes, doodads and items,
// each placed by the rule the map editor places it by, so a map drawn here
// holds nothing the editor could not have put there.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "content/builder/map_layout.h"
#include "world/fog/fog_grids.h"
#include "world/items/item_table.h"
#include "world/map/map_layers.h"
#include "world/map/resource_cells.h"
#include "world/map/tileset.h"
#include "world/map_objects/map_objects.h"

namespace content {
namespace {

constexpr int kPieceCells = kSampleMapCells;
constexpr uint32_t kKindShift = 8;
// The berry amount a bush gets, as the editor gives new bushes, and the
// picture stage that amount shows.
constexpr int32_t kBerryAmount = 1500;
int32_t BerryStage(int32_t amount) { return amount >= 1500 ? 0 : amount >= 1000 ? 1 : amount < 500 ? 3 : 2; }
// The item sprite group holds 120 pictures.
constexpr int32_t kItemPictures = 120;

uint32_t& Object(int x, int y) { return gMapObjects[MapCellIndex(x, y)]; }
uint32_t Terrain(int x, int y) { return gMapTerrain[MapCellIndex(x, y)]; }

bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < kPieceCells && y < kPieceCells; }

// A bush's cell: on the map with a column beyond it, no object, buildable,
// no building.
bool BerryCellFree(int x, int y) {
  return OnMap(x, y) && x + 1 < kPieceCells && ObjectKind(Object(x, y)) == 0 && (Terrain(x, y) & TERRAIN_BUILDABLE) != 0 &&
         (gFogGrid1[MapCellIndex(x, y)] & FOG_FOOTPRINT) == 0;
}

// A bush of `kind` (0-3) on (x, y) and (x + 1, y), when both cells are free.
bool PlaceBush(int x, int y, int kind, int32_t amount) {
  if (!BerryCellFree(x, y) || !BerryCellFree(x + 1, y)) return false;
  Object(x, y) = static_cast<uint32_t>(BerryStage(amount) + kind * 4) | OBJECT_KIND_RESOURCE << kKindShift |
                 static_cast<uint32_t>(amount) << OBJECT_AMOUNT_SHIFT;
  Object(x + 1, y) = OBJECT_KIND_RESOURCE << kKindShift | OBJECT_RIGHT_CELL;
  return true;
}

// A field of `rows` rows of three bushes from (x, y), a free column between
// neighbours.
void BerryField(int x, int y, int rows, int firstKind) {
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < 3; ++k) PlaceBush(x + 3 * k, y + 2 * r, (firstKind + k + r) % 4, kBerryAmount + 250 * ((k + r) % 3));
}

bool TerrainBitsAre(uint32_t cell, int32_t land, int32_t water, int32_t build) {
  return ((cell & TERRAIN_GROUND_PASSABLE) != 0) == (land != 0) && ((cell & TERRAIN_WATER_PASSABLE) != 0) == (water != 0) &&
         ((cell & TERRAIN_BUILDABLE) != 0) == (build != 0);
}

void SetTerrainBits(uint32_t& cell, int32_t land, int32_t water, int32_t build) {
  cell &= ~(TERRAIN_GROUND_PASSABLE | TERRAIN_WATER_PASSABLE | TERRAIN_BUILDABLE);
  if (land) cell |= TERRAIN_GROUND_PASSABLE;
  if (water) cell |= TERRAIN_WATER_PASSABLE;
  if (build) cell |= TERRAIN_BUILDABLE;
}

// Doodad d with variant v on (x, y), when every footprint cell lies on the
// map with the terrain bits the doodad needs; the footprint then takes the
// bits the doodad gives.
bool PlaceDoodad(int x, int y, int d, int v) {
  const DoodadRecord& r = gTileset.doodads[d];
  const int count = std::clamp<int32_t>(r.cellCount, 0, DOODAD_MAX_CELLS);
  // The editor's rule, and no footprint over a berry bush or another doodad.
  for (int i = 0; i < count; ++i) {
    const int fx = x + r.cellX[i], fy = y + r.cellY[i];
    if (!OnMap(fx, fy) || !TerrainBitsAre(Terrain(fx, fy), r.beforeLand, r.beforeWater, r.beforeBuild)) return false;
    if (ObjectKind(Object(fx, fy)) != 0) return false;
  }
  for (int i = 0; i < count; ++i)
    SetTerrainBits(gMapTerrain[MapCellIndex(x + r.cellX[i], y + r.cellY[i])], r.afterLand, r.afterWater, r.afterBuild);
  Object(x, y) = static_cast<uint32_t>(d * 4 + v) | OBJECT_KIND_DECORATION << kKindShift;
  return true;
}

bool NearStart(const MapLayout& layout, int x, int y, int radius) {
  for (const CellPoint& s : layout.starts)
    if (std::abs(x - s.x - 2) <= radius && std::abs(y - s.y - 1) <= radius) return true;
  return false;
}

}  // namespace

void PlaceBerryFields(const MapLayout& layout) {
  for (size_t p = 0; p < layout.starts.size(); ++p) {
    const CellPoint s = layout.starts[p];
    // Behind the camp, on the side away from the middle of the map, and
    // more than four cells from the main building's footprint (4 x 3 cells
    // from the start), which may have no resource that near.
    const int away = -TowardMiddle(s.x);
    const int fx = away < 0 ? s.x - 10 : away > 0 ? s.x + 6 : s.x - 3;
    const int fy = TowardMiddle(s.y) > 0 ? s.y - 8 : s.y + 7;
    BerryField(std::clamp(fx, 1, kPieceCells - 10), std::clamp(fy, 1, kPieceCells - 5), 2, static_cast<int>(p));
  }
  // Fields to fight over: around the lake, or on the fords.
  if (layout.river) {
    BerryField(kPieceCells / 2 - 20, 56, 1, 1);
    BerryField(kPieceCells / 2 + 12, 196, 1, 2);
  }
  const int r = layout.lakeRadius + 8;
  if (layout.lakeRadius > 0) {
    const CellPoint around[] = {{kPieceCells / 2 - 4, kPieceCells / 2 - r}, {kPieceCells / 2 + r - 4, kPieceCells / 2},
                                {kPieceCells / 2 - 4, kPieceCells / 2 + r}, {kPieceCells / 2 - r - 4, kPieceCells / 2}};
    for (int i = 0; i < 4; ++i) BerryField(around[i].x, around[i].y, 1, i);
  }
}

void PlaceDoodads(const MapLayout& layout) {
  for (int y = 1; y < kPieceCells - 1; ++y) {
    for (int x = 1; x < kPieceCells - 1; ++x) {
      const uint32_t h = MapHash(x, y, layout.seed + 77);
      if (h % 23 != 0) continue;
      if (NearStart(layout, x, y, 9) || ObjectKind(Object(x, y)) != 0) continue;
      if (!TerrainBitsAre(Terrain(x, y), 1, 0, 1)) continue;
      PlaceDoodad(x, y, static_cast<int>(h / 23 % TILESET_DOODADS), static_cast<int>(h / 1000 % 4));
    }
  }
}

void PlaceItems(const MapLayout& layout) {
  // Between each camp and the middle, one item of the table's consumables,
  // weapons and armour in turn (items 5 on; 1-4 are the food piles).
  constexpr int32_t kFirst = FOOD_PILE_LAST + 1;
  if (gItemCount <= kFirst) throw std::runtime_error("the item table holds no items to place");
  for (size_t p = 0; p < layout.starts.size(); ++p) {
    const int32_t item = kFirst + static_cast<int32_t>(p) % (gItemCount - kFirst);
    if (gItemTable[item].icon < 0 || gItemTable[item].icon >= kItemPictures) {
      throw std::runtime_error("item " + std::to_string(item) + " has icon number " +
                               std::to_string(gItemTable[item].icon) + ", but the item sprites hold 120 pictures");
    }
    const CellPoint s = layout.starts[p];
    const int x = (s.x * 3 + kPieceCells / 2) / 4, y = (s.y * 3 + kPieceCells / 2) / 4;
    if (MapObjectDrop(item, x * 32, y * 32) == 0) throw std::runtime_error("no map object is free for an item");
  }
}

}  // namespace content
