#include "world/fog/tests/fog_fixture.h"
#include "world/fog/unit_visibility.h"

namespace {

using UnitVisibilityTest = FogFixture;

constexpr uint32_t kCloaked = 0x40;

TEST_F(UnitVisibilityTest, ACloakedEnemyShowsBesideAnAlliedDetectorButNotBesideAnEnemyOne) {
  // Players 0 and 1 share their sight; 2 owns the cloaked unit; 3 is no one's friend.
  gPlayerSlots.visionMask[0] = 0b011;
  gPlayerSlots.visionMask[1] = 0b011;
  const uint32_t cloaked = Spawn(kWalker, 2, 20, 20);
  UnitAt(cloaked).status = kCloaked;
  const uint32_t allied = Spawn(kDetector, 1, 22, 20, 128);
  Tick();
  EXPECT_TRUE(UnitVisibleTo(cloaked, 0));
  EXPECT_TRUE(UnitVisibleTo(cloaked, 1));
  EXPECT_TRUE(UnitVisibleTo(cloaked, 2)) << "its owner";
  EXPECT_FALSE(UnitVisibleTo(cloaked, 3));

  SetUp();
  gPlayerSlots.visionMask[0] = 0b011;
  gPlayerSlots.visionMask[1] = 0b011;
  const uint32_t again = Spawn(kWalker, 2, 20, 20);
  UnitAt(again).status = kCloaked;
  Spawn(kDetector, 3, 22, 20, 128);
  Spawn(kWalker, 0, 21, 20, 128);  // player 0 sees the cell, but nothing of its side detects
  Tick();
  EXPECT_TRUE(CellSeenNowBy(again, 0));
  EXPECT_FALSE(UnitVisibleTo(again, 0));
  EXPECT_TRUE(UnitVisibleTo(again, 3));
  (void)allied;
}

TEST_F(UnitVisibilityTest, HidingCountsAsCloakAndUncloakedUnitsShowToAll) {
  const uint32_t u = Spawn(kWalker, 2, 20, 20);
  EXPECT_TRUE(UnitVisibleTo(u, 5));
  UnitAt(u).toggles = 0x80;
  EXPECT_FALSE(UnitVisibleTo(u, 5));
  gFogGrid1[MapCellIndex(20, 20)] |= 1u << (18 + 5);
  EXPECT_TRUE(UnitVisibleTo(u, 5));
  EXPECT_TRUE(UnitCellSeenBy(u, 5));
  EXPECT_FALSE(UnitVisibleTo(u, 9)) << "no player 9 in the grids";
}

TEST_F(UnitVisibilityTest, VisionMasksAreCutToTheNinePlayersBeforeAnyShift) {
  gPlayerSlots.visionMask[3] = 0xFFFFFFF8;  // players 3-31, not the local player 0
  gPlayerSlots.visionMask[7] = 0xFFFFFFFF;
  struct Case {
    uint32_t owner, vision;
  };
  for (const Case& c : {Case{3, 0x1F8}, Case{7, 0x1FF}, Case{8, 0x100}, Case{9, 0}, Case{19, 0}, Case{400, 0}}) {
    SCOPED_TRACE(c.owner);
    EXPECT_EQ(PlayerVisionMask(c.owner), c.vision);
    const uint32_t u = Spawn(kDetector, c.owner, 5, 5);
    EXPECT_EQ(UnitVisionMasks(u), c.vision | c.vision << 16);
    EXPECT_EQ(UnitDetectionMask(u), c.owner < 8 || c.owner == 8 ? c.vision << 18 : 0u);
  }
  // A detector of owner 3 marks no bit above 26, so it neither shows nor
  // explores anything for the local player.
  const uint32_t d = Spawn(kDetector, 3, 30, 30, 160);
  FogMarkUnitSight(d);
  EXPECT_EQ(Grid1(30, 30), 0x1F8u << 18);
  EXPECT_EQ(Grid3(30, 30), 0x1F801F8u);
}

// A replay's viewer (player 9, past the grids' players) sees what every
// player whose vision mask names it sees: the sight of those players' units
// shows and explores the map for the local drawing (the whole replay was
// black with the fog on).
TEST_F(UnitVisibilityTest, AReplaysViewerSeesWhatThePlayersNamingItSee) {
  gPlayerSlots.userPlayer = 9;
  gPlayerSlots.visionMask[0] = 1u | 1u << 9;
  gPlayerSlots.visionMask[1] = 1u << 1;  // does not name the viewer
  const uint32_t seen = Spawn(kDetector, 0, 10, 10, 64);
  const uint32_t unseen = Spawn(kDetector, 1, 40, 40, 64);
  FogMarkUnitSight(seen);
  FogMarkUnitSight(unseen);
  EXPECT_TRUE(Visible(10, 10));
  EXPECT_TRUE(Explored(10, 10));
  EXPECT_FALSE(Visible(40, 40));
  EXPECT_FALSE(Explored(40, 40));
  gPlayerSlots.userPlayer = 0;
}

TEST_F(UnitVisibilityTest, DetectionComesFromTheTypeAnUpgradeOrNeverWhileMergingFrozenTimedOrBuilt) {
  struct Case {
    const char* what;
    uint32_t type, owner, state, life;
    int32_t bag0, bonus;
    bool detects;
  };
  const Case cases[] = {
      {"detector type", kDetector, 1, 1, 0, 0, 0, true},
      {"plain type", kWalker, 1, 1, 0, 0, 0, false},
      {"detection upgrade", kWalker, 1, 1, 0, 0, 1, true},
      {"neutral owner ignores upgrades", kWalker, 8, 1, 0, 0, 1, false},
      {"merging", kDetector, 1, 95, 0, 0, 0, false},
      {"frozen", kDetector, 1, 1, 0x20, 0, 0, false},
      {"timed", kDetector, 1, 1, 0x10, 0, 0, false},
      {"a unit carrying item 1", kDetector, 1, 1, 0, 1, 0, true},
      {"building under construction", kBuilding, 1, 1, 0, 1, 0, false},
      {"finished building", kBuilding, 1, 1, 0, 0, 0, true},
  };
  gUnitTypes[kBuilding].abilityFlags = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gMapHeaderBlock.upgradeBonus[12][c.owner & 7][c.type] = c.bonus;
    const uint32_t u = Spawn(c.type, c.owner, 5, 5);
    UnitRecord& r = UnitAt(u);
    r.state = c.state;
    r.life = c.life;
    r.bag[0] = c.bag0;
    EXPECT_EQ(UnitDetectionMask(u), c.detects ? PlayerVisionMask(c.owner) << 18 : 0u);
    gMapHeaderBlock.upgradeBonus[12][c.owner & 7][c.type] = 0;
  }
}

TEST_F(UnitVisibilityTest, CellTestsReadTheUnitsCellAndNothingOutsideTheGrids) {
  const uint32_t u = Spawn(kWalker, 0, 7, 9);
  gFogGrid3[MapCellIndex(7, 9)] = 1u << 4;
  gFogGrid1[MapCellIndex(7, 9)] = 1u << (18 + 4);
  EXPECT_TRUE(CellSeenNowBy(u, 4));
  EXPECT_FALSE(CellSeenNowBy(u, 3));
  EXPECT_TRUE(UnitCellSeenBy(u, 4));
  UnitAt(u).cellX = -32;
  EXPECT_FALSE(CellSeenNowBy(u, 4));
  UnitAt(u).cellX = 256 * 32;
  EXPECT_FALSE(UnitCellSeenBy(u, 4));
}

}  // namespace
