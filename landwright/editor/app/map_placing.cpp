/*
 * Puts doodads, berry bushes, units, items and start locations on the map and takes them off
 * again. A press runs its placement test on the terrain, object and fog layers, then rewrites cell
 * words or creates the unit. PressDoodad, PressBerry, PressUnit and DropItemAt go on to
 * RemoveMisplacedUnits, which drops the units and start locations that the changed map no longer
 * supports. The state is all in the global map blocks, and the cell accessors check no bounds, so
 * CellOnMap or Bounded has to come before them.
 */
#include "landwright/editor/app/map_placing.h"

#include "game/session/scenario_block.h"
#include "landwright/editor/app/map_selection.h"
#include "landwright/editor/app/piece_tables.h"
#include "landwright/editor/mapdata/editor_units.h"
#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/items/item_table.h"
#include "world/map/map_layers.h"
#include "world/map/tileset.h"
#include "world/map_objects/map_objects.h"
#include "world/map_objects/map_object_pool.h"
#include "world/effects/magic_kinds.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"

namespace {

constexpr uint32_t kBerryKind = OBJECT_KIND_RESOURCE << 8, kDoodadKind = OBJECT_KIND_DECORATION << 8;

// These return a reference into the layer without a bounds check, so the cell must have passed
// CellOnMap.
uint32_t& Terrain(int32_t cx, int32_t cy) { return gMapTerrain[MapCellIndex(cx, cy)]; }
uint32_t& Object(int32_t cx, int32_t cy) { return gMapObjects[MapCellIndex(cx, cy)]; }
uint32_t& Fog(int32_t cx, int32_t cy) { return gFogGrid1[MapCellIndex(cx, cy)]; }

struct Box {
  int32_t left, top, right, bottom;
};

// collisionRect is an offset from the unit's point, then a width and height: -16, -8, 32, 16 at
// point 100, 100 gives the box 84, 92, 116, 108.
Box CollisionBox(int32_t x, int32_t y, const UnitTypeRecord& t) {
  const int32_t l = x + t.collisionRect[0], tp = y + t.collisionRect[1];
  return {l, tp, l + t.collisionRect[2], tp + t.collisionRect[3]};
}

// Edges are inclusive, so boxes that merely touch already overlap.
bool Overlaps(const Box& a, const Box& b) {
  return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

// Buildings are in neither group, so their boxes do not block a unit here; PlacementAllowed looks
// at the fog grid's building mark instead.
bool SharesLayer(int32_t newClass, int32_t otherClass) {
  const auto grounded = [](int32_t c) { return c == MOVE_CLASS_LAND || c == MOVE_CLASS_FLY || c == MOVE_CLASS_WATER; };
  if (grounded(newClass)) return grounded(otherClass);
  if (newClass == MOVE_CLASS_SKY) return otherClass == MOVE_CLASS_SKY;
  return false;
}

// A return in the lambda ends one visit only, so the flag also skips the work for the units after
// a clash. The type test keeps a bad number from indexing past gUnitTypes.
bool NoOverlap(int32_t x, int32_t y, const UnitTypeRecord& t) {
  const Box box = CollisionBox(x, y, t);
  bool free = true;
  ForEachLiveUnit([&](uint32_t u) {
    const UnitRecord& r = UnitAt(u);
    if (!free || r.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return;
    const UnitTypeRecord& other = gUnitTypes[r.type];
    if (SharesLayer(t.moveType, other.moveType) && Overlaps(box, CollisionBox(r.x, r.y, other))) free = false;
  });
  return free;
}

// A bush covers (cx, cy) and the cell to its right, so both must be on the map.
bool Bounded(int32_t cx, int32_t cy) { return CellOnMap(cx, cy) && CellOnMap(cx + 1, cy); }

// All three bits must match exactly: a set bit that the record wants clear fails as well. Both
// sides are reduced to true or false, so any non-zero record value means set.
bool TerrainBits(int32_t cx, int32_t cy, int32_t land, int32_t water, int32_t build) {
  const uint32_t w = Terrain(cx, cy);
  return ((w & TERRAIN_GROUND_PASSABLE) != 0) == (land != 0) && ((w & TERRAIN_WATER_PASSABLE) != 0) == (water != 0) &&
         ((w & TERRAIN_BUILDABLE) != 0) == (build != 0);
}

void SetTerrainBits(int32_t cx, int32_t cy, int32_t land, int32_t water, int32_t build) {
  uint32_t& w = Terrain(cx, cy);
  w &= ~(TERRAIN_GROUND_PASSABLE | TERRAIN_WATER_PASSABLE | TERRAIN_BUILDABLE);
  w |= (land ? TERRAIN_GROUND_PASSABLE : 0) | (water ? TERRAIN_WATER_PASSABLE : 0) | (build ? TERRAIN_BUILDABLE : 0);
}

// Clears bits 0 to 27 and keeps the top four bits of the word.
void ClearBushCell(int32_t cx, int32_t cy) {
  Object(cx, cy) &= ~(OBJECT_PICTURE_MASK | OBJECT_KIND_MASK | OBJECT_BERRY_RIGHT | OBJECT_AMOUNT_MASK);
}

// Stricter than PlacementAllowed for a building, which needs every cell of its grid here. A type
// outside the table has no record to judge by and stays.
bool UnitStays(const UnitRecord& r) {
  if (r.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return true;
  const UnitTypeRecord& t = gUnitTypes[r.type];
  // The unsigned division turns a negative coordinate into a huge cell number, which CellOnMap
  // then refuses; a signed one would round -5 to cell 0.
  const int32_t cx = static_cast<int32_t>(static_cast<uint32_t>(r.x) / MAP_CELL_PIXELS);
  const int32_t cy = static_cast<int32_t>(static_cast<uint32_t>(r.y) / MAP_CELL_PIXELS);
  const auto free = [](int32_t x, int32_t y) { return CellOnMap(x, y) && ObjectKind(Object(x, y)) == 0; };
  const auto has = [](int32_t x, int32_t y, uint32_t bit) { return CellOnMap(x, y) && (Terrain(x, y) & bit) != 0; };
  switch (t.moveType) {
    case MOVE_CLASS_LAND: return has(cx, cy, TERRAIN_GROUND_PASSABLE) && free(cx, cy);
    case MOVE_CLASS_BUILDING:
      for (int32_t dy = 0; dy < t.gridHeight; ++dy)
        for (int32_t dx = 0; dx < t.gridWidth; ++dx)
          if (!has(cx + dx, cy + dy, TERRAIN_BUILDABLE) || !free(cx + dx, cy + dy)) return false;
      return true;
    case MOVE_CLASS_FLY: return free(cx, cy);
    case MOVE_CLASS_WATER: return has(cx, cy, TERRAIN_WATER_PASSABLE) && free(cx, cy);
    default: return true;
  }
}

}  // namespace

int32_t BerryStage(int32_t amount) {
  if (amount >= 1500) return 0;
  if (amount >= 1000) return 1;
  if (amount < 500) return 3;
  return 2;
}

// Client x 45 gives 45 / 8 = 5 and so variant 1; the cycle repeats every 32 pixels.
int32_t DoodadVariant(int32_t clientX) { return (clientX / 8) % 4; }

// The unsigned compare also refuses negative cells. The MAP_MAX_CELLS tests hold even if the map
// properties name a larger size.
bool CellOnMap(int32_t cx, int32_t cy) {
  return static_cast<uint32_t>(cx) < static_cast<uint32_t>(gMapProperties.width) &&
         static_cast<uint32_t>(cy) < static_cast<uint32_t>(gMapProperties.height) && cx < MAP_MAX_CELLS &&
         cy < MAP_MAX_CELLS;
}

bool PlacementAllowed(int32_t x, int32_t y, int32_t type) {
  if (static_cast<uint32_t>(type) >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return false;
  const UnitTypeRecord& t = gUnitTypes[type];
  const int32_t cx = x / MAP_CELL_PIXELS, cy = y / MAP_CELL_PIXELS;
  // The cases below read the layers for these classes, so a cell off the map must be refused
  // first. Other classes read no cell.
  if (t.moveType != MOVE_CLASS_SKY && t.moveType >= MOVE_CLASS_LAND && t.moveType <= MOVE_CLASS_WATER && !CellOnMap(cx, cy)) return false;
  const auto cellFree = [&] { return ObjectKind(Object(cx, cy)) == 0 && (Fog(cx, cy) & FOG_BUILDING_MARK) == 0; };
  switch (t.moveType) {
    case MOVE_CLASS_LAND:
      if ((Terrain(cx, cy) & TERRAIN_GROUND_PASSABLE) == 0 || !cellFree()) return false;
      break;
    // Returns before NoOverlap, so units standing on the site do not stop a building.
    case MOVE_CLASS_BUILDING: return (Terrain(cx, cy) & TERRAIN_BUILDABLE) != 0 && cellFree();
    case MOVE_CLASS_FLY:
      if (!cellFree()) return false;
      break;
    case MOVE_CLASS_WATER:
      if ((Terrain(cx, cy) & TERRAIN_WATER_PASSABLE) == 0 || !cellFree()) return false;
      break;
    default: break;
  }
  return NoOverlap(x, y, t);
}

// PressBerry asks this for both halves, and Bounded looks one cell further right each time: on a
// map 128 cells wide a new bush's left cell can be 125 at most.
bool BerryCellFree(int32_t cx, int32_t cy) {
  return Bounded(cx, cy) && ObjectKind(Object(cx, cy)) == 0 && (Terrain(cx, cy) & TERRAIN_BUILDABLE) != 0 &&
         (Fog(cx, cy) & FOG_BUILDING_MARK) == 0;
}

// The left cell must lack the right-half mark, so pointing at the right half of a bush gives
// false.
bool BerryWhole(int32_t cx, int32_t cy) {
  if (!Bounded(cx, cy)) return false;
  const uint32_t left = Object(cx, cy), right = Object(cx + 1, cy);
  return ObjectKind(left) == OBJECT_KIND_RESOURCE && (left & OBJECT_BERRY_RIGHT) == 0 &&
         ObjectKind(right) == OBJECT_KIND_RESOURCE && (right & OBJECT_BERRY_RIGHT) != 0;
}

bool BerryAt(int32_t cx, int32_t cy) {
  const auto usable = [](int32_t x, int32_t y) {
    return (Terrain(x, y) & TERRAIN_BUILDABLE) != 0 && (Fog(x, y) & FOG_BUILDING_MARK) == 0;
  };
  return BerryWhole(cx, cy) && usable(cx, cy) && usable(cx + 1, cy);
}

// BuildCellFree works with the global gMainBuildingFlag, so the caller's value is put back
// afterwards. An empty footprint passes.
bool FootprintPasses(int32_t cx, int32_t cy, int32_t width, int32_t height, bool mainBuilding) {
  const bool saved = gMainBuildingFlag;
  gMainBuildingFlag = mainBuilding;
  bool passes = true;
  for (int32_t dy = 0; dy < height && passes; ++dy)
    for (int32_t dx = 0; dx < width && passes; ++dx) {
      // The probe must come before the test of the same cell, so that each is measured against its
      // own height.
      MapHeightProbe(cx + dx, cy + dy);
      passes = BuildCellFree(cx + dx, cy + dy);
    }
  gMainBuildingFlag = saved;
  return passes;
}

void PressDoodad(int32_t cx, int32_t cy, int32_t piece, int32_t variant) {
  if (!CellOnMap(cx, cy)) return;
  uint32_t& cell = Object(cx, cy);
  if (ObjectKind(cell) == OBJECT_KIND_DECORATION) {
    // A picture number is doodad * 4 + variant: 54 is doodad 13, variant 2.
    const uint32_t d = (cell & OBJECT_PICTURE_MASK) / 4;
    if (d < static_cast<uint32_t>(TILESET_DOODADS)) {
      const DoodadRecord& r = gTileset.doodads[d];
      // The count is clamped because it indexes the record's fixed cellX and cellY arrays.
      const int32_t n = r.cellCount < 0 ? 0 : (r.cellCount > DOODAD_MAX_CELLS ? DOODAD_MAX_CELLS : r.cellCount);
      for (int32_t i = 0; i < n; ++i) {
        const int32_t x = cx + r.cellX[i], y = cy + r.cellY[i];
        if (CellOnMap(x, y)) SetTerrainBits(x, y, r.beforeLand, r.beforeWater, r.beforeBuild);
      }
    }
    cell &= ~(OBJECT_PICTURE_MASK | OBJECT_KIND_MASK | OBJECT_AMOUNT_MASK);
  }
  // The old doodad is already gone here, and its ground restored, so the eraser has only the units
  // left to check. A new piece that does not fit likewise leaves the old one removed.
  if (piece < 0 || piece >= TILESET_DOODADS) {
    RemoveMisplacedUnits();
    return;
  }
  const DoodadRecord& r = gTileset.doodads[piece];
  const int32_t n = r.cellCount < 0 ? 0 : (r.cellCount > DOODAD_MAX_CELLS ? DOODAD_MAX_CELLS : r.cellCount);
  // Every cell is tested before one is written, so a refused doodad leaves no half-changed ground,
  // and the writing loop needs no bounds check.
  bool fits = true;
  for (int32_t i = 0; i < n && fits; ++i) {
    const int32_t x = cx + r.cellX[i], y = cy + r.cellY[i];
    fits = CellOnMap(x, y) && TerrainBits(x, y, r.beforeLand, r.beforeWater, r.beforeBuild);
  }
  if (fits) {
    for (int32_t i = 0; i < n; ++i) SetTerrainBits(cx + r.cellX[i], cy + r.cellY[i], r.afterLand, r.afterWater, r.afterBuild);
    cell = (cell & ~(OBJECT_PICTURE_MASK | OBJECT_KIND_MASK | OBJECT_AMOUNT_MASK)) |
           static_cast<uint32_t>(piece * 4 + (variant & 3)) | kDoodadKind;
  }
  RemoveMisplacedUnits();
}

// A new bush may replace a whole one in place or take two free cells; half a bush is neither, and
// is left alone.
void PressBerry(int32_t cx, int32_t cy, int32_t piece, int32_t amount) {
  if (piece == BERRY_ERASER) {
    if (BerryWhole(cx, cy)) {
      ClearBushCell(cx, cy);
      ClearBushCell(cx + 1, cy);
    }
  } else if (piece >= 0 && piece < BERRY_ERASER &&
             (BerryAt(cx, cy) || (BerryCellFree(cx, cy) && BerryCellFree(cx + 1, cy)))) {
    uint32_t& left = Object(cx, cy);
    uint32_t& right = Object(cx + 1, cy);
    ClearBushCell(cx, cy);
    ClearBushCell(cx + 1, cy);
    // Only the left cell carries picture and amount. Piece 2 with 1,200 berries has stage 1, so
    // picture 1 + 2 * 4 = 9. The amount keeps its low 16 bits.
    left |= static_cast<uint32_t>(BerryStage(amount) + piece * 4) | kBerryKind |
            (static_cast<uint32_t>(amount) & 0xFFFFu) << 12;
    right |= kBerryKind | OBJECT_BERRY_RIGHT;
  }
  RemoveMisplacedUnits();
}

// An x of -1 means no start location. A footprint that fails leaves the former location standing.
void PressStartLocation(int32_t player, int32_t cx, int32_t cy, int32_t pieceId) {
  if (player < 0 || player >= PLAYER_COUNT) return;
  StartLocation& at = gPlayerSlots.startLocations[player];
  if (pieceId != START_LOCATION_PIECE) {
    at = {-1, -1};
    return;
  }
  const UnitTypeRecord& main = gUnitTypes[MAIN_BUILDING_TYPE];
  if (FootprintPasses(cx, cy, main.gridWidth, main.gridHeight, true)) at = {cx * MAP_CELL_PIXELS, cy * MAP_CELL_PIXELS};
}

uint32_t PressUnit(int32_t type, int32_t owner, int32_t x, int32_t y) {
  if (!PlacementAllowed(x, y, type)) return 0;
  const uint32_t unit = UnitCreateFromBlock(type & 0xFF, owner, x, y);
  if (unit == 0) return 0;
  UnitFinishPlaced(unit);
  RemoveMisplacedUnits();
  return unit;
}

// Items are matched by their cell's top left pixel: x 75 becomes 64. The function returns right
// after freeing, so the freed object's next link is not followed.
void EraseItemAt(int32_t x, int32_t y) {
  const int32_t cellX = x & ~31, cellY = y & ~31;
  for (uint32_t o = gMapHeaderBlock.mapObjectActive; o != 0 && MapObjectOffsetValid(o);) {
    const MapObject& m = MapObjectAt(o);
    if (m.x == cellX && m.y == cellY) {
      MapObjectFree(o);
      CellClearItemMark(cellX, cellY);
      return;
    }
    o = m.next;
  }
}

bool DropItemAt(int32_t item, int32_t x, int32_t y) {
  const uint32_t o = MapObjectDrop(item, x, y);
  if (o == 0) return false;
  if (item >= 1 && item <= 4) MapObjectAt(o).amount = gItemTable[item].useAmount;
  RemoveMisplacedUnits();
  return true;
}

// Relies on ForEachLiveUnit allowing the visited unit to be removed. Start locations are tested
// after that, against the units that remain.
void RemoveMisplacedUnits() {
  ForEachLiveUnit([](uint32_t u) {
    if (!UnitStays(UnitAt(u))) RemoveUnitAndTeamSlots(u);
  });
  const UnitTypeRecord& main = gUnitTypes[MAIN_BUILDING_TYPE];
  for (int32_t p = 0; p < gScenarioBlock.playerCount && p < PLAYER_COUNT; ++p) {
    StartLocation& at = gPlayerSlots.startLocations[p];
    if (at.x == -1) continue;
    if (!FootprintPasses(at.x / MAP_CELL_PIXELS, at.y / MAP_CELL_PIXELS, main.gridWidth, main.gridHeight, true)) {
      at = {-1, -1};
    }
  }
}

int32_t LiveUnitCount() {
  int32_t n = 0;
  ForEachLiveUnit([&](uint32_t) { ++n; });
  return n;
}
