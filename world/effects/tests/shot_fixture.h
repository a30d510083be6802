// What the flight and shot tests share: an empty 64 x 64 world with built
// direction tables, two unit types (0 ground, 1 sky; a 20 x 20 box centred
// on the position, range 100), and recorders of the strikes and sounds.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "world/combat/damage.h"
#include "world/effects/effect_pool.h"
#include "world/effects/missile_flight.h"
#include "world/services/direction_tables.h"
#include "world/services/game_hooks.h"
#include "world/testing/empty_world.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"

namespace shottest {

// The arguments of one gShotDamage call, apart from the target mask and the ally setting, which
// are not kept.
struct StrikeCall {
  uint32_t attacker, target;
  int32_t amount, radius;
  int32_t x, y;
};
inline std::vector<StrikeCall> gStrikes;
inline std::vector<std::pair<int32_t, uint32_t>> gSounds;

class ShotFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    EmptyWorld(64, 64);
    EffectPoolFresh();
    WeaponTablesReset();
    DirectionTablesBuild(gDirectionTable16, gDirectionTable8);
    for (int t = 0; t < 2; ++t) {
      UnitTypeRecord& type = gUnitTypes[t];
      type.version = 100;
      type.moveType = t == 0 ? 0 : 3;
      // The first two entries are the box's offset from the position, the last two its size: -10
      // and 20 centre it.
      type.selectRect[0] = type.selectRect[1] = -10;
      type.selectRect[2] = type.selectRect[3] = 20;
      type.groundRange = type.airRange = 100;
    }
    // Each player is allied with itself alone, so units of different owners are enemies.
    for (int p = 0; p < 8; ++p) gPlayerSlots.allianceMask[p] = 1u << p;
    gStrikes.clear();
    gSounds.clear();
    // Records the strike instead of applying it, so nobody loses life or dies. The false result
    // also becomes FireWeapon's result for close-combat weapons.
    gShotDamage = [](uint32_t a, uint32_t t, int32_t amount, int32_t radius, MapPoint p, uint32_t, int32_t) {
      gStrikes.push_back({a, t, amount, radius, p.x, p.y});
      return false;
    };
    gWorldGameHooks.requestUnitSound = [](int32_t sound, uint32_t unit) { gSounds.push_back({sound, unit}); };
    gUpdateMagicEffect = nullptr;
    gMagicUpdatesUnhandled = 0;
  }
  // The hooks are globals that outlive the test, so real damage is put back for whatever runs
  // next.
  void TearDown() override {
    gShotDamage = DamageUnit;
    gWorldGameHooks = {};
    gUpdateMagicEffect = nullptr;
  }

  static uint32_t MakeUnit(uint32_t type, uint32_t owner, int32_t x, int32_t y) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = type;
    r.owner = owner;
    r.x = x;
    r.y = y;
    // Facing up, which selects row 0 of weaponStart.
    r.direction = 1;
    r.life = LIFE_IN_PLAY;
    return u;
  }
  // Walks from the list head, so the newest effect comes first; index 0 ends the list.
  static std::vector<uint32_t> Active() {
    std::vector<uint32_t> out;
    for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) out.push_back(e);
    return out;
  }
  static std::vector<uint32_t> ActiveOfKind(uint32_t kind) {
    std::vector<uint32_t> out;
    for (uint32_t e : Active())
      if (EffectAt(e).kind == kind) out.push_back(e);
    return out;
  }
};

}  // namespace shottest
