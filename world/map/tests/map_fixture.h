// A fresh map, unit pool and type table for the cell query tests: a map of
// ground cells, and units spawned by type and position.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

class MapFixture : public ::testing::Test {
 protected:
  // Types 0-4 have movement classes 0-4 and a 20 x 16 collision box whose
  // top-left lies 10 left of and 8 above the position.
  void SetUp() override {
    MapHeaderBlockReset();
    UnitPoolFresh();
    MapLayersClear();
    FogGridsClear();
    std::memset(gUnitTypes, 0, sizeof gUnitTypes);
    for (int32_t c = 0; c <= 4; ++c) {
      gUnitTypes[c].moveType = c;
      const int32_t box[4] = {-10, -8, 20, 16};
      std::memcpy(gUnitTypes[c].collisionRect, box, sizeof box);
    }
    gMapProperties.width = 16;
    gMapProperties.height = 12;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) gMapTerrain[MapCellIndex(x, y)] = TERRAIN_GROUND_PASSABLE;
  }

  static uint32_t Spawn(uint32_t type, int32_t x, int32_t y) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = type;
    r.x = x;
    r.y = y;
    return u;
  }
  static uint32_t& Objects(int x, int y) { return gMapObjects[MapCellIndex(x, y)]; }
  static uint32_t Resource(int32_t amount, uint32_t extra = 0) {
    return (OBJECT_KIND_RESOURCE << 8) | (static_cast<uint32_t>(amount) << 12) | extra;
  }
};
