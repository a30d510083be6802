/*
 * Runs UpdateDeadList pass by pass over units put straight into the dying list and checks when
 * each one is freed, revived or still waiting. Every test starts from an empty world with passable
 * ground and three unit types, and Dead leaves a unit the way a death in play would. One pass is
 * one tick, so durations are counted in passes, and a unit's fate is read from the list that holds
 * it: dying, free or live.
 */
#include "world/dying/dying_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/map/cell_passable.h"
#include "world/services/game_hooks.h"
#include "world/testing/empty_world.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"

namespace {

constexpr uint32_t kSoldier = 1, kWild = 2, kTower = 100;
constexpr int32_t kCells = 32;

std::vector<int32_t> gReleased;
// The name hook lambda captures nothing, so it reports through these variables; this list keeps
// the unit's own nameIndex as it stood during the call.
std::vector<int32_t> gNameSeenAtRelease;
uint32_t gNamedUnit = 0;

class DyingListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EmptyWorld(kCells, kCells);
    WeaponTablesReset();
    gWorldGameHooks = {};
    gReleased.clear();
    gNameSeenAtRelease.clear();
    OpenAll(true);
    gUnitTypes[kSoldier].moveType = MOVE_CLASS_LAND;
    gUnitTypes[kWild].moveType = MOVE_CLASS_LAND;
    gUnitTypes[kWild].unitKind = 1;
    gUnitTypes[kWild].buildTime = 30;
    gUnitTypes[kWild].berryCost = 75;
    gUnitTypes[kTower].moveType = MOVE_CLASS_BUILDING;
    gUnitTypes[kTower].unitKind = UNIT_KIND_BUILDING;
  }

  static void OpenAll(bool open) {
    for (int y = 0; y < kCells; ++y)
      for (int x = 0; x < kCells; ++x) gMapTerrain[MapCellIndex(x, y)] = open ? TERRAIN_GROUND_PASSABLE : 0;
  }

  // A unit of `type` that died this tick, as the world update leaves it in
  // the dying list.
  static uint32_t Dead(uint32_t type, uint32_t owner = 2) {
    const uint32_t unit = UnitAlloc();
    UnitRecord& u = UnitAt(unit);
    // Clears only the fields laid out before prev, so prev and whatever follows it stay as
    // UnitAlloc left them.
    std::memset(&u, 0, offsetof(UnitRecord, prev));
    u.type = type;
    u.owner = owner;
    u.state = STATE_KILL_REQUEST | STATE_IDLE;
    u.life = LIFE_IN_PLAY | LIFE_DEAD;
    // Pixel 320 is the origin of cell 10, the home a respawn searches from unless a test moves it.
    u.x = u.cellX = u.homeX = 320;
    u.y = u.cellY = u.homeY = 320;
    u.maxHp = 90;
    u.maxMp = 40;
    UnitToDying(unit);
    return unit;
  }

  static bool InList(uint32_t head, uint32_t unit) {
    for (uint32_t u = head; u != 0; u = UnitAt(u).next)
      if (u == unit) return true;
    return false;
  }
  static bool Dying(uint32_t unit) { return InList(gMapHeaderBlock.unitDying, unit); }
  static bool Freed(uint32_t unit) { return InList(gMapHeaderBlock.unitFree, unit); }
  static bool Live(uint32_t unit) { return InList(gMapHeaderBlock.unitLive, unit); }

  // Passes of the dying list until the unit is freed (0 when it is not
  // freed within `limit`).
  static int PassesUntilFreed(uint32_t unit, int limit = 2000) {
    for (int pass = 1; pass <= limit; ++pass) {
      UpdateDeadList();
      if (Freed(unit)) return pass;
    }
    return 0;
  }
};

TEST_F(DyingListTest, DeathsLastTheirAnimationHoldAndFade) {
  struct Case {
    const char* what;
    uint32_t type;
    int32_t deathFrames, corpseHold, collapse, ruin;
    int expectedPass;  // the pass that frees it; pass 1 runs in the tick of the death
  };
  // The pass that starts a fade sets 220 and the next pass takes the first tick off, so the parts
  // simply add up. Six death frames and a hold of 40: pass 6 starts the hold, pass 46 ends it and
  // pass 266 frees the unit. A building without a collapse spends pass 1 on starting its hold,
  // hence the extra 1. A ruin needs both its animation and a hold, so the last case fades right
  // after the 19 collapse frames.
  const Case cases[] = {
      {"unit without a corpse", kSoldier, 6, 0, 0, 0, 6 + 220},
      {"unit with a corpse", kSoldier, 6, 40, 0, 0, 6 + 40 + 220},
      {"building without a collapse", kTower, 0, 40, 0, 0, 1 + 216 + 220},
      {"collapse without a ruin", kTower, 0, 40, 5, 0, 19 + 220},
      {"collapse keeping its ruin", kTower, 0, 40, 5, 1, 19 + 40 + 220},
      {"collapse with a ruin but no hold", kTower, 0, 0, 5, 1, 19 + 220},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyWorld(kCells, kCells);
    UnitTypeRecord& t = gUnitTypes[c.type];
    t.unitKind = c.type >= 96 ? UNIT_KIND_BUILDING : 0;
    t.aniLength[UNIT_DEATH_ACTION] = c.deathFrames;
    t.deathDelay = c.corpseHold;
    t.aniLength[7] = c.collapse;
    t.aniLength[10] = c.ruin;
    const uint32_t unit = Dead(c.type);
    EXPECT_EQ(PassesUntilFreed(unit), c.expectedPass);
    EXPECT_TRUE(UnitPoolValidate());
  }
}

