// Abilities at a map point: who casts, the target's classes and flags, the
// refusals with line 104, and the switch of kind 19.
#include <gtest/gtest.h>

#include "game/commands/tests/issue_fixture.h"
#include "world/map/cell_passable.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"

namespace commands_test {
namespace {

constexpr uint32_t kHealer = 5, kSacred = 49;

class IssueAbilityTest : public IssueWorld {
 protected:
  // Also called by hand between table cases, so it must rebuild everything a case can change, the
  // unit numbers included.
  void SetUp() override {
    IssueWorld::SetUp();
    WeaponTablesReset();
    // No kind is tied to an upgrade, which leaves the learned mask to decide who can cast.
    for (int32_t k = 0; k < MAGIC_COUNT; ++k) gMagicTable[k].upgradeNo = -1;
    // Land is also the class that Aim allows by default, so a test that says nothing of classes
    // has valid targets.
    for (uint32_t t : {kWorker, kHealer, kSacred}) gUnitTypes[t].moveType = MOVE_CLASS_LAND;
    // The order matters: the unit made first becomes the primary, while the one made second stands
    // before it in the live list. That lets a test tell the primary from the first in the list.
    a_ = Own(kWorker, 100, 100);
    b_ = Own(kHealer, 140, 100);
    enemy_ = Other(1, kWorker, 300, 300);
    UnitAt(a_).hp = UnitAt(b_).hp = 50;
  }
  // Units able to cast `kind`, by the learned mask.
  static void Learn(uint32_t unit, uint32_t kind) { UnitAt(unit).magics |= 1u << kind; }
  // As the tests use it, targetKind 1 takes a point, 2 a unit or else the point, 3 requires a unit
  // and 4 a dying unit. The classes hold one bit per move class.
  static void Aim(uint32_t kind, uint32_t targetKind, uint32_t classes = 1u << MOVE_CLASS_LAND) {
    gMagicTable[kind].orderTarget = targetKind;
    gMagicTable[kind].targetMask = classes;
  }

