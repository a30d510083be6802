// Units on a 64 x 64 map that every player sees now, each player allied only
// with itself, and a few types: a close-combat walker, an archer, a Fly
// unit, a building and the contact building 106.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/testing/empty_world.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/sorted_unit_list.h"
#include "world/units/unit_pool.h"

// Builds the same small world before each test and hands out units through Spawn, whose result the
// tests pass to the functions under test. The types differ only in the weapon, range and movement
// fields that the rules look at, so a test can change one field and know what caused the new
// answer. SetUp may also be called in the middle of a test to start afresh.
class TargetingFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kFighter = 0, kArcher = 1, kFlyer = 2, kTower = 100, kContact = 106;
  static constexpr int32_t kClub = 1, kBow = 2;

  void SetUp() override {
    EmptyWorld(64, 64);
    WeaponTablesReset();
    for (uint32_t p = 0; p < 8; ++p) {
      // Single-bit masks for players 0 to 7; an owner of 8, which some tests use, gets none here.
      gPlayerSlots.visionMask[p] = 1u << p;
      gPlayerSlots.allianceMask[p] = 1u << p;
    }
    for (uint32_t& w : gFogGrid3) w = FOG_SEEING;
    for (uint32_t& w : gMapTerrain) w = TERRAIN_GROUND_PASSABLE;
    gWeaponTable[kClub].kind = 0;
    gWeaponTable[kClub].targetMask = 0x1F;
    gWeaponTable[kBow].kind = 1;
    gWeaponTable[kBow].targetMask = 0x1F;
    // Offset and size: the box spans 8 pixels either side, and its centre, -8 + 16 / 2 = 0, is the
    // unit's position. Tests can therefore read centre distances straight from the coordinates.
    const int32_t box[4] = {-8, -8, 16, 16};
    for (uint32_t t : {kFighter, kArcher, kFlyer, kTower, kContact}) {
      std::memcpy(gUnitTypes[t].collisionRect, box, sizeof box);
      std::memcpy(gUnitTypes[t].selectRect, box, sizeof box);
      gUnitTypes[t].groundWeapon = kClub;
      gUnitTypes[t].detection = 320;
    }
    // These exceptions must follow the loop, which has just given every listed type the club.
    gUnitTypes[kArcher].groundWeapon = kBow;
    gUnitTypes[kArcher].groundRange = 100;
    gUnitTypes[kFlyer].moveType = 2;
    gUnitTypes[kTower].moveType = 1;
    gUnitTypes[kContact].moveType = 1;
    gUnitTypes[kContact].groundWeapon = kBow;
  }

  static uint32_t Spawn(uint32_t type, uint32_t owner, int32_t x, int32_t y) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = type;
    r.owner = owner;
    r.state = 1;
    r.x = x;
    r.y = y;
    // The cell is kept as the pixel position of its corner, not as an index: x = 420 gives 416,
    // and readers shift that right by 5 to get column 13.
    r.cellX = x & ~31;
    r.cellY = y & ~31;
    return u;
  }
};
