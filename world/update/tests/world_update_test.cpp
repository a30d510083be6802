/*
 * Drives WorldUpdate over small hand-built worlds and checks which list a unit ends up in, what a
 * training order yields over two updates, and that the editor switch stops the whole step. The
 * tests spawn units through the fixture, edit the global type table and header block directly,
 * then run the update and read the globals back.
 */
#include <gtest/gtest.h>

#include "world/movement/tests/walk_world.h"
#include "world/orders/order_requests.h"
#include "world/support/support_abilities.h"
#include "world/update/player_counts.h"
#include "world/update/unit_create.h"
#include "world/update/world_update.h"

namespace {

class WorldUpdateTest : public WalkWorld {
 protected:
  // The switch is a plain global, so a test that sets it would otherwise silence WorldUpdate in
  // the tests that run after it.
  void TearDown() override { gWorldEditorBuild = false; }
};

TEST_F(WorldUpdateTest, DeathsMoveToTheDyingListAndUnitsThatLeftAreFreedInTheSameUpdate) {
  const uint32_t dying = Spawn(kWalker, 100, 100, STATE_KILL_REQUEST | STATE_IDLE);
  const uint32_t leaving = Spawn(kWalker, 200, 100);
  // Bit 8 of status is the mark the update's second pass frees on; its constant is private to
  // world_update.cpp.
  UnitAt(leaving).status |= 1u << 8;
  const uint32_t staying = Spawn(kWalker, 300, 100);
  gUnitTypes[kWalker].abilityFlags = INNATE_MORALE;
  gUnitTypes[kWalker].targetFlags = TARGET_RAISED_BY_MORALE;
  gPlayerSlots.allianceMask[0] = 1;
  WorldUpdate();
  EXPECT_EQ(gMapHeaderBlock.unitLive, staying);
  EXPECT_EQ(UnitAt(staying).next, 0u);
  EXPECT_EQ(gMapHeaderBlock.unitDying, dying);
  EXPECT_EQ(gMapHeaderBlock.unitFree, leaving);
  EXPECT_TRUE(UnitAt(staying).life & LIFE_MORALE);  // tick 0 recomputes the aura
}

TEST_F(WorldUpdateTest, BuildingsRunTheirTickAndWhatTheyMakeWaitsForTheNextUpdate) {
  gUnitTypes[kWalker].commandFlags = 0xFFFF;
  gUnitTypes[kWalker].foodUsed = 2;
  gUnitTypes[kWalker].buildTime = 1;
  gUnitTypes[kHut].foodUsed = 10;
  gUnitTypes[kHut].exitY = 64;
  gMapHeaderBlock.supplyCap[0] = 100;
  const uint32_t hut = Spawn(kHut, 320, 320);
  UnitAt(hut).rallyUnit = hut;
  UnitOrderTrain(hut, kWalker, false);
  WorldUpdate();
  const uint32_t trained = gMapHeaderBlock.unitLive;
  // New units go to the head of the live list, so a changed head is the trained walker.
  ASSERT_NE(trained, hut);
  EXPECT_EQ(UnitAt(trained).type, kWalker);
  EXPECT_EQ(gSupplyProvided[0], 10);
  EXPECT_EQ(gSupplyUsed[0], 2);  // reserved by the training that started this step
  UnitOrderMove(trained, 900, 900, false);
  WorldUpdate();
  EXPECT_EQ(UnitAt(trained).pending.code, 0u);
  EXPECT_EQ(UnitAt(trained).state, STATE_MOVE_WALK);
  // Still 2 and not 4: the finished walker is not counted on top of its own training.
  EXPECT_EQ(gSupplyUsed[0], 2);
}

TEST_F(WorldUpdateTest, TheEditorsBuildUpdatesNothing) {
  gWorldEditorBuild = true;
  const uint32_t unit = Spawn(kWalker, 100, 100, STATE_KILL_REQUEST | STATE_IDLE);
  gUnitTypes[kWalker].abilityFlags = INNATE_MORALE;
  gUnitTypes[kWalker].targetFlags = TARGET_RAISED_BY_MORALE;
  gPlayerSlots.allianceMask[0] = 1;
  const uint32_t other = Spawn(kWalker, 120, 100);
  WorldUpdate();
  // The unit with the kill request is still linked behind the newer one, so neither the ticks nor
  // the removal pass ran.
  EXPECT_EQ(UnitAt(other).next, unit);
  EXPECT_FALSE(UnitAt(other).life & LIFE_MORALE);
}

}  // namespace
