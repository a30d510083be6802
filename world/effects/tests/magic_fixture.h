// A small world for magic effect tests: an empty 64 x 64 map, a fresh effect
// pool, a ground walker type, a Sky type and a main building type, units
// placed by hand, effects made as their creators make them, and a recorder
// of the sounds the effects ask for.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/combat/combat_hooks.h"
#include "world/effects/effect_pool.h"
#include "world/effects/magic_effect.h"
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

struct SoundCall {
  int32_t sound;
  uint32_t unit;
  int32_t x, y;
  bool operator==(const SoundCall&) const = default;
};
inline std::vector<SoundCall> gSoundCalls;

class MagicTest : public ::testing::Test {
 protected:
  static constexpr int32_t kWalker = 2, kSky = 3, kTotemType = 49, kMain = 112;
  static constexpr uint32_t kAllTargets = ~0u;

  void SetUp() override {
    EmptyWorld(64, 64);
    EffectPoolFresh();
    WeaponTablesReset();
    for (int i = 0; i < MAP_LAYER_WORDS; ++i) gMapTerrain[i] = TERRAIN_GROUND_PASSABLE;
    for (int p = 0; p < PLAYER_SETUP_SLOTS; ++p) gPlayerSlots.allianceMask[p] = 1u << p;
    for (int32_t t : {kWalker, kSky, kTotemType}) {
      UnitTypeRecord& r = gUnitTypes[t];
      r.version = UNIT_TYPE_VERSION;
      r.moveType = t == kSky ? MOVE_CLASS_SKY : MOVE_CLASS_LAND;
      r.size = 1;
      r.targetFlags = kAllTargets;
      r.selectRect[0] = r.selectRect[1] = -8;
      r.selectRect[2] = r.selectRect[3] = 16;
    }
    UnitTypeRecord& main = gUnitTypes[kMain];
    main.version = UNIT_TYPE_VERSION;
    main.unitKind = UNIT_KIND_BUILDING;
    main.moveType = MOVE_CLASS_BUILDING;
    main.selectRect[0] = main.selectRect[1] = -32;
    main.selectRect[2] = main.selectRect[3] = 64;
    gSoundCalls.clear();
    gWorldGameHooks.requestUnitSound = [](int32_t s, uint32_t u) { gSoundCalls.push_back({s, u, 0, 0}); };
    gWorldGameHooks.requestPointSound = [](int32_t s, int32_t x, int32_t y) { gSoundCalls.push_back({s, 0, x, y}); };
    MagicEffectsPlugIn();
  }
  void TearDown() override {
    gWorldGameHooks.requestUnitSound = nullptr;
    gWorldGameHooks.requestPointSound = nullptr;
    gUpdateMagicEffect = nullptr;
    gCombatHooks = {};
  }

  static MagicRecord& Magic(int32_t k) {
    MagicRecord& m = gMagicTable[k];
    m.version = WEAPON_VERSION;
    m.launchSound = -1;
    m.hitSounds[0] = -1;
    return m;
  }
  // The same, its hit phase `hitFrames` steps long with one strike, on step
  // `strikeStep`.
  static MagicRecord& StrikingMagic(int32_t k, int32_t hitFrames, int32_t strikeStep) {
    MagicRecord& m = Magic(k);
    m.hitFrames = hitFrames;
    m.strikeFrameCount = 1;
    m.strikeFrames[0] = strikeStep;
    return m;
  }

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
    r.direction = 1;
    return u;
  }

  // A magic effect as a cast leaves it: kind, state, the counters at 0.
  static uint32_t Effect(int32_t k, uint32_t state, uint32_t source, uint32_t target, int32_t x, int32_t y,
                         int32_t value = 0) {
    uint32_t e = 0;
    EXPECT_TRUE(EffectAlloc(e));
    EffectRecord& r = EffectAt(e);
    r.kind = FIRST_MAGIC_EFFECT_KIND + static_cast<uint32_t>(k);
    r.state = state;
    r.frame = r.steps = 0;
    r.value = value;
    r.source = source;
    r.target = target;
    r.x = x;
    r.y = y;
    r.errorX = r.errorY = 0;
    return e;
  }

  static void Tick() {
    gMapHeaderBlock.tick += 1;
    UpdateEffects();
  }
  static void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }

  static bool Active(uint32_t effect) {
    for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next)
      if (e == effect) return true;
    return false;
  }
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
  // Takes all but `left` free records, so that a test meets a full pool.
  static void FillPoolLeaving(int left) {
    Magic(kFillerKind).startFrames = 1 << 30;
    while (FreeRecords() > left) Effect(kFillerKind, EFFECT_START_PHASE, 0, 0, 0, 0);
  }
  static constexpr int32_t kFillerKind = 36;
};
