/*
 * Drives UnitSupportTick for single casters and judges it by the effects and mana it leaves
 * behind. A test places units with Ally, sets the tick with TickFor so that the caster's turn has
 * come, calls the step and reads Casts, Targets or Flashes. Those readers walk the active effect
 * list, which keeps growing until EffectPoolFresh, so a test that acts twice and wants only the
 * second result empties the pool in between. The spawn order matters throughout, because the step
 * meets units newest first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/effects/effect_pool.h"
#include "world/movement/tests/walk_world.h"
#include "world/support/support_abilities.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_bonus.h"

namespace {

// One cast as read back from an effect record, with the effect kind turned back into a magic kind.
struct CastCall {
  uint32_t caster;
  int32_t kind;
  uint32_t target;
};

// Support casters among walkers of owner 0, allied with owner 1; owner 2 is
// an enemy. Mana support costs nothing, healing 5 mana; the casts and the
// healing flashes are read from the effects they leave.
class SupportTest : public WalkWorld {
 protected:
  // kUnserved gets the same range and flags as a walker, so only its type number can keep mana
  // support away from it.
  static constexpr uint32_t kSupporter = 4, kHealer = 5, kUnserved = 23, kPriority1 = 6, kPriority2 = 7;

  void SetUp() override {
    WalkWorld::SetUp();
    EffectPoolFresh();
    WeaponTablesReset();
    gPlayerSlots.allianceMask[0] = 0b011;
    gPlayerSlots.allianceMask[1] = 0b011;
    gPlayerSlots.allianceMask[2] = 0b100;
    for (uint32_t t : {kWalker, kSupporter, kHealer, kUnserved, kPriority1, kPriority2}) {
      // The range of both abilities in these tests: a unit at distance 100 is served and one at
      // 101 is not.
      gUnitTypes[t].detection = 100;
      gUnitTypes[t].targetFlags = TARGET_MAY_BE_HEALED;
    }
    gUnitTypes[kSupporter].abilityFlags = INNATE_SUPPORT_MANA;
    gUnitTypes[kHealer].abilityFlags = INNATE_CURE;
    // Types left out here keep the priority the base fixture gave them; a lower value is healed
    // first.
    gUnitTypes[kPriority1].counterPriority = 1;
    gUnitTypes[kPriority2].counterPriority = 2;
    gMagicTable[MAGIC_HEALING].mpCost = 5;
    gMagicTable[MAGIC_HEALING].startFrames = 3;
  }

  // The casts made so far, oldest first.
  static std::vector<CastCall> Casts() {
    std::vector<CastCall> out;
    // The list starts at the newest effect, so putting each one in front of the last turns the
    // result oldest first.
    for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) {
      const EffectRecord& r = EffectAt(e);
      // A healing leaves two effects, a flash in its start phase and the cast itself; this bit is
      // what tells them apart.
      if (!(r.state & EFFECT_START_PHASE))
        out.insert(out.begin(), {r.source, static_cast<int32_t>(r.kind - FIRST_MAGIC_EFFECT_KIND), r.target});
    }
    return out;
  }
  // The casters of the healing flashes shown so far.
  static std::vector<uint32_t> Flashes() {
    std::vector<uint32_t> out;
    for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) {
      if (!(EffectAt(e).state & EFFECT_START_PHASE)) continue;
      // Only healing may show a flash here, so a start-phase effect of another kind fails the test
      // that asked.
      EXPECT_EQ(EffectAt(e).kind, FIRST_MAGIC_EFFECT_KIND + MAGIC_HEALING);
      out.insert(out.begin(), EffectAt(e).source);
    }
    return out;
  }

  // A unit that lacks mana (10 of 20) and hit points (30 of 50).
  static uint32_t Ally(uint32_t type, int32_t x, int32_t y, uint32_t owner = 0) {
    const uint32_t u = Spawn(type, x, y, STATE_IDLE, owner);
    // These values also hold for casters made by this helper, so a test that depends on the
    // caster's mana sets it afterwards.
    UnitAt(u).mp = 10;
    UnitAt(u).maxMp = 20;
    UnitAt(u).hp = 30;
    return u;
  }

  // Ticks until `unit`'s slot agrees with the tick modulo 16.
  static void TickFor(uint32_t unit) { gMapHeaderBlock.tick = UnitSlot(unit) % 16 + 16; }

  static std::vector<uint32_t> Targets() {
    std::vector<uint32_t> out;
    for (const CastCall& c : Casts()) out.push_back(c.target);
    return out;
  }
};

TEST_F(SupportTest, ASupporterInSlot17ActsOnTicks1_17_33Only) {
  uint32_t supporter = 0;
  // Sixteen walkers take the slots before it. They belong to enemy owner 2 and stand 200 apart, so
  // once the supporter changes to owner 0 it has nobody but itself to serve.
  for (int i = 1; i <= 17; ++i) supporter = Ally(i == 17 ? kSupporter : kWalker, 2000 + 200 * i, 2000, 2);
  ASSERT_EQ(UnitSlot(supporter), 17u);
  UnitAt(supporter).owner = 0;
  std::vector<uint32_t> acted;
  for (uint32_t tick = 0; tick < 40; ++tick) {
    gMapHeaderBlock.tick = tick;
    // Without a fresh pool the cast of tick 1 would still be found on the ticks after it, and each
    // of them would count as acted.
    EffectPoolFresh();
    UnitSupportTick(supporter);
    if (!Casts().empty()) acted.push_back(tick);
  }
  EXPECT_EQ(acted, (std::vector<uint32_t>{1, 17, 33}));
}

TEST_F(SupportTest, ThreeManaServeThreeAlliesInLiveListOrderThenItself) {
  const uint32_t supporter = Ally(kSupporter, 500, 500);
  // The mana held limits how many allies are served, one for each point; the closing cast on
  // itself comes on top, which makes four casts from 3 mana.
  UnitAt(supporter).mp = 3;
  const uint32_t a = Ally(kWalker, 520, 500, 1);
  Ally(kWalker, 540, 500, 2);                                    // an enemy
  const uint32_t full = Ally(kWalker, 500, 520);
  UnitAt(full).mp = 20;                                          // full
  const uint32_t raised = Ally(kWalker, 500, 530);
  UnitAt(raised).mp = 20;
  // Owner 0's walkers now hold up to 25, so a unit with 20 lacks mana again.
  gMapHeaderBlock.upgradeBonus[BONUS_MAX_MP][0][kWalker] = 5;    // upgrades raise the maximum
  Ally(kUnserved, 500, 540);
  UnitAt(Ally(kWalker, 480, 500)).life |= LIFE_OUT_OF_WORLD;
  Ally(kWalker, 601, 500);                                       // out of range
  const uint32_t b = Ally(kWalker, 600, 500);                    // at the range
  // The diagonal counts 50 + (50 >> 2) = 62, well within the range.
  const uint32_t c = Ally(kWalker, 450, 450);
  TickFor(supporter);
  UnitSupportTick(supporter);
  // Newest first: c, b, then `raised` (below its raised maximum), not `a`.
  EXPECT_EQ(Targets(), (std::vector<uint32_t>{c, b, raised, supporter}));
  for (const CastCall& call : Casts()) {
    EXPECT_EQ(call.caster, supporter);
    EXPECT_EQ(call.kind, MAGIC_MANA_SUPPORT);
  }
  (void)a;
}

TEST_F(SupportTest, ASupporterServesItselfAmongTheOthersAndNothingWithoutMana) {
  const uint32_t a = Ally(kWalker, 520, 500);
  const uint32_t supporter = Ally(kSupporter, 500, 500);
  UnitAt(supporter).mp = 5;
  TickFor(supporter);
  UnitSupportTick(supporter);
  // Spawned last, the supporter is met first in the list, then the older walker, and the closing
  // cast reaches it a second time.
  EXPECT_EQ(Targets(), (std::vector<uint32_t>{supporter, a, supporter}));
  EffectPoolFresh();
  // The tick is unchanged, so it is still the supporter's turn and the empty mana alone stops it,
  // even from serving itself.
  UnitAt(supporter).mp = 0;
  UnitSupportTick(supporter);
  EXPECT_TRUE(Casts().empty());
}

TEST_F(SupportTest, SummonedFrozenOrRemovedCastersDoNothing) {
  const uint32_t supporter = Ally(kSupporter, 500, 500);
  Ally(kWalker, 520, 500);
  TickFor(supporter);
  for (uint32_t bit : {LIFE_SUMMONED, LIFE_EFFECT_5, LIFE_OUT_OF_WORLD}) {
    // The word is assigned, not or-ed, so each pass tries one bit on its own and the previous one
    // is gone.
    UnitAt(supporter).life = LIFE_IN_PLAY | bit;
    UnitSupportTick(supporter);
  }
  EXPECT_TRUE(Casts().empty());
}

TEST_F(SupportTest, AHealerWithExactlyTheCostOfHealingDoesNotHeal) {
  const uint32_t healer = Ally(kHealer, 500, 500);
  const uint32_t wounded = Ally(kWalker, 520, 500);
  TickFor(healer);
  // Healing costs 5, and holding exactly 5 is not enough.
  UnitAt(healer).mp = 5;
  UnitSupportTick(healer);
  EXPECT_TRUE(Casts().empty());
  UnitAt(healer).mp = 11;
  UnitSupportTick(healer);
  const std::vector<CastCall> casts = Casts();
  ASSERT_EQ(casts.size(), 1u);
  EXPECT_EQ(casts[0].kind, MAGIC_HEALING);
  EXPECT_EQ(casts[0].target, wounded);
  // 11 less the cost of 5, so the cost is taken once.
  EXPECT_EQ(UnitAt(healer).mp, 6);
  EXPECT_EQ(Flashes(), (std::vector<uint32_t>{healer}));  // the flash after the cost is paid
}

TEST_F(SupportTest, TheHealerChoosesTheLowestPriorityAndTheFirstInListOrderAmongEquals) {
  const uint32_t healer = Ally(kHealer, 500, 500);
  UnitAt(healer).mp = 50;
  // Priority 1 at distance 90 has to beat priority 2 at distance 10, so distance plays no part
  // beyond the range test.
  const uint32_t far1 = Ally(kPriority1, 590, 500);
  const uint32_t near2 = Ally(kPriority2, 510, 500);
  const uint32_t unhealable = Ally(kWalker, 505, 500);
  gUnitTypes[kWalker].targetFlags = 0;
  // Priority 0 would win over both others, so the walker can be passed over only for its missing
  // TARGET_MAY_BE_HEALED bit.
  gUnitTypes[kWalker].counterPriority = 0;
  TickFor(healer);
  UnitSupportTick(healer);
  EXPECT_EQ(Targets(), (std::vector<uint32_t>{far1}));

  EffectPoolFresh();
  // It is also 5 pixels farther away than the first one, so list order and not nearness breaks the
  // tie.
  const uint32_t later1 = Ally(kPriority1, 595, 500);  // newer: met first in the list
  UnitSupportTick(healer);
  EXPECT_EQ(Targets(), (std::vector<uint32_t>{later1}));
  (void)near2;
  (void)unhealable;
}

TEST_F(SupportTest, TheHealerPassesOverItselfTheHealthyEnemiesAndUnitsOutOfRange) {
  const uint32_t healer = Ally(kHealer, 500, 500);  // wounded itself
  // Ample mana, so the lack of a fitting target is what keeps the healer idle.
  UnitAt(healer).mp = 50;
  Ally(kWalker, 520, 500, 2);
  UnitAt(Ally(kWalker, 520, 500)).hp = 50;
  Ally(kWalker, 601, 500);
  TickFor(healer);
  UnitSupportTick(healer);
  EXPECT_TRUE(Casts().empty());
  EXPECT_TRUE(Flashes().empty());
}

}  // namespace
