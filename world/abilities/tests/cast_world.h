// A small world for casting tests: a 64 x 64 passable, buildable map that the
// casters' owners have explored, a fresh effect pool, empty magic and item
// tables, a walker type that casts and a few units placed by hand, and
// recorders of the sounds and avatar updates the casts ask for.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/effects/effect_pool.h"
#include "world/effects/magic_effect.h"
#include "world/fog/fog_grids.h"
#include "world/items/item_table.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/testing/empty_world.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

inline std::vector<std::pair<int32_t, uint32_t>> gCastSounds;
inline std::vector<uint32_t> gAvatarUpdates;

class CastWorld : public ::testing::Test {
 protected:
  static constexpr int32_t kWalker = 2, kSky = 3, kBoneFighter = 90, kHurdle = 125;
  static constexpr int32_t kGrantItem = 5;
  static constexpr uint32_t kHeight = 2u << 26;

  void SetUp() override {
    EmptyWorld(64, 64);
    EffectPoolFresh();
    ItemTableReset();
    gItemCount = 10;
    for (int i = 0; i < MAP_LAYER_WORDS; ++i) {
      gMapTerrain[i] = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE | kHeight;
      gFogGrid2[i] = FOG_EXPLORED | FOG_VISIBLE;
    }
    for (int p = 0; p < PLAYER_SETUP_SLOTS; ++p) gPlayerSlots.allianceMask[p] = 1u << p;
    gMapHeaderBlock.gameRandom.seed = 4242;
    for (int32_t t : {kWalker, kSky, kBoneFighter, 59, 60}) {
      UnitTypeRecord& r = gUnitTypes[t];
      r.version = UNIT_TYPE_VERSION;
      r.moveType = t == kSky ? MOVE_CLASS_SKY : MOVE_CLASS_LAND;
      r.size = 1;
      r.sight = 200;
      r.hp = 60;
      r.targetFlags = ~0u;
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
    gCastSounds.clear();
    gAvatarUpdates.clear();
    gWorldGameHooks.requestUnitSound = [](int32_t s, uint32_t u) { gCastSounds.push_back({s, u}); };
    gWorldGameHooks.avatarUpdateFromUnit = [](uint32_t u) {
      gAvatarUpdates.push_back(u);
      return true;
    };
    MagicTableFresh();
    MagicEffectsPlugIn();
  }
  // Magic records of no cost, no sound and no required upgrade.
  static void MagicTableFresh() {
    WeaponTablesReset();
    for (int32_t k = 0; k < MAGIC_COUNT; ++k) {
      gMagicTable[k].launchSound = -1;
      gMagicTable[k].upgradeNo = -1;
    }
  }
  void TearDown() override {
    gWorldGameHooks = {};
    gUpdateMagicEffect = nullptr;
  }

  static MagicRecord& Magic(int32_t k) { return gMagicTable[k]; }

  static uint32_t Unit(int32_t type, uint32_t owner, int32_t x, int32_t y, int32_t hp = 100) {
    const uint32_t u = UnitAlloc();
    EXPECT_NE(u, 0u);
    UnitRecord& r = UnitAt(u);
    r.type = static_cast<uint32_t>(type);
    r.owner = owner;
    r.x = r.cellX = x;
    r.y = r.cellY = y;
    r.hp = r.maxHp = hp;
    r.mp = r.maxMp = 100;
    r.life = LIFE_IN_PLAY;
    r.state = 1;
    r.direction = 3;
    return u;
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

  static int ActiveCount() {
    int n = 0;
    for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) ++n;
    return n;
  }
  static int FreeRecords() {
    int n = 0;
    for (uint32_t e = EffectFreeHead(); e != 0; e = EffectAt(e).next) ++n;
    return n;
  }
  static std::vector<uint32_t> ActiveOfKind(int32_t k) {
    std::vector<uint32_t> out;
    for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next)
      if (EffectAt(e).kind == FIRST_MAGIC_EFFECT_KIND + static_cast<uint32_t>(k)) out.push_back(e);
    return out;
  }
  // Takes all but `left` free effect records.
  static void FillPoolLeaving(int left) {
    while (FreeRecords() > left) {
      uint32_t e = 0;
      EffectAlloc(e);
      EffectAt(e).kind = 0;
    }
  }
  static void Tick() {
    gMapHeaderBlock.tick += 1;
    UpdateEffects();
  }
};
