// The small world the movement, tick and state tests walk in: a 32 x 32 map
// of open ground, direction tables, a walker type (class Land, 3 pixels a
// frame, a walk cycle of 8 and an idle cycle of 16), and units made on demand.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/orders/order_adoption.h"
#include "world/orders/unbuilt_states.h"
#include "world/orders/state_numbers.h"
#include "world/path/path_search.h"
#include "world/services/direction_tables.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/sorted_unit_list.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/testing/empty_world.h"

// SetUp rebuilds the global world before each test, from open ground and type records to a fixed
// random seed. A test then places units with Spawn, closes cells with Block, and compares Draws
// before and after a call to see how many random numbers it took. Types, map and random state are
// globals, so a change to a type record affects each unit of that type for the rest of the test.
class WalkWorld : public ::testing::Test {
 protected:
  static constexpr uint32_t kWalker = 1, kFlier = 2, kBoat = 3, kHut = 100;
  static constexpr int32_t kCells = 32;

  void SetUp() override {
    EmptyWorld(kCells, kCells);
    gWorldGameHooks = {};
    gAdoptionRules = AdoptionRules::Game;
    WeaponTablesReset();
    DirectionTablesBuild(gDirectionTable16, gDirectionTable8);
    for (int y = 0; y < kCells; ++y)
      for (int x = 0; x < kCells; ++x) gMapTerrain[MapCellIndex(x, y)] = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE;
    PathInit(kCells, kCells);
    SetWalker(kWalker, MOVE_CLASS_LAND, 3);
    SetWalker(kFlier, MOVE_CLASS_SKY, 3);
    SetWalker(kBoat, MOVE_CLASS_WATER, 3);
    gUnitTypes[kHut].moveType = MOVE_CLASS_BUILDING;
    gUnitTypes[kHut].unitKind = UNIT_KIND_BUILDING;
    // The fixed seed makes random results repeatable, so a test can expect an exact starting
    // frame.
    gMapHeaderBlock.gameRandom.seed = 4242;
  }

  static void SetWalker(uint32_t type, int32_t moveClass, int32_t stride) {
    // Rows follow the direction numbers less one, clockwise from up, with y growing downwards:
    // direction 1 is (0, -1) and direction 3 is (1, 0).
    static constexpr int32_t kDirections[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    UnitTypeRecord& t = gUnitTypes[type];
    t.moveType = moveClass;
    t.aniLength[0] = 16;
    t.aniLength[1] = 8;
    // UnitMoveStart draws the first walk frame below this count, while aniLength[1] is where
    // UnitAdvanceWalkFrame wraps.
    t.frameCount[1] = 8;
    t.sight = 160;
    // Left, top, width and height relative to the unit's position, so this box spans -8 to 8 on
    // both axes.
    const int32_t box[4] = {-8, -8, 16, 16};
    std::memcpy(t.collisionRect, box, sizeof box);
    std::memcpy(t.selectRect, box, sizeof box);
    for (int d = 0; d < 8; ++d)
      for (int f = 0; f < 64; ++f) {
        t.moveStride[d][f][0] = kDirections[d][0] * stride;
        t.moveStride[d][f][1] = kDirections[d][1] * stride;
      }
  }

  // A live unit of `type` at (x, y) in `state`, taking every request.
  static uint32_t Spawn(uint32_t type, int32_t x, int32_t y, uint32_t state = STATE_IDLE, uint32_t owner = 0) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    // Clearing stops short of prev, because the fields from there on include the pool's links,
    // which must survive.
    std::memset(&r, 0, offsetof(UnitRecord, prev));
    r.type = type;
    r.owner = owner;
    r.state = state;
    r.abilities = 0xFFFFFFFF & ~(ABILITY_ATTACKS | ABILITY_WANDERS);
    r.life = LIFE_IN_PLAY;
    r.x = x;
    r.y = y;
    r.cellX = x & ~31;
    r.cellY = y & ~31;
    // Directions run from 1 to 8; with 0 UnitStepDelta would give no step at all.
    r.direction = 1;
    r.hp = r.maxHp = 50;
    return u;
  }

  static void Block(int32_t cx, int32_t cy) { gMapTerrain[MapCellIndex(cx, cy)] &= ~TERRAIN_GROUND_PASSABLE; }
  static uint32_t Draws() { return gMapHeaderBlock.gameRandom.draws; }
};
