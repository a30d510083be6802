// The magic effects' small world made ready for casting: the map buildable
// at one height and explored, empty item and magic tables (no costs, no
// sounds, no required upgrades), casting types with sight, launch offsets
// and the types the casts create, and a recorder of avatar updates.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "world/effects/tests/magic_fixture.h"
#include "world/fog/fog_grids.h"
#include "world/items/item_table.h"

inline std::vector<uint32_t> gAvatarUpdates;

class CastWorld : public MagicTest {
 protected:
  static constexpr int32_t kBoneFighter = 90, kHurdle = 125;
  static constexpr int32_t kGrantItem = 5;
  static constexpr uint32_t kHeight = 2u << 26;

  void SetUp() override {
    MagicTest::SetUp();
    ItemTableReset();
    gItemCount = 10;
    for (int i = 0; i < MAP_LAYER_WORDS; ++i) {
      gMapTerrain[i] = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE | kHeight;
      gFogGrid2[i] = FOG_EXPLORED | FOG_VISIBLE;
    }
    gMapHeaderBlock.gameRandom.seed = 4242;
    for (int32_t t : {kWalker, kSky, kBoneFighter, 59, 60}) {
      UnitTypeRecord& r = gUnitTypes[t];
      r.version = UNIT_TYPE_VERSION;
      r.moveType = t == kSky ? MOVE_CLASS_SKY : MOVE_CLASS_LAND;
      r.sight = 200;
      r.hp = 60;
      r.targetFlags = kAllTargets;
      r.selectRect[0] = r.selectRect[1] = -8;
      r.selectRect[2] = r.selectRect[3] = 16;
      for (int d = 0; d < 8; ++d) {
        r.weaponStart[d][0] = 3 + d;
        r.weaponStart[d][1] = -5;
      }
    }
    UnitTypeRecord& hurdle = gUnitTypes[kHurdle];
    hurdle.unitKind = UNIT_KIND_BUILDING;
    hurdle.moveType = MOVE_CLASS_BUILDING;
    hurdle.gridWidth = hurdle.gridHeight = 1;
    gAvatarUpdates.clear();
    gWorldGameHooks.avatarUpdateFromUnit = [](uint32_t u) {
      gAvatarUpdates.push_back(u);
      return true;
    };
    MagicTableFresh();
  }
  void TearDown() override {
    gWorldGameHooks.avatarUpdateFromUnit = nullptr;
    MagicTest::TearDown();
  }

  // Magic records of no cost, no sound and no required upgrade.
  static void MagicTableFresh() {
    WeaponTablesReset();
    for (int32_t k = 0; k < MAGIC_COUNT; ++k) {
      gMagicTable[k].launchSound = -1;
      gMagicTable[k].upgradeNo = -1;
    }
  }

  // A unit of the dying list whose death animation still plays.
  static uint32_t Corpse(int32_t type, uint32_t owner, int32_t x, int32_t y) {
    const uint32_t u = Unit(type, owner, x, y);
    UnitAt(u).life = LIFE_DEAD;
    UnitAt(u).hp = 0;
    UnitToDying(u);
    return u;
  }
  // Item kGrantItem grants magic `k`.
  static void Grant(int32_t k) { gItemTable[kGrantItem].magic = k; }

  static std::vector<uint32_t> ActiveOfKind(int32_t k) {
    std::vector<uint32_t> out;
    for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next)
      if (EffectAt(e).kind == FIRST_MAGIC_EFFECT_KIND + static_cast<uint32_t>(k)) out.push_back(e);
    return out;
  }
};