TEST_F(DyingListTest, TheLastDeathFrameStaysAndTheCorpseShowsWhenTheFadeStarts) {
  gUnitTypes[kSoldier].aniLength[UNIT_DEATH_ACTION] = 3;
  const uint32_t unit = Dead(kSoldier);
  UnitRecord& u = UnitAt(unit);
  UpdateDeadList();
  UpdateDeadList();
  EXPECT_EQ(u.stateTimer, 2u);
  EXPECT_EQ(u.targetX, 0);
  UpdateDeadList();
  EXPECT_EQ(u.targetX, 1);
  EXPECT_TRUE(u.status & STATUS_FADING);
  EXPECT_EQ(u.stateTimer, DYING_FADE_TICKS);
}

TEST_F(DyingListTest, AFadingUnitGivesUpItsNameBeforeTheReleaseSeesIt) {
  gWorldGameHooks.unitNameRelease = [](int32_t index) {
    gReleased.push_back(index);
    gNameSeenAtRelease.push_back(UnitAt(gNamedUnit).nameIndex);
  };
  gNamedUnit = Dead(kSoldier);
  UnitAt(gNamedUnit).nameIndex = 17;
  const uint32_t nameless = Dead(kSoldier);
  PassesUntilFreed(gNamedUnit);
  EXPECT_TRUE(Freed(nameless));
  EXPECT_EQ(gReleased, std::vector<int32_t>{17});
  // The field already reads 0 during the call, so UnitReleaseName has to clear it before handing
  // the index on.
  EXPECT_EQ(gNameSeenAtRelease, std::vector<int32_t>{0});
}

TEST_F(DyingListTest, OneWalkFreesAndRevivesNeighbours) {
  // Each step unlinks the unit it is on; the walk still reaches them all.
  uint32_t units[6];
  for (int i = 0; i < 6; ++i) {
    units[i] = Dead(kSoldier);
    UnitRecord& u = UnitAt(units[i]);
    u.status = i % 2 == 0 ? STATUS_FADING : STATUS_REVIVE;
    u.stateTimer = 1;
  }
  UpdateDeadList();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Freed(units[i]), i % 2 == 0);
    EXPECT_EQ(Live(units[i]), i % 2 == 1);
    EXPECT_FALSE(UnitAt(units[i]).status & STATUS_REVIVE);
  }
  EXPECT_EQ(gMapHeaderBlock.unitDying, 0u);
  EXPECT_TRUE(UnitPoolValidate());
}

TEST_F(DyingListTest, AWildUnitComesBackNeutralAfterItsBuildTime) {
  gUnitTypes[kWild].aniLength[UNIT_DEATH_ACTION] = 4;
  const uint32_t unit = Dead(kWild, 3);
  UnitRecord& u = UnitAt(unit);
  // Home lies away from the place of death and off a cell origin: 200 / 32 = 6 gives x 192, and
  // 260 / 32 = 8 gives y 256.
  u.homeX = 200;
  u.homeY = 260;
  u.hp = 0;
  u.mp = 5;
  u.exp = 300;
  u.level = 4;
  u.bag[2] = 9;
  u.queueCount = 2;
  u.pending.code = 5;
  u.spellSource = 4321;
  u.status = STATUS_CHASING | STATUS_RESPAWNS;
  // Pass 4 ends the four death frames and enters the wait with the timer at 0, so the 29 passes
  // after it stop one short of the build time of 30.
  for (int i = 0; i < 4; ++i) UpdateDeadList();
  EXPECT_EQ(u.state, DYING_RESPAWN_WAIT_STATE);
  EXPECT_EQ(u.targetX, 1);
  for (int i = 1; i < 30; ++i) UpdateDeadList();
  EXPECT_EQ(u.stateTimer, 29u);
  EXPECT_EQ(u.owner, 3u);
  UpdateDeadList();  // the build time is over
  EXPECT_EQ(u.owner, 8u);
  EXPECT_EQ(u.progress, 75);
  EXPECT_EQ(u.x, 192);  // the origin of the home point's cell
  EXPECT_EQ(u.y, 256);
  EXPECT_EQ(u.cellX, 192);
  EXPECT_EQ(u.state, STATE_IDLE);
  EXPECT_EQ(u.stateTimer, 0u);
  // The mask drops the chasing flag but keeps the respawn mark, so the unit will come back from
  // its next death too.
  EXPECT_EQ(u.status, STATUS_RESPAWNS | STATUS_REVIVE);
  EXPECT_EQ(u.life, LIFE_IN_PLAY);
  EXPECT_EQ(u.hp, 90);
  EXPECT_EQ(u.mp, 40);
  EXPECT_EQ(u.exp, 0);
  EXPECT_EQ(u.level, 0);
  EXPECT_EQ(u.bag[2], 0);
  EXPECT_EQ(u.queueCount, 0u);
  EXPECT_EQ(u.pending.code, 0u);
  EXPECT_EQ(u.spellSource, 0u);
  EXPECT_TRUE(Dying(unit));
  UpdateDeadList();
  EXPECT_TRUE(Live(unit));
  EXPECT_EQ(u.status, STATUS_RESPAWNS);
}

