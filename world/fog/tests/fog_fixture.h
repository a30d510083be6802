// A small flat map with the fog grids cleared, players 0-7 each seeing only
// for themselves, player 0 local, and units spawned on cell centres.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "world/fog/fog_grids.h"
#include "world/testing/empty_world.h"
#include "world/fog/fog_of_war.h"
#include "world/map/map_layers.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/testing/fog_option.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

class FogFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kWalker = 0, kFlyer = 1, kDetector = 2, kBuilding = 100;

  void SetUp() override {
    EmptyWorld(64, 48);
    for (uint32_t p = 0; p < 8; ++p) {
      gPlayerSlots.visionMask[p] = 1u << p;
      gPlayerSlots.allianceMask[p] = 1u << p;
    }
    gPlayerSlots.userPlayer = 0;
    SetFogOption(1);
    gUnitTypes[kFlyer].moveType = 3;
    gUnitTypes[kDetector].abilityFlags = 1;
    gUnitTypes[kBuilding].moveType = 1;
    const int32_t box[4] = {0, 0, 96, 64};  // a 3 x 2 cell footprint from its corner
    std::memcpy(gUnitTypes[kBuilding].selectRect, box, sizeof box);
  }

  // The sight range is stored in the unit's type, so a later spawn of the same type changes it for
  // units already placed, even when the default of 0 is used.
  static uint32_t Spawn(uint32_t type, uint32_t owner, int32_t cx, int32_t cy, int32_t sight = 0) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = type;
    r.owner = owner;
    r.state = 1;
    Place(u, cx, cy);
    gUnitTypes[type].sight = sight;
    return u;
  }

  // Sets the cell corner and the centre together, at 32 to a cell: cell 10 gives cellX 320 and x
  // 336. Nothing is marked or cleared here, so sight from the old place stays in the grids.
  static void Place(uint32_t u, int32_t cx, int32_t cy) {
    UnitRecord& r = UnitAt(u);
    r.cellX = cx * 32;
    r.cellY = cy * 32;
    r.x = cx * 32 + 16;
    r.y = cy * 32 + 16;
  }

  // The height sits in bits 26 to 28, and the rest of the terrain word is kept. h must be 0 to 7,
  // since a larger value would spill into the bits above.
  static void SetHeight(int32_t x, int32_t y, int h) {
    uint32_t& w = gMapTerrain[MapCellIndex(x, y)];
    w = (w & ~(7u << 26)) | static_cast<uint32_t>(h) << 26;
  }

  static uint32_t Grid1(int32_t x, int32_t y) { return gFogGrid1[MapCellIndex(x, y)]; }
  static uint32_t Grid2(int32_t x, int32_t y) { return gFogGrid2[MapCellIndex(x, y)]; }
  static uint32_t Grid3(int32_t x, int32_t y) { return gFogGrid3[MapCellIndex(x, y)]; }
  static bool Visible(int32_t x, int32_t y) { return Grid1(x, y) & FOG_VISIBLE; }
  static bool Explored(int32_t x, int32_t y) { return Grid1(x, y) & FOG_EXPLORED; }

  // Runs the tick the header block names, then advances it.
  static void Tick() {
    // The update comes before the increment, so a call made at tick 64 still runs the clearing for
    // 64.
    UpdateFog();
    gMapHeaderBlock.tick += 1;
  }
};
