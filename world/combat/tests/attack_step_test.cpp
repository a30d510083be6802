/*
 * Drives UnitAttackStep one call at a time and checks the outcome it returns along with the marks,
 * timers and orders it leaves on the attacker. Each test places an attacker of player 1 and,
 * usually, a target of player 2 on the CombatWorld battlefield, then steps the swing from its
 * start through the hit frame to the cooldown. Hits are seen either through a recording weapon
 * hook or, with the hook left empty, through the target's hit points and the hook call counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/combat/attack_step.h"
#include "world/combat/tests/combat_world.h"
#include "world/orders/order_requests.h"
#include "world/types/weapon_tables.h"
#include "world/units/sorted_unit_list.h"

namespace {

// Frames on which the weapon hook was asked to fire, and at whom.
struct Shot {
  uint32_t frame, target;
  int32_t ground, air;
};
// Outlives each test, so SetUp empties it.
std::vector<Shot> gShots;

class AttackStepTest : public CombatWorld {
 protected:
  // The base SetUp runs first because it resets the hooks and fills the type table that the
  // walker's delay is then added to.
  void SetUp() override {
    CombatWorld::SetUp();
    gShots.clear();
    gUnitTypes[kWalker].attackDelay = 4;
  }
  static void RecordShots() {
    gCombatHooks.fireWeapon = [](uint32_t shooter, uint32_t target, int32_t ground, int32_t air) {
      // The frame is the shooter's stateTimer at the moment of the call, so a shot shows when in
      // the swing it was fired.
      gShots.push_back({UnitAt(shooter).stateTimer, target, ground, air});
      return true;
    };
  }
  // Sets the target directly instead of issuing an order, so a test exercises the step alone.
  static uint32_t Attacker(uint32_t type, uint32_t target, int32_t x = 100, int32_t y = 100) {
    const uint32_t a = Fighter(type, x, y, 1);
    UnitAt(a).target = target;
    return a;
  }
};

TEST_F(AttackStepTest, OneSwingStartsPlaysHitsOnItsHitFrameEndsAndCoolsDown) {
  RecordShots();
  const uint32_t t = Fighter(kWalker, 110, 100, 2);
  const uint32_t a = Attacker(kWalker, t);
  // Marks left as if by an earlier swing: the new one must still deliver its own hit, and all of
  // them must be gone at the end.
  UnitAt(a).status |= 0x7 | STATUS_HIT_DELIVERED;
  UnitAt(a).direction = 1;
  std::vector<int32_t> outcomes;
  for (int i = 0; i < 8; ++i) outcomes.push_back(UnitAttackStep(a));
  // One call starts the swing, four play it, the sixth ends the 5-frame animation, and the last
  // two fall in the cooldown.
  EXPECT_EQ(outcomes, (std::vector<int32_t>{2, 3, 3, 3, 3, 1, 4, 4}));
  ASSERT_EQ(gShots.size(), 1u);
  EXPECT_EQ(gShots[0].frame, 2u);
  EXPECT_EQ(gShots[0].target, t);
  EXPECT_EQ(gShots[0].ground, kMeleeWeapon);
  EXPECT_EQ(gCombatHookCalls.startWeaponFlash, 1u);
  const UnitRecord& r = UnitAt(a);
  // Still the full delay after two cooldown calls: the step sets this count but does not run it
  // down.
  EXPECT_EQ(r.busyTicks, 4u);
  EXPECT_EQ(r.stateTimer, 0u);
  EXPECT_EQ(r.status & (0x7 | STATUS_BUSY | STATUS_HIT_DELIVERED), 0u);
  EXPECT_EQ(r.direction, 3u);  // turned right, towards the target
}

TEST_F(AttackStepTest, WithoutAWeaponHookCloseCombatStrikesAndMissilesLaunchNothing) {
  gUnitTypes[kWalker].attackDelay = 0;
  const uint32_t t = Fighter(kWalker, 110, 100, 2, 0, 5);
  const uint32_t a = Attacker(kWalker, t);
  // Six calls make one whole swing: the start, four frames and the end.
  for (int i = 0; i < 6; ++i) UnitAttackStep(a);
  EXPECT_EQ(UnitAt(t).hp, 35);  // 20 attack on 5 defence
  EXPECT_EQ(UnitAt(a).busyTicks, 0u);  // no delay: no cooldown
  EXPECT_EQ(gCombatHookCalls.fireWeapon, 1u);

  // 140 pixels from the target, within the archer's range of 200.
  const uint32_t b = Attacker(kArcher, t, 250, 100);
  for (int i = 0; i < 6; ++i) UnitAttackStep(b);
  EXPECT_EQ(UnitAt(t).hp, 35);
  EXPECT_EQ(gCombatHookCalls.fireWeapon, 2u);
}

TEST_F(AttackStepTest, TheCloseCombatSplashIsCentredOnTheTarget) {
  gWeaponTable[kMeleeWeapon].radius = 40;
  const uint32_t t = Fighter(kWalker, 110, 100, 2), beside = Fighter(kWalker, 130, 100, 2);
  const uint32_t a = Attacker(kWalker, t);
  // Four calls are enough to pass the hit on frame 2.
  for (int i = 0; i < 4; ++i) UnitAttackStep(a);
  // Centred on the attacker, 10 pixels away, the splash would take only 15 and leave 35.
  EXPECT_EQ(UnitAt(t).hp, 30);       // whole at the centre
  EXPECT_EQ(UnitAt(beside).hp, 40);  // 20 - 20 x 20 / 40
}

TEST_F(AttackStepTest, TargetsLost) {
  struct Case {
    const char* name;
    void (*spoil)(uint32_t attacker, uint32_t target);
    uint32_t busyAfter;
  };
  for (const Case& c : {
           Case{"no target", [](uint32_t a, uint32_t) { UnitAt(a).target = 0; }, 0},
           Case{"a target out of the world", [](uint32_t, uint32_t t) { UnitAt(t).life |= LIFE_OUT_OF_WORLD; }, 0},
           Case{"a target out of the world mid-swing",
                [](uint32_t a, uint32_t t) {
                  // The only case that begins with a swing under way, so here the check on
                  // STATUS_BUSY proves that the mark is cleared.
                  UnitAt(a).status |= STATUS_BUSY;
                  UnitAt(t).life |= LIFE_OUT_OF_WORLD;
                },
                0},
           Case{"a dead target", [](uint32_t, uint32_t t) { UnitAt(t).life |= LIFE_DEAD; }, 0},
           Case{"a target that cannot be attacked", [](uint32_t, uint32_t t) { UnitAt(t).life |= LIFE_UNATTACKABLE; },
                0},
           Case{"a target out of reach", [](uint32_t, uint32_t t) { UnitAt(t).x = 400; }, 0},
       }) {
    SCOPED_TRACE(c.name);
    const uint32_t t = Fighter(kWalker, 110, 100, 2);
    const uint32_t a = Attacker(kWalker, t);
    c.spoil(a, t);
    EXPECT_EQ(UnitAttackStep(a), ATTACK_TARGET_LOST);
    EXPECT_EQ(UnitAt(a).status & STATUS_BUSY, c.busyAfter);
  }
  EXPECT_EQ(gCombatHookCalls.startWeaponFlash, 0u);
}

TEST_F(AttackStepTest, AComputerUnitMayCastInsteadOfSwinging) {
  // The rising dead is ordered at the point the range test measured to.
  gMagicTable[15] = MagicRecord{};  // free, and needing no upgrade
  gMagicTable[15].upgradeNo = -1;
  gPlayerSlots.types[1] = 1;
  const uint32_t t = Fighter(kWalker, 110, 100, 2);
  const uint32_t a = Attacker(kWalker, t);
  UnitAt(a).magics = 1u << 15;
  // The outcome is the same as for a real swing; only the missing busy mark and flash tell the
  // cast apart.
  EXPECT_EQ(UnitAttackStep(a), ATTACK_SWING_STARTED);
  EXPECT_FALSE(UnitAt(a).status & STATUS_BUSY);
  EXPECT_EQ(gCombatHookCalls.startWeaponFlash, 0u);
  const OrderSlot closeCombat{ORDER_CAST + 15, t, 118, 108};  // the far corner of the target's collision box
  EXPECT_EQ(std::memcmp(&UnitAt(a).pending, &closeCombat, sizeof closeCombat), 0);
  const uint32_t b = Attacker(kArcher, t, 250, 100);
  UnitAt(b).magics = 1u << 15;
  UnitAttackStep(b);
  const OrderSlot missile{ORDER_CAST + 15, t, 110, 100};  // a missile measures to the centre
  EXPECT_EQ(std::memcmp(&UnitAt(b).pending, &missile, sizeof missile), 0);
  // A human player's unit swings.
  gPlayerSlots.types[1] = 0;
  const uint32_t c = Attacker(kWalker, t);
  UnitAt(c).magics = 1u << 15;
  UnitAttackStep(c);
  EXPECT_TRUE(UnitAt(c).status & STATUS_BUSY);
}

TEST_F(AttackStepTest, ATargetThatDiesMidSwing) {
  RecordShots();
  // Close combat plays the swing out and hits nothing.
  const uint32_t t = Fighter(kWalker, 110, 100, 2);
  const uint32_t a = Attacker(kWalker, t);
  EXPECT_EQ(UnitAttackStep(a), ATTACK_SWING_STARTED);
  // Dead before the swing starts, the same target would give ATTACK_TARGET_LOST, as in
  // TargetsLost.
  UnitAt(t).life |= LIFE_DEAD;
  std::vector<int32_t> outcomes;
  for (int i = 0; i < 5; ++i) outcomes.push_back(UnitAttackStep(a));
  EXPECT_EQ(outcomes, (std::vector<int32_t>{3, 3, 3, 3, 1}));
  EXPECT_TRUE(gShots.empty());

  // A missile turns to the preferred enemy in reach and shoots it.
  const uint32_t archer = Attacker(kArcher, t, 600, 600);
  // Puts the archer in mid-swing without stepping through the start, which would refuse the dead
  // target.
  UnitAt(archer).status |= STATUS_BUSY;
  const uint32_t next = Fighter(kWalker, 700, 600, 2);
  UnitListsRebuild();
  EXPECT_EQ(UnitAttackStep(archer), ATTACK_SWINGING);
  EXPECT_EQ(UnitAt(archer).target, next);
  EXPECT_EQ(UnitAt(archer).targetX, 700);
  // One out of reach ends the swing with outcome 0; none at all loses it.
  UnitAt(archer).target = t;
  // 280 pixels away: beyond the range of 200 but within the detection of 300, so it is chosen yet
  // cannot be shot.
  UnitAt(next).x = 880;
  UnitListsRebuild();
  EXPECT_EQ(UnitAttackStep(archer), ATTACK_OUT_OF_REACH);
  EXPECT_EQ(UnitAt(archer).target, next);
  EXPECT_FALSE(UnitAt(archer).status & STATUS_BUSY);
  // The previous outcome cleared the mark, so it is set again to test the loss in mid-swing too.
  UnitAt(archer).status |= STATUS_BUSY;
  UnitAt(archer).target = t;
  UnitAt(next).life |= LIFE_DEAD;
  UnitListsRebuild();
  EXPECT_EQ(UnitAttackStep(archer), ATTACK_TARGET_LOST);
  EXPECT_FALSE(UnitAt(archer).status & STATUS_BUSY);
}

}  // namespace
