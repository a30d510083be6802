/*
 * Checks the avatar rules against a small empty world: training time and cost by level, the
 * builder lists, and the random drops. The fixture sets up a world in which a drop is allowed,
 * apart from a flagged item, and each test changes what it needs. The drop tests compare the
 * generator's state as well as the dropped items, since the number of draws must agree between
 * machines.
 */
#include "world/buildings/avatar_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/buildings/avatar_units.h"
#include "world/items/item_table.h"
#include "world/map_objects/map_objects.h"
#include "world/random/game_random.h"
#include "world/testing/empty_world.h"

namespace {

class AvatarRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EmptyWorld(64, 64);
    ItemTableReset();
    gItemCount = 10;
    gMapHeaderBlock.avatarGame = 1;
    gMapProperties.mapMark = 7;
  }
  void TearDown() override { ItemTableReset(); }

  static std::vector<int32_t> Dropped() {
    std::vector<int32_t> items;
    // An object's offset is its slot number times the size; slot 0 is passed over, as offset 0
    // stands for no object.
    for (uint32_t i = 1; i < MAP_OBJECT_SLOTS; ++i) {
      const uint32_t object = i * MAP_OBJECT_SIZE;
      if (MapObjectIsActive(object)) items.push_back(MapObjectAt(object).item);
    }
    return items;
  }
  static std::vector<int32_t> List(int32_t builder) {
    const UnitTypeRecord& t = gUnitTypes[builder];
    std::vector<int32_t> list;
    // The count may exceed the list, as one test sets it to 40, so reading stops at 16 entries.
    for (uint32_t i = 0; i < t.buildableCount && i < 16; ++i) list.push_back(t.buildableTypes[i]);
    return list;
  }
};

TEST_F(AvatarRulesTest, TrainingTimeAndCostFollowTheLevel) {
  gUnitTypes[3].buildTime = 100;
  gUnitTypes[35].buildTime = 100;
  gUnitTypes[3].berryCost = 200;
  struct Case {
    int32_t type, level;
    uint32_t time;
  };
  // At level 5 the share is 5 x 100 / 10 = 50 for both types; type 35 triples only its own 100,
  // giving 350 and not 450.
  for (const Case& c : {Case{3, 0, 100}, Case{3, 5, 150}, Case{35, 0, 300}, Case{35, 5, 350}}) {
    AvatarUnit a{};
    a.type = c.type;
    a.level = c.level;
    EXPECT_EQ(AvatarItemScaledStat(a), c.time) << c.type << " level " << c.level;
  }
  AvatarUnit a{};
  a.type = 3;
  a.level = 3;
  EXPECT_EQ(AvatarItemLinearStat(a), 230);
  // The level's share is an unsigned product: a large time does not turn it negative.
  gUnitTypes[3].buildTime = 0x10000000;
  a.level = 12;
  // 12 x 0x10000000 is 3,221,225,472, above the signed maximum but within 32 unsigned bits; a
  // tenth of it is 322,122,547.
  EXPECT_EQ(AvatarItemScaledStat(a), 0x10000000u + 12u * 0x10000000u / 10u);
}

TEST_F(AvatarRulesTest, ProductionSetUpAddsOnceAndTakesTheBuildingOutAgain) {
  for (int t = 0; t < 4; ++t) {
    UnitTypeRecord& b = gUnitTypes[AVATAR_BUILDERS[t]];
    b.buildableCount = 2;
    b.buildableTypes[0] = 100 + t;
    b.buildableTypes[1] = 101 + t;
  }
  AvatarProductionSetup();
  // The second call finds the building already listed and must not add it again.
  AvatarProductionSetup();
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(List(AVATAR_BUILDERS[t]), (std::vector<int32_t>{100 + t, 101 + t, AVATAR_BUILDINGS[t]})) << t;
  gMapHeaderBlock.avatarGame = 0;
  AvatarProductionSetup();
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(List(AVATAR_BUILDERS[t]), (std::vector<int32_t>{100 + t, 101 + t})) << t;
    // The entry freed at the end must be cleared, not just left beyond the count.
    EXPECT_EQ(gUnitTypes[AVATAR_BUILDERS[t]].buildableTypes[2], 0) << t;
  }

  // A list whose data holds the building earlier keeps the others in order.
  UnitTypeRecord& b = gUnitTypes[0];
  b.buildableCount = 3;
  b.buildableTypes[0] = 105;
  b.buildableTypes[1] = 111;
  b.buildableTypes[2] = 107;
  AvatarProductionSetup();
  EXPECT_EQ(List(0), (std::vector<int32_t>{105, 107}));
  EXPECT_EQ(b.buildableTypes[2], 0);

  // A full list, or a count beyond the list, is never written past.
  b.buildableCount = 40;
  // None of the values 100 to 109 is the avatar building 111, so only the count can stop it being
  // added.
  for (int i = 0; i < 16; ++i) b.buildableTypes[i] = 100 + i % 10;
  gMapHeaderBlock.avatarGame = 1;
  AvatarProductionSetup();
  EXPECT_EQ(b.buildableCount, 40u);
}

