// The build-site tests gather a footprint's resource and unit marks in one
// pass; here they are compared with the cell-by-cell form (each cell asking
// NearMainBuilding and walking the unit list) over every position of maps
// strewn with resources, rough ground, footprints and units.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "world/abilities/building_placement_check.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"

namespace {

constexpr int32_t kSize = 48;
constexpr uint32_t kHeight = 2u << 26;
constexpr uint32_t kHeightBits = 7u << 26;
constexpr uint32_t kResource = static_cast<uint32_t>(OBJECT_KIND_RESOURCE) << 8;

// The shared test cell by cell, as its rules read.
int32_t CellByCell(uint32_t builder, int32_t type, int32_t x, int32_t y) {
  const int32_t cx = x >> 5, cy = y >> 5;
  const UnitTypeRecord& t = gUnitTypes[type];
  MapHeightProbe(cx, cy);
  for (int32_t j = 0; j < t.gridHeight; ++j) {
    for (int32_t i = 0; i < t.gridWidth; ++i) {
      const int32_t px = cx + i, py = cy + j;
      if (!MapInBounds(px, py)) return PLACEMENT_GROUND;
      const int c = MapCellIndex(px, py);
      if ((gMapObjects[c] & ((7u << 8) | (1u << 30))) != 0 || (gFogGrid1[c] & FOG_FOOTPRINT) != 0 ||
          !(gMapTerrain[c] & TERRAIN_BUILDABLE) || (gMapTerrain[c] & kHeightBits) != gSpawnHeight)
        return PLACEMENT_GROUND;
      if (IsMainBuildingType(type) && NearMainBuilding(px, py)) return PLACEMENT_GROUND;
      for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
        const UnitRecord& r = UnitAt(u);
        if (u == builder || (r.life & LIFE_OUT_OF_WORLD) || gUnitTypes[r.type].moveType == MOVE_CLASS_SKY) continue;
        if ((r.x >> 5) == px && (r.y >> 5) == py) return PLACEMENT_UNIT;
      }
    }
  }
  return PLACEMENT_CELL_OK;
}

// A map of seed `seed`: buildable ground at two heights with holes, a few
// resources, remembered footprints and blockers, and walkers and fliers.
uint32_t StrewnMap(uint32_t seed) {
  EmptyWorld(kSize, kSize);
  for (int32_t t : {0, 7}) {
    gUnitTypes[t].version = 100;
    gUnitTypes[t].hp = 40;
    gUnitTypes[t].moveType = t == 7 ? MOVE_CLASS_SKY : MOVE_CLASS_LAND;
  }
  for (int32_t t : {96, 98, 111}) {
    UnitTypeRecord& b = gUnitTypes[t];
    b.version = 100;
    b.unitKind = UNIT_KIND_BUILDING;
    b.moveType = MOVE_CLASS_BUILDING;
    b.gridWidth = t == 98 ? 2 : t == 96 ? 4 : 3;
    b.gridHeight = t == 111 ? 2 : b.gridWidth;
  }
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int32_t y = 0; y < kSize; ++y) {
    for (int32_t x = 0; x < kSize; ++x) {
      const int c = MapCellIndex(x, y);
      const uint32_t r = next() % 100;
      gMapTerrain[c] = r < 4 ? 0 : (TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE | (r < 12 ? 3u << 26 : kHeight));
      if (r >= 96) gMapObjects[c] = kResource;
      if (r == 95) gMapObjects[c] |= 1u << 30;
      if (r == 94) gFogGrid1[c] |= FOG_FOOTPRINT;
    }
  }
  uint32_t builder = 0;
  gSpawnHeight = kHeight;
  for (int n = 0; n < 60; ++n) {
    const uint32_t u = UnitCreate(n % 9 == 0 ? 7 : 0, n % 3, static_cast<int32_t>(next() % (kSize * 32)),
                                  static_cast<int32_t>(next() % (kSize * 32)));
    if (n == 5) builder = u;
  }
  return builder;
}

TEST(BuildingPlacementMarksTest, OnePassGivesTheCellByCellAnswerEverywhere) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    const uint32_t builder = StrewnMap(seed);
    ASSERT_NE(builder, 0u);
    int32_t fails[2] = {0, 0}, passes = 0;
    for (int32_t type : {96, 98, 111}) {
      for (int32_t cy = -1; cy <= kSize; ++cy) {
        for (int32_t cx = -1; cx <= kSize; ++cx) {
          const int32_t x = cx * 32 + 5, y = cy * 32 + 9;
          int32_t reason = -1;
          const bool ok = BuildingPlacementCheckAny(builder, type, x, y, &reason);
          const int32_t expected = CellByCell(builder, type, x, y);
          const std::string at = "seed " + std::to_string(seed) + " type " + std::to_string(type) + " at " +
                                 std::to_string(cx) + "," + std::to_string(cy);
          ASSERT_EQ(ok, expected == PLACEMENT_CELL_OK) << at;
          if (!ok) {
            ASSERT_EQ(reason, expected) << at;
            ++fails[reason];
          } else {
            ++passes;
          }
          // The player's view with everything explored and seen gives the
          // same answer as its own cells asked one by one.
          if (cx < 0 || cy < 0 || cx >= kSize || cy >= kSize) continue;
          const uint32_t owner = UnitAt(builder).owner;
          int32_t local = -1, byCell = PLACEMENT_CELL_OK;
          const bool localOk = BuildingPlacementCheck(type, x, y, builder, &local);
          MapHeightProbe(cx, cy);
          for (int32_t j = 0; j < gUnitTypes[type].gridHeight && byCell == PLACEMENT_CELL_OK; ++j)
            for (int32_t i = 0; i < gUnitTypes[type].gridWidth && byCell == PLACEMENT_CELL_OK; ++i)
              byCell = BuildingPlacementCellCheck(cx + i, cy + j, builder, owner, IsMainBuildingType(type));
          ASSERT_EQ(localOk, byCell == PLACEMENT_CELL_OK) << at;
          if (!localOk) {
            ASSERT_EQ(local, byCell) << at;
          }
        }
      }
    }
    // The maps reach every answer.
    EXPECT_GT(fails[PLACEMENT_GROUND], 0);
    EXPECT_GT(fails[PLACEMENT_UNIT], 0);
    EXPECT_GT(passes, 0);
  }
}

}  // namespace