 public:
  uint32_t a_ = 0, b_ = 0, enemy_ = 0;
};

// Three stages: nobody knows the kind and it is refused; only b_ knows it and casts although a_ is
// the primary; both know it and a_ casts although b_ comes first in the list.
TEST_F(IssueAbilityTest, ASingleCasterIsThePrimaryWhenAbleElseTheFirstAbleInTheList) {
  constexpr uint32_t kKind = 2;
  Aim(kKind, 1);
  EXPECT_FALSE(IssueAbilityAtPoint(kKind, 10, 10));
  EXPECT_EQ(Notice(), "line 104");
  // A refusal leaves the panel's mode alone, so no reset may be counted.
  EXPECT_EQ(gIssueCallCounts.panelModeReset, 0u);
  Learn(b_, kKind);
  ASSERT_TRUE(IssueAbilityAtPoint(kKind, 10, 10));
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].code, CMD_ABILITY_ORDER);
  EXPECT_EQ(Sent()[0].args[0], kKind);
  EXPECT_EQ(Sent()[0].args[1], b_);
  Learn(a_, kKind);
  ASSERT_TRUE(IssueAbilityAtPoint(kKind, 10, 10));
  EXPECT_EQ(Sent().back().args[1], a_);
  // Every able unit for the group kinds.
  constexpr uint32_t kGroupKind = 9;
  // With both units able, kind 9 sends two records where kind 2 sent one.
  Aim(kGroupKind, 1);
  Learn(a_, kGroupKind);
  Learn(b_, kGroupKind);
  ClearSent();
  ASSERT_TRUE(IssueAbilityAtPoint(kGroupKind, 10, 10));
  EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(IssueAbilityTest, TheTargetMustBeOfAnAllowedClassAndCarryWhatTheKindAsks) {
  struct Case {
    const char* name;
    uint32_t kind, targetKind, classes;
    // Runs after Aim and Learn and just before the click, so it can alter the target or the
    // alliances of an otherwise valid cast.
    void (*setup)(uint32_t target);
    bool success;
    uint32_t target;  // 0 none, 1 the enemy
    // The target's flash timer after the click; it stays 0 when the cast is refused or goes to the
    // point.
    uint32_t marker;
  };
  const Case cases[] = {
      {"a class not allowed, the point instead", 1, 2, 1u << MOVE_CLASS_SKY, [](uint32_t) {}, true, 0, 0},
      {"a class not allowed, a unit required", 1, 3, 1u << MOVE_CLASS_SKY, [](uint32_t) {}, false, 0, 0},
      {"kind 0 onto a type with flag 0x10", 0, 3, 1, [](uint32_t t) { gUnitTypes[UnitAt(t).type].targetFlags = 0x10; },
       true, 1, 136},
      {"kind 0 onto a type without it", 0, 3, 1, [](uint32_t) {}, false, 0, 0},
      {"kind 10 onto a warded unit", 10, 3, 1,
       [](uint32_t t) {
         gUnitTypes[UnitAt(t).type].targetFlags = 0x40;
         UnitAt(t).status |= 0x40000;
       },
       false, 0, 0},
      {"kind 25 onto type 49", 25, 3, 1, [](uint32_t t) { UnitAt(t).type = kSacred; }, true, 1, 8},
      {"kind 27 onto an enemy of type 49", 27, 3, 1, [](uint32_t t) { UnitAt(t).type = kSacred; }, false, 0, 0},
      {"kind 27 onto an ally of type 49", 27, 3, 1,
       [](uint32_t t) {
         UnitAt(t).type = kSacred;
         // Bit 1 is player 1, the target's owner, so player 0's mask goes from 1 to 3. This is the
         // only difference from the case before, which is refused.
         gPlayerSlots.allianceMask[0] |= 2;
       },
       true, 1, 8},
      {"kind 24 never onto the unattackable", 24, 2, 1, [](uint32_t t) { UnitAt(t).life |= 0x20000000; }, false, 0, 0},
      {"kind 8 onto a type with flag 0x20", 8, 3, 1, [](uint32_t t) { gUnitTypes[UnitAt(t).type].targetFlags = 0x20; },
       true, 1, 136},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Types, masks and units changed by one case would leak into the next, so each gets a new
    // world. The unit numbers are assigned again here, which is why setup receives enemy_ only
    // afterwards.
    SetUp();
    Aim(c.kind, c.targetKind, c.classes);
    Learn(a_, c.kind);
    c.setup(enemy_);
    // The fake interface names the unit under the click; the coordinates passed below do not look
    // it up.
    gFake.unitAt = enemy_;
    EXPECT_EQ(IssueAbilityAtPoint(c.kind, 300, 300), c.success);
    EXPECT_EQ(Notice(), c.success ? "" : "line 104");
    if (c.success) {
      ASSERT_FALSE(Sent().empty());
      EXPECT_EQ(Sent()[0].args[2], c.target ? enemy_ : 0u);
    } else {
      EXPECT_TRUE(Sent().empty());
    }
    EXPECT_EQ(UnitAt(enemy_).flashTimer, c.marker);
    TearDown();
  }
  // The last case tore its world down, and the framework will call TearDown once more after the
  // test, so a world is set up again for it.
  SetUp();
}

// Neither Aim nor Learn is called: holding status bit 0x800 is enough to be switched. The two
// selected holders give one record each, the other player's unit none. The kind must be exactly
// 19, so the held shift key has not added the queued bit.
TEST_F(IssueAbilityTest, KindThirtyOneSwitchesNineteenOffForEveryHolderEvenWithShift) {
  UnitAt(a_).status |= 0x800;
  UnitAt(b_).status |= 0x800;
  Other(1, kWorker, 0, 0);
  Shift(true);
  ASSERT_TRUE(IssueAbilityAtPoint(31, 10, 10));
  ASSERT_EQ(Sent().size(), 2u);
  for (const CommandRecord& r : Sent()) {
    EXPECT_EQ(r.code, CMD_ABILITY_ORDER);
    EXPECT_EQ(r.args[0], 19u);
    EXPECT_EQ(r.args[2], 0xFFFFFFFFu);
  }
  // Executed, both are off.
  const std::vector<CommandRecord> sent = Sent();
  // The loop runs over a copy, so it does not depend on the log staying unchanged while the
  // records execute.
  for (const CommandRecord& r : sent) Exec(r.player, r.code, r.args[0], r.args[1], r.args[2], r.args[3], r.args[4]);
  EXPECT_EQ(UnitAt(a_).status & 0x840, 0u);
  EXPECT_EQ(UnitAt(b_).status & 0x840, 0u);
  ClearSent();
  // With the bit gone from both units no holder is left, so the same request is now refused.
  EXPECT_FALSE(IssueAbilityAtPoint(31, 10, 10));
  EXPECT_EQ(Notice(), "line 104");
}

TEST_F(IssueAbilityTest, AMissingTargetOrABadSiteRefusesWith104) {
  // Kind 3 requires a unit and the fake has none under the click. The marker has already started
  // by then, so the refusal must stop it again, which the count of stops checks.
  Aim(3, 3);
  Learn(a_, 3);
  EXPECT_FALSE(IssueAbilityAtPoint(3, 10, 10));
  EXPECT_EQ(Notice(), "line 104");
  EXPECT_EQ(gFake.markerStops, 1);
  ClearNotice();
  Aim(5, 4);
  Learn(a_, 5);
  EXPECT_FALSE(IssueAbilityAtPoint(5, 10, 10));  // no dying unit there
  EXPECT_EQ(Notice(), "line 104");
  // The fake alone decides what counts as a dying unit under the click, so a living one serves
  // here.
  gFake.corpseAt = enemy_;
  EXPECT_TRUE(IssueAbilityAtPoint(5, 10, 10));
  ClearNotice();
  Aim(23, 1);
  Learn(a_, 23);
  EXPECT_FALSE(IssueAbilityAtPoint(23, 10, 10));  // nothing is buildable on this map
  EXPECT_EQ(Notice(), "line 104");
  EXPECT_EQ(gFake.markerStarts.size(), 3u);  // kinds 3 and 5 (twice); 23 refused before it
}

}  // namespace
}  // namespace commands_test
