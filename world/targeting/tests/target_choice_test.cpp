/*
 * Compares the three ways of choosing a target on small scenes where priority, distance, order or
 * visibility decides. AcquireTarget works from the radius query, so the tests call
 * UnitListsRebuild after spawning and before using it; the scan and the contact search walk the
 * live list themselves. Changes to life bits, order flags, fog or weapon masks are read at the
 * next call and need no rebuild.
 */
#include <vector>

#include "world/targeting/target_choice.h"
#include "world/targeting/tests/targeting_fixture.h"

namespace {

class TargetChoiceTest : public TargetingFixture {
 protected:
  // The candidates the attacker's radius query yields, in its order.
  static std::vector<uint32_t> QueryOrder(uint32_t attacker) {
    // The query keeps its place between calls, so it is read to the end here before AcquireTarget
    // starts its own.
    std::vector<uint32_t> order;
    for (uint32_t u = UnitsInRadius(attacker, gUnitTypes[UnitAt(attacker).type].detection); u != 0;
         u = NextUnitInRadius())
      order.push_back(u);
    return order;
  }
};

TEST_F(TargetChoiceTest, TheLowerPriorityValueWinsOverDistance) {
  // A copy of the fighter type, so the two enemies differ in priority alone: value 1 at distance
  // 200 must beat value 3 at 40.
  gUnitTypes[3] = gUnitTypes[kFighter];
  gUnitTypes[kFighter].counterPriority = 3;
  gUnitTypes[3].counterPriority = 1;
  const uint32_t a = Spawn(kArcher, 0, 1000, 1000);
  Spawn(kFighter, 1, 1040, 1000);
  const uint32_t far = Spawn(3, 2, 1200, 1000);
  UnitListsRebuild();
  EXPECT_EQ(AcquireTarget(a), far);
  EXPECT_EQ(AcquireTargetByScan(a), far);
}

TEST_F(TargetChoiceTest, OnAFullTieTheCandidateMetLaterWins) {
  const uint32_t a = Spawn(kArcher, 0, 1000, 1000);
  const uint32_t oldest = Spawn(kFighter, 1, 1100, 1000);
  Spawn(kFighter, 1, 900, 1000);
  Spawn(kFighter, 2, 1000, 1100);
  UnitListsRebuild();
  const std::vector<uint32_t> order = QueryOrder(a);
  // Three fighters and the attacker itself, which the query yields and AcquireTarget drops. The
  // fighters share priority and distance 100, so this tie goes through the sorted second pass.
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(AcquireTarget(a), order.back());
  // The scan walks the live list from the newest unit, so the oldest is met last.
  EXPECT_EQ(AcquireTargetByScan(a), oldest);
}

TEST_F(TargetChoiceTest, BuildingAttackModeTakesOnlyBuildingsAndTheNormalModeNone) {
  const uint32_t a = Spawn(kArcher, 0, 1000, 1000);
  const uint32_t unit = Spawn(kFighter, 1, 1050, 1000);
  const uint32_t tower = Spawn(kTower, 1, 1100, 1000);
  UnitListsRebuild();
  EXPECT_EQ(AcquireTarget(a), unit);
  // The order flag bit for building-attack mode.
  UnitAt(a).orderFlags = 1u << 31;
  EXPECT_EQ(AcquireTarget(a), tower);
  EXPECT_EQ(AcquireTargetByScan(a), tower);

  // A transformed unit its side sees counts as a unit whatever its class.
  UnitAt(tower).life = 1u << 18;
  gFogGrid1[MapCellIndex(UnitAt(tower).cellX >> 5, UnitAt(tower).cellY >> 5)] = 1u << 18;  // detected by player 0
  // The seen transformed tower no longer counts as a building and the fighter never did, so
  // nothing is left to take.
  EXPECT_EQ(AcquireTarget(a), 0u);
  UnitAt(a).orderFlags = 0;
  // The dead bit removes the fighter, leaving the tower as the only possible choice.
  UnitAt(unit).life = 1u << 2;
  EXPECT_EQ(AcquireTarget(a), tower);
  // Unseen by the side, the transformed building is a building again.
  gFogGrid1[MapCellIndex(UnitAt(tower).cellX >> 5, UnitAt(tower).cellY >> 5)] = 0;
  EXPECT_EQ(AcquireTarget(a), 0u);
}

TEST_F(TargetChoiceTest, AlliesSelfTheUnseenAndTheUnhittableAreNeverChosen) {
  gPlayerSlots.allianceMask[0] = 0b11;
  const uint32_t a = Spawn(kArcher, 0, 1000, 1000);
  Spawn(kFighter, 1, 1010, 1000);  // allied
  const uint32_t hidden = Spawn(kFighter, 2, 1020, 1000);
  // Clearing the cell hides the fighter from the attacker's owner although it stands in range.
  gFogGrid3[MapCellIndex(UnitAt(hidden).cellX >> 5, UnitAt(hidden).cellY >> 5)] = 0;
  const uint32_t flyer = Spawn(kFlyer, 3, 1030, 1000);
  gWeaponTable[kBow].targetMask = 0b11011;  // no Fly targets
  const uint32_t outside = Spawn(kFighter, 4, 1000, 1400);
  UnitListsRebuild();
  EXPECT_EQ(AcquireTarget(a), 0u);
  EXPECT_EQ(AcquireTargetByScan(a), 0u);
  gWeaponTable[kBow].targetMask = 0x1F;
  // With the Fly bit back in the mask the same flyer is taken, so the weapon alone had kept it
  // out.
  EXPECT_EQ(AcquireTarget(a), flyer);
  (void)outside;
}

TEST_F(TargetChoiceTest, TheScanCountsTheMinorAxisTwice) {
  const uint32_t a = Spawn(kArcher, 0, 1000, 1000);
  const uint32_t diagonal = Spawn(kFighter, 1, 1040, 1040);  // distance 50, key 60
  const uint32_t straight = Spawn(kFighter, 1, 1055, 1000);  // distance 55, key 55
  UnitListsRebuild();
  // The query ranks 50 before 55. The scan adds the quarter of the minor axis once more, 40 + 10 +
  // 10 = 60, and so prefers the straight one.
  EXPECT_EQ(AcquireTarget(a), diagonal);
  EXPECT_EQ(AcquireTargetByScan(a), straight);
  UnitAt(straight).life = 1u << 17;  // frozen: the scan passes it over
  EXPECT_EQ(AcquireTargetByScan(a), diagonal);
}

TEST_F(TargetChoiceTest, ContactTakesTheFirstEnemyInsideTheBoxInLiveOrder) {
  const uint32_t a = Spawn(kContact, 0, 1000, 1000);
  const uint32_t older = Spawn(kFighter, 1, 1004, 1000);
  const uint32_t newer = Spawn(kFighter, 2, 996, 1008);
  Spawn(kFighter, 3, 1009, 1000);  // just outside
  // The newest unit is met first but lies outside the box, so the search goes on to the next in
  // the list.
  EXPECT_EQ(AcquireTargetInContact(a), newer);
  UnitAt(newer).status = 0x40;  // cloaked and undetected
  EXPECT_EQ(AcquireTargetInContact(a), older);
  // The unattackable bit rules out the last enemy in the box, and 0 means no target.
  UnitAt(older).life = 1u << 29;
  EXPECT_EQ(AcquireTargetInContact(a), 0u);
}

}  // namespace