TEST_F(AvatarRulesTest, DropsDrawTwiceAndDropWhenTheSecondDrawIsAtMostTwo) {
  gItemTable[5].flags = ITEM_RANDOM_DROP;
  gItemTable[8].flags = ITEM_RANDOM_DROP | 1;
  struct Case {
    int32_t rate;
    uint32_t bound;
  };
  // The bound is the rate / 100 rounded down. With 0 and 2 the second draw cannot exceed 2, so
  // only 1000, with bound 10, must also show misses.
  for (const Case c : {Case{0, 0}, Case{299, 2}, Case{1000, 10}}) {
    gItemTable[5].randomValue = gItemTable[8].randomValue = c.rate;
    int drops = 0, misses = 0;
    for (uint32_t seed = 1; seed < 40; ++seed) {
      MapObjectPoolFresh();
      gMapHeaderBlock.gameRandom.seed = seed * 7919;
      const GameRandomState before = gMapHeaderBlock.gameRandom;
      // The expected draws are made here in the same order, item first, then the state is put back
      // so that the tested call draws the same numbers.
      const int32_t item = GameRandom(2) == 0 ? 5 : 8;
      const bool drop = GameRandom(c.bound) <= 2;
      const GameRandomState after = gMapHeaderBlock.gameRandom;
      gMapHeaderBlock.gameRandom = before;
      AvatarPickDropItem(0, 320, 320);
      EXPECT_EQ(std::memcmp(&gMapHeaderBlock.gameRandom, &after, sizeof after), 0) << c.rate;
      EXPECT_EQ(Dropped(), drop ? std::vector<int32_t>{item} : std::vector<int32_t>{}) << c.rate << " " << seed;
      (drop ? drops : misses) += 1;
    }
    EXPECT_GT(drops, 0) << c.rate;
    if (c.bound > 3) {
      EXPECT_GT(misses, 0) << c.rate;
    }
  }
}

TEST_F(AvatarRulesTest, NoDrawsOutsideAnAuthorMarkedAvatarGameTheFirstHalfHourOrWithoutFlaggedItems) {
  gItemTable[5].flags = ITEM_RANDOM_DROP;
  gItemTable[5].randomValue = 100;
  struct Case {
    const char* name;
    void (*set)();
    bool drops;
  };
  const Case cases[] = {
      {"tick 39600", [] { gMapHeaderBlock.tick = 39600; }, true},
      {"tick 39601", [] { gMapHeaderBlock.tick = 39601; }, false},
      {"no avatar game", [] { gMapHeaderBlock.avatarGame = 0; }, false},
      {"scenario", [] { gMapHeaderBlock.mapSettings = 1; }, false},
      {"no author mark", [] { gMapProperties.mapMark = 0; }, false},
      {"nothing flagged", [] { gItemTable[5].flags = 3; }, false},
      {"flagged beyond the count", [] { gItemTable[5].flags = 3, gItemTable[12].flags = ITEM_RANDOM_DROP; }, false},
  };
  for (const Case& c : cases) {
    // Starts each case from an allowed drop again, undoing what the case before it changed.
    SetUp();
    gItemTable[5].flags = ITEM_RANDOM_DROP;
    // A bound of 100 / 100 = 1 makes the drop certain once it is allowed.
    gItemTable[5].randomValue = 100;
    c.set();
    const GameRandomState before = gMapHeaderBlock.gameRandom;
    AvatarPickDropItem(0, 320, 320);
    EXPECT_EQ(Dropped(), c.drops ? std::vector<int32_t>{5} : std::vector<int32_t>{}) << c.name;
    if (!c.drops) {
      EXPECT_EQ(std::memcmp(&gMapHeaderBlock.gameRandom, &before, sizeof before), 0) << c.name;
    }
  }
}

}  // namespace