TEST_F(DyingListTest, ARespawnWaitsForAFreeCellNearestItsHome) {
  const uint32_t unit = Dead(kWild);
  UnitRecord& u = UnitAt(unit);
  u.state = DYING_RESPAWN_WAIT_STATE;
  OpenAll(false);
  for (int i = 0; i < 40; ++i) UpdateDeadList();
  EXPECT_EQ(u.state, DYING_RESPAWN_WAIT_STATE);
  // The timer runs on past the build time of 30, because a failed search returns before the reset.
  // The owner is changed ahead of the search, at pass 30.
  EXPECT_EQ(u.stateTimer, 40u);
  EXPECT_EQ(u.owner, 8u);  // taken over while it waits
  EXPECT_FALSE(u.status & STATUS_REVIVE);
  // Two free cells: one three rings out, one two rings out; the nearer wins.
  gMapTerrain[MapCellIndex(13, 10)] = TERRAIN_GROUND_PASSABLE;
  gMapTerrain[MapCellIndex(8, 12)] = TERRAIN_GROUND_PASSABLE;
  UpdateDeadList();
  // Home is cell (10, 10): cell (8, 12) is 2 away on both axes, cell (13, 10) is 3 away on one.
  EXPECT_EQ(u.x, 8 * 32);
  EXPECT_EQ(u.y, 12 * 32);
  EXPECT_TRUE(u.status & STATUS_REVIVE);
}

TEST_F(DyingListTest, WhoComesBack) {
  struct Case {
    const char* what;
    uint32_t type;
    uint32_t life, status;
    bool respawns;
    uint32_t ownerAfter;
  };
  const Case cases[] = {
      {"wild", kWild, 0, 0, true, 8},
      {"wild but transformed", kWild, LIFE_TRANSFORMED, 0, false, 2},
      {"transformed and marked to respawn", kWild, LIFE_TRANSFORMED, STATUS_RESPAWNS, true, 8},
      {"soldier", kSoldier, 0, 0, false, 2},
      {"soldier marked to respawn keeps its owner", kSoldier, 0, STATUS_RESPAWNS, true, 2},
  };
  gUnitTypes[kSoldier].buildTime = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t unit = Dead(c.type);
    UnitRecord& u = UnitAt(unit);
    u.life |= c.life;
    u.status |= c.status;
    // 32 passes are just enough: pass 1 ends the death, passes 2 to 31 count the build time of 30,
    // and pass 32 revives. A unit that does not respawn is still fading by then.
    for (int i = 0; i < 32; ++i) UpdateDeadList();
    EXPECT_EQ(Live(unit), c.respawns);
    // The change of owner depends on the type's kind alone, so a transformed wild unit marked to
    // respawn still turns neutral, while a marked soldier keeps owner 2.
    EXPECT_EQ(u.owner, c.ownerAfter);
    EXPECT_EQ(u.progress, c.respawns && c.type == kWild ? 75 : 0);
  }
}

TEST_F(DyingListTest, ASummonedUnitFadesAtItsMagicsEndTime) {
  gMagicTable[8].hitSpriteCount = 7;
  // A short death, a long corpse hold and the respawn mark are set to show that none of them
  // counts: the summoned branch comes first and waits only for magic 8's count of 7.
  gUnitTypes[kSoldier].aniLength[UNIT_DEATH_ACTION] = 2;
  gUnitTypes[kSoldier].deathDelay = 100;
  const uint32_t unit = Dead(kSoldier);
  UnitRecord& u = UnitAt(unit);
  u.life |= LIFE_SUMMONED;
  u.status |= STATUS_RESPAWNS;
  for (int i = 0; i < 6; ++i) UpdateDeadList();
  EXPECT_FALSE(u.status & STATUS_FADING);
  UpdateDeadList();
  EXPECT_TRUE(u.status & STATUS_FADING);
  EXPECT_EQ(u.targetX, 1);
  EXPECT_EQ(PassesUntilFreed(unit), 220);
}

}  // namespace
