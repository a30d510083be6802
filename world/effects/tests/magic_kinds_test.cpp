/*
 * Steps the individual magic kinds and checks when they act, what they change on units or players,
 * and when their records go back to the pool. Effects are made directly in the phase under test,
 * so any link a cast would leave on a unit, such as a status bit or spellSource, is set by hand.
 * MagicRecord fields change meaning with the kind: hitPointEffect is a duration for kind 18, the
 * ticks per mana point for kind 19 and the health restored for kind 40. Tick runs effects and no
 * unit updates, so unit changes seen here come from the effects.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "world/effects/magic_effect.h"
#include "world/effects/missile_flight.h"
#include "world/effects/tests/magic_fixture.h"
#include "world/orders/state_numbers.h"

namespace {

// Lists matching effects from the head of the active list, newest first. One shared bit in
// stateBits is enough to match, so an effect whose state is 0, such as one in flight, is not found
// by any mask.
std::vector<uint32_t> ActiveOfKind(int32_t k, uint32_t stateBits) {
  std::vector<uint32_t> out;
  for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next)
    if (EffectAt(e).kind == FIRST_MAGIC_EFFECT_KIND + static_cast<uint32_t>(k) && (EffectAt(e).state & stateBits))
      out.push_back(e);
  return out;
}

// A fresh walker is placed within the radius before each tick, so the recorded steps show exactly
// when the portal takes units. The Sky unit and the one with a kill request stand at its centre
// throughout and must be left alone.
TEST_F(MagicTest, PortalTakesUnitsOnEveryFourthStepAndLastsItsTicks) {
  MagicRecord& m = Magic(5);
  m.hitPointEffect = 12;
  m.hitFrames = 12;
  m.radius = 64;
  const uint32_t portal = Effect(5, EFFECT_HIT_PHASE, 0, 0, 500, 500);
  const uint32_t sky = Unit(kSky, 0, 500, 500), dying = Unit(kWalker, 0, 500, 500);
  UnitAt(dying).state |= STATE_KILL_REQUEST;
  std::vector<int> taken;
  for (int step = 0; step < 12; ++step) {
    EXPECT_TRUE(Active(portal)) << step;
    const uint32_t u = Unit(kWalker, 0, 520, 480);
    UnitAt(u).airSpeed = 9;
    UnitAt(u).queueCount = 3;
    Tick();
    if ((UnitAt(u).state & STATE_CODE_MASK) == STATE_PORTAL) {
      taken.push_back(step);
      EXPECT_NE(UnitAt(u).life & LIFE_EFFECT_27, 0u);
      // Being taken also clears the speed and the queue the unit had a moment before.
      EXPECT_EQ(UnitAt(u).airSpeed, 0u);
      EXPECT_EQ(UnitAt(u).queueCount, 0u);
    }
  }
  EXPECT_EQ(taken, (std::vector<int>{0, 4, 8}));
  EXPECT_FALSE(Active(portal));
  EXPECT_NE(UnitAt(sky).state & STATE_CODE_MASK, STATE_PORTAL);
  EXPECT_NE(UnitAt(dying).state & STATE_KILL_REQUEST, 0u);
  EXPECT_NE(UnitAt(dying).state & STATE_CODE_MASK, STATE_PORTAL);
}

// Thirty walkers are in reach but ten records are free, so ten copies are made and the rest of the
// units go without. The cloud has to be allocated before the pool is filled, or it would have no
// record itself.
TEST_F(MagicTest, AreaDrainCopiesAsManyAsTheFreeRecordsAllow) {
  MagicRecord& m = Magic(16);
  m.moveFrames = 4;
  m.radius = 200;
  m.targetMask = 1u << MOVE_CLASS_LAND;
  m.hitPointEffect = 97;
  m.hitFrames = 2;
  const uint32_t caster = Unit(kWalker, 0, 0, 0);
  std::vector<uint32_t> units;
  for (int i = 0; i < 30; ++i) units.push_back(Unit(kWalker, 1, 400 + i * 4, 400));
  Unit(kSky, 1, 400, 400);  // outside the class mask
  const uint32_t cloud = Effect(16, 0, caster, 0, 400, 400);
  FillPoolLeaving(10);
  Tick();
  EXPECT_TRUE(ActiveOfKind(16, EFFECT_HIT_PHASE).empty());
  // With moveFrames at 4 the copies appear on the second tick, not the first.
  Tick();  // steps = moveFrames / 2
  const std::vector<uint32_t> copies = ActiveOfKind(16, EFFECT_HIT_PHASE);
  ASSERT_EQ(copies.size(), 10u);
  EXPECT_EQ(FreeRecords(), 0);
  // Each copy drains its unit down to 97 of 100 hit points, then ends.
  const uint32_t victim = EffectAt(copies[0]).target;
  Ticks(2);
  EXPECT_FALSE(Active(cloud));
  // Two ticks of draining at a point each bring 100 to 98. The next point reaches the floor of 97,
  // and the copy is gone by the end of the following tick.
  EXPECT_EQ(UnitAt(victim).hp, 98);
  Ticks(2);
  EXPECT_EQ(UnitAt(victim).hp, 97);
  EXPECT_TRUE(ActiveOfKind(16, EFFECT_HIT_PHASE).empty());
}

// The spell lasts 20 ticks and roots on ticks 8 and 16. The early unit is held from 8 to 19, while
// the late one, placed on tick 9, waits for the second pass and is held from 16 to 19. Both are
// free on tick 20.
TEST_F(MagicTest, EntangleRootsOnEveryEighthStepAndCopiesFreeTheirUnits) {
  MagicRecord& m = Magic(22);
  m.radius = 100;
  m.attackEffect = 2;
  m.defenceEffect = 5;
  m.hitFrames = 8;
  const uint32_t caster = Unit(kWalker, 0, 0, 0);
  const uint32_t early = Unit(kWalker, 1, 300, 300);
  // A size of 2 is too large to root, even at the very centre.
  gUnitTypes[kTotemType].size = 2;
  const uint32_t large = Unit(kTotemType, 1, 300, 300);
  const uint32_t entangle = Effect(22, EFFECT_HIT_PHASE, caster, 0, 300, 300, 20);
  uint32_t late = 0;
  std::vector<int> rootedEarly, rootedLate;
  for (int t = 1; t <= 20; ++t) {
    if (t == 9) late = Unit(kWalker, 1, 320, 300);
    if (t == 12) UnitAt(early).x = 330;  // the copy goes with its unit
    Tick();
    if (UnitAt(early).status & STATUS_CANNOT_MOVE) rootedEarly.push_back(t);
    if (late && (UnitAt(late).status & STATUS_CANNOT_MOVE)) rootedLate.push_back(t);
    if (t == 12) {
      const std::vector<uint32_t> copies = ActiveOfKind(22, EFFECT_ATTACHED);
      // One copy on tick 12: the large unit was passed over and the late one has not yet been
      // rooted.
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(EffectAt(copies[0]).x, 330);
      EXPECT_EQ(EffectAt(copies[0]).target, early);
    }
  }
  EXPECT_EQ(rootedEarly.front(), 8);
  EXPECT_EQ(rootedEarly.back(), 19);
  EXPECT_EQ(rootedLate.front(), 16);
  EXPECT_EQ(rootedLate.back(), 19);
  EXPECT_EQ(UnitAt(large).status & STATUS_CANNOT_MOVE, 0u);
  EXPECT_TRUE(ActiveOfKind(22, EFFECT_ATTACHED).empty());
  EXPECT_TRUE(Active(entangle));  // playing out its last frames
  Ticks(8);
  EXPECT_FALSE(Active(entangle));
}

// The shield of 3 falls to 2 on tick 2 and to 1 on tick 4, and is spent on tick 6. The orphan
// still holds 100, so what ends it on the first tick is its dead unit and not wear.
TEST_F(MagicTest, ShieldWearsDownOnEvenTicksAndEndsWithItsUnit) {
  const uint32_t unit = Unit(kWalker, 0, 10, 10), other = Unit(kWalker, 0, 50, 10);
  // Ties effect and unit together both ways, since the end of a shield has to clear the life bit
  // and spellSource as well as release the record.
  auto shield = [](uint32_t u, int32_t value) {
    const uint32_t e = Effect(2, EFFECT_HIT_PHASE, u, u, 0, 0, value);
    UnitAt(u).life |= LIFE_SHIELDED;
    UnitAt(u).spellSource = e;
    return e;
  };
  Magic(2).hitFrames = 4;
  const uint32_t worn = shield(unit, 3), orphan = shield(other, 100);
  UnitAt(other).life |= LIFE_DEAD;
  Tick();
  EXPECT_FALSE(Active(orphan));
  EXPECT_EQ(UnitAt(other).spellSource, 0u);
  EXPECT_EQ(UnitAt(other).life & LIFE_SHIELDED, 0u);
  Ticks(4);  // ticks 2 and 4 take a point each
  EXPECT_TRUE(Active(worn));
  EXPECT_EQ(EffectAt(worn).value, 1);
  Ticks(2);
  EXPECT_FALSE(Active(worn));
  EXPECT_EQ(UnitAt(unit).life & LIFE_SHIELDED, 0u);
  EXPECT_EQ(UnitAt(unit).spellSource, 0u);
}

TEST_F(MagicTest, DispelEndsStoneShieldAndDrainsAtOnce) {
  Magic(0).hitFrames = 4;
  Magic(2).hitFrames = 4;
  Magic(17).hitFrames = 3;
  const uint32_t caster = Unit(kWalker, 0, 0, 0), unit = Unit(kWalker, 1, 100, 100);
  UnitAt(unit).life |= LIFE_EFFECT_5;
  UnitAt(unit).holdTicks = 50;
  const uint32_t drainA = Effect(0, EFFECT_HIT_PHASE, caster, unit, 0, 0);
  const uint32_t drainB = Effect(0, EFFECT_HIT_PHASE, caster, unit, 0, 0);
  const uint32_t flash = Effect(0, EFFECT_START_PHASE, caster, unit, 0, 0);
  // Set before the first tick, because a flash with no start frames would end at once and could
  // not show that dispel spares it.
  Magic(0).startFrames = 10;
  Tick();
  EXPECT_EQ(UnitAt(unit).hp, 98);  // two drains, a point each
  const uint32_t shield = Effect(2, EFFECT_HIT_PHASE, unit, unit, 0, 0, 100);
  UnitAt(unit).life |= LIFE_SHIELDED;
  UnitAt(unit).spellSource = shield;
  const uint32_t dispel = Effect(17, EFFECT_HIT_PHASE, caster, unit, 0, 0);  // newest: stepped first
  Tick();
  EXPECT_FALSE(Active(drainA));
  EXPECT_FALSE(Active(drainB));
  EXPECT_FALSE(Active(shield));
  EXPECT_TRUE(Active(flash));
  EXPECT_TRUE(Active(dispel));
  // Still 98: the dispel is stepped ahead of both drains and releases them before they take
  // another point.
  EXPECT_EQ(UnitAt(unit).hp, 98);
  // The hold is cut from 50 to 1 rather than to 0.
  EXPECT_EQ(UnitAt(unit).holdTicks, 1u);
  EXPECT_EQ(UnitAt(unit).life & LIFE_SHIELDED, 0u);
  EXPECT_EQ(UnitAt(unit).spellSource, 0u);
}

// The cost is taken and the defence given on the first tick, with or without a start animation.
// The effect ends on tick startFrames + 1 + hitPointEffect: the fourth tick for 0 start frames and
// the sixth for 2.
TEST_F(MagicTest, HardenPaysOnceWhateverItsStartAnimation) {
  for (const int32_t startFrames : {0, 2}) {
    MagicRecord& m = Magic(18);
    m.startFrames = startFrames;
    m.hpCost = 10;
    m.defenceEffect = 5;
    m.hitPointEffect = 3;
    const uint32_t caster = Unit(kWalker, 0, 0, 0);
    const uint32_t e = Effect(18, 0, caster, 0, 0, 0);
    Tick();
    EXPECT_EQ(UnitAt(caster).hp, 90) << startFrames;
    EXPECT_EQ(UnitAt(caster).dp, 5) << startFrames;
    Ticks(startFrames + 2);
    EXPECT_TRUE(Active(e)) << startFrames;
    EXPECT_EQ(UnitAt(caster).hp, 90) << startFrames;
    Tick();
    EXPECT_FALSE(Active(e)) << startFrames;
    EXPECT_EQ(UnitAt(caster).dp, 0) << startFrames;
  }
}

// The toggle bit that kind 19 looks for. STATUS_CLOAK by itself does not keep the upkeep going.
constexpr uint32_t kHiding = 1u << 11;

// A caster hidden by its hiding toggle, with `mp` mana to pay for it.
void Hide(uint32_t caster, int32_t mp) {
  UnitAt(caster).mp = mp;
  UnitAt(caster).status |= kHiding | STATUS_CLOAK;
}

// Neither upkeep looks at LIFE_DEAD. Harden still ends on its fourth tick, so the two ticks spent
// dead were counted, and the dead hider still pays 2 mana over four ticks at one point every two
// ticks.
TEST_F(MagicTest, HardenAndHideUpkeepRunOnWhenTheirCasterDies) {
  MagicRecord& harden = Magic(18);
  harden.hpCost = 10;
  harden.defenceEffect = 5;
  harden.hitPointEffect = 3;
  const uint32_t hardened = Unit(kWalker, 0, 0, 0);
  const uint32_t h = Effect(18, 0, hardened, 0, 0, 0);
  Tick();
  EXPECT_EQ(UnitAt(hardened).dp, 5);
  UnitAt(hardened).life |= LIFE_DEAD;
  Ticks(2);
  EXPECT_TRUE(Active(h));
  UnitAt(hardened).life &= ~LIFE_DEAD;  // raised before the effect ends
  Tick();
  EXPECT_FALSE(Active(h));
  EXPECT_EQ(UnitAt(hardened).dp, 0);  // the defence is given back

  Magic(19).hitPointEffect = 2;
  const uint32_t hider = Unit(kWalker, 0, 10, 10);
  Hide(hider, 10);
  UnitAt(hider).life |= LIFE_DEAD;
  const uint32_t u = Effect(19, 0, hider, 0, 0, 0);
  Ticks(4);
  EXPECT_TRUE(Active(u));
  EXPECT_EQ(UnitAt(hider).mp, 8);
}

// A period of 0 or less means that nothing is charged, and the effect stays active. It must not be
// used as a divisor or taken as a charge on each tick.
TEST_F(MagicTest, HideUpkeepOfNoTicksChargesNothing) {
  for (const int32_t upkeep : {0, -3}) {
    Magic(19).hitPointEffect = upkeep;
    const uint32_t hider = Unit(kWalker, 0, 10, 10);
    Hide(hider, 10);
    const uint32_t u = Effect(19, 0, hider, 0, 0, 0);
    Ticks(5);
    EXPECT_TRUE(Active(u)) << upkeep;
    EXPECT_EQ(UnitAt(hider).mp, 10) << upkeep;
    // Released by hand because it would otherwise live on into the next round.
    EffectFree(u);
  }
}

// The destination is the effect's own position. The kind acts on strikeFrames[0] although this
// test sets no strikeFrameCount, and a dead caster is moved like a living one.
TEST_F(MagicTest, TeleportMovesADeadCasterToo) {
  MagicRecord& teleport = Magic(4);
  teleport.hitFrames = 2;
  teleport.strikeFrames[0] = 0;
  const uint32_t caster = Unit(kWalker, 0, 0, 0);
  UnitAt(caster).life |= LIFE_DEAD;
  Effect(4, EFFECT_HIT_PHASE, caster, caster, 640, 480);
  Tick();
  EXPECT_EQ(UnitAt(caster).x, 640);
  EXPECT_EQ(UnitAt(caster).y, 480);
}

// Each kind stays while its caster has the status bit it looks for. Kind 34 is given the bit that
// keeps kind 35 and so ends on its first tick.
TEST_F(MagicTest, StatusAurasTakeTheirFrameFromSlotAndTick) {
  struct Case {
    int32_t kind, startFrames;
    uint32_t status;
    bool stays;
  };
  for (const Case c : {Case{32, 0, 1u << 14, true}, Case{33, 5, 1u << 15, true}, Case{34, 5, 1u << 17, false},
                       Case{35, 7, 1u << 17, true}}) {
    Magic(c.kind).startFrames = c.startFrames;
    const uint32_t caster = Unit(kWalker, 0, 40, 50);
    UnitAt(caster).status = c.status;
    const uint32_t e = Effect(c.kind, EFFECT_START_PHASE, caster, 0, 0, 0);
    Tick();
    ASSERT_EQ(Active(e), c.stays) << c.kind;
    if (!c.stays) continue;
    // Adding the slot puts auras on different units out of step. Slot 2 at tick 2 gives phase 4,
    // so frame 4 of 5, and the next tick wraps to 0. With no start frames the frame is 0, which
    // avoids a division by zero.
    const int32_t phase = static_cast<int32_t>((UnitSlot(caster) + gMapHeaderBlock.tick) & 0xFFF);
    EXPECT_EQ(EffectAt(e).frame, c.startFrames ? phase % c.startFrames : 0) << c.kind;
    EXPECT_EQ(EffectAt(e).x, 40);
  }
}

// The frame shown is the order's entry and not the step number, so step 127 shows 1127. The next
// tick would read entry 128, past the end of the order, so the hit phase starts there despite a
// moveFrames of 200.
TEST_F(MagicTest, SequenceReadsNoFurtherThanItsOrder) {
  MagicRecord& m = Magic(37);
  m.moveFrames = 200;  // more than the order holds
  m.hitFrames = 1;
  for (int i = 0; i < WEAPON_ORDER_SIZE; ++i) m.moveOrder[i] = i + 1000;
  const uint32_t e = Effect(37, 0, 0, 0, 10, 10);
  Ticks(127);
  EXPECT_EQ(EffectAt(e).frame, 1127);
  Tick();
  EXPECT_EQ(EffectAt(e).state, EFFECT_HIT_PHASE);
  EXPECT_EQ(EffectAt(e).frame, 0);
  Tick();
  EXPECT_FALSE(Active(e));
}

// Kind 38 carries a load from a worker to a main building. The load of 8 travels in the effect's
// value, and MagicFlightSetup has to run after the record is made so that the flight has its
// course.
class CarrierTest : public MagicTest {
 protected:
  void SetUp() override {
    MagicTest::SetUp();
    Magic(38).moveFrames = 4;
    worker = Unit(kWalker, 0, 100, 100);
    UnitAt(worker).state = STATE_REMOTE_SEND;
    home = Unit(kMain, 0, 300, 100);
  }
  uint32_t Launch() {
    const uint32_t e = Effect(38, 0, worker, home, 100, 100, 8);
    MagicFlightSetup(e, worker, home, MapPoint{100, 100});
    return e;
  }
  uint32_t worker = 0, home = 0;
};

TEST_F(CarrierTest, ArrivalPaysTheLoad) {
  const uint32_t e = Launch();
  // A generous bound on the flight time, not an exact arrival tick.
  Ticks(200);
  EXPECT_FALSE(Active(e));
  EXPECT_EQ(gPlayerSlots.resourceA[0], 8u);
  EXPECT_EQ(gMapHeaderBlock.resourcesGathered[0], 8);
  // The released record can still be read and no longer names its worker.
  EXPECT_EQ(EffectAt(e).source, 0u);
}

// One tick after the target is lost the flight is redirected to the owner's other building. The
// load is paid there once, giving 8.
TEST_F(CarrierTest, LostBuildingSendsItToTheNextOne) {
  const uint32_t next = Unit(kMain, 0, 100, 300);
  const uint32_t e = Launch();
  Ticks(10);
  UnitAt(home).life |= LIFE_DEAD;
  // The building is marked dead and also moved to the dying units, so the carrier has to let go of
  // it on its next step.
  UnitToDying(home);
  Tick();
  EXPECT_EQ(EffectAt(e).target, next);
  Ticks(200);
  EXPECT_FALSE(Active(e));
  EXPECT_EQ(gPlayerSlots.resourceA[0], 8u);
}

// With nowhere to go the effect fades for 31 ticks and is released on the 32nd, and the player's
// resource stays at 0.
TEST_F(CarrierTest, NoBuildingLeftFadesUnpaid) {
  const uint32_t e = Launch();
  Ticks(10);
  UnitAt(home).life |= LIFE_DEAD;
  UnitToDying(home);
  Ticks(31);
  EXPECT_TRUE(Active(e));
  EXPECT_NE(EffectAt(e).state & EFFECT_FADING, 0u);
  Tick();
  EXPECT_FALSE(Active(e));
  EXPECT_EQ(gPlayerSlots.resourceA[0], 0u);
}

// The target is 100 away within a radius of 500, so distance does not end the link. It survives a
// tick with the caster in state 1 and ends once that state becomes STATE_CAST, clearing bit 13 on
// the caster.
TEST_F(MagicTest, LinkEndsWhenTheCasterStopsCasting) {
  MagicRecord& m = Magic(24);
  m.radius = 500;
  m.hitPointEffect = m.attackEffect = 1000;
  const uint32_t caster = Unit(kWalker, 0, 0, 0), target = Unit(kWalker, 1, 100, 0);
  UnitAt(caster).status |= 1u << 13;
  const uint32_t link = Effect(24, EFFECT_HIT_PHASE, caster, target, 0, 0);
  Tick();
  EXPECT_TRUE(Active(link));
  UnitAt(caster).state = STATE_CAST;
  Tick();
  EXPECT_FALSE(Active(link));
  EXPECT_EQ(UnitAt(caster).status & (1u << 13), 0u);
}

// The first tick cloaks the unit and the value of 3 then counts down, so the effect ends on the
// fourth tick. A type with ability bit 2 keeps STATUS_CLOAK afterwards, because its cloak does not
// belong to the effect.
TEST_F(MagicTest, CloakEndsWithoutUncloakingANaturallyCloakedUnit) {
  StrikingMagic(20, 1, 0);
  for (const bool natural : {false, true}) {
    gUnitTypes[kWalker].abilityFlags = natural ? 2u : 0u;
    const uint32_t unit = Unit(kWalker, 0, 0, 0);
    const uint32_t e = Effect(20, EFFECT_HIT_PHASE, unit, unit, 0, 0, 3);
    Tick();
    EXPECT_NE(UnitAt(unit).status & STATUS_CLOAK, 0u);
    Ticks(2);
    EXPECT_TRUE(Active(e));
    Tick();
    EXPECT_FALSE(Active(e));
    EXPECT_EQ((UnitAt(unit).status & STATUS_CLOAK) != 0, natural);
  }
}

// Healing is tried on even ticks and mana is paid when health is actually missing. The effect on
// the full target is still running during the second part, so the final 90 shows that it charged
// nothing there either.
TEST_F(MagicTest, HealSpendsManaOnlyOnAHurtTarget) {
  MagicRecord& m = Magic(40);
  m.mpCost = 10;
  m.hitPointEffect = 30;
  m.hitFrames = 10;
  const uint32_t caster = Unit(kWalker, 0, 0, 0), full = Unit(kWalker, 0, 10, 0), hurt = Unit(kWalker, 0, 20, 0);
  UnitAt(hurt).hp = 80;
  Effect(40, EFFECT_HIT_PHASE, caster, full, 0, 0);
  Ticks(2);
  EXPECT_EQ(UnitAt(caster).mp, 100);
  Effect(40, EFFECT_HIT_PHASE, caster, hurt, 0, 0);
  Ticks(4);  // two even ticks: 80 + 30 capped at 100, then nothing to heal
  EXPECT_EQ(UnitAt(hurt).hp, 100);
  EXPECT_EQ(UnitAt(caster).mp, 90);
}

// Here attackEffect is the type to make and manaEffect is the new unit's mana and maximum. The
// caster starts at 0 mana, so the refund of 25 shows up by itself.
TEST_F(MagicTest, SummonMakesItsUnitOrRefundsTheMana) {
  MagicRecord& m = StrikingMagic(23, 1, 0);
  m.manaEffect = 60;
  m.mpCost = 25;
  m.attackEffect = kWalker;
  gUnitTypes[kWalker].hp = 40;
  const uint32_t caster = Unit(kWalker, 3, 0, 0);
  UnitAt(caster).mp = 0;
  Effect(23, EFFECT_HIT_PHASE, caster, 0, 320, 320);
  Tick();
  // The new unit is found at the head of the live list; the check below makes sure the head is no
  // longer the caster.
  const uint32_t made = gMapHeaderBlock.unitLive;
  ASSERT_NE(made, caster);
  EXPECT_EQ(UnitAt(made).owner, 3u);
  EXPECT_EQ(UnitAt(made).mp, 60);
  EXPECT_EQ(UnitAt(made).maxMp, 60);
  EXPECT_EQ(UnitAt(made).hp, UnitAt(made).maxHp);
  EXPECT_EQ(UnitAt(caster).mp, 0);

  m.attackEffect = 170;  // no such type
  Effect(23, EFFECT_HIT_PHASE, caster, 0, 320, 320);
  Tick();
  EXPECT_EQ(UnitAt(caster).mp, 25);
}

// Teleport acts on step 0, the first tick, and stone on step 1, the second. Kind 27 then gives its
// caster 15 health, 50 to 65, and leaves a kill request on the victim.
TEST_F(MagicTest, OneShotKindsActOnTheirFirstStrikeStep) {
  MagicRecord& stone = Magic(11);
  stone.hitFrames = 3;
  stone.strikeFrames[0] = 1;
  MagicRecord& teleport = Magic(4);
  teleport.hitFrames = 2;
  teleport.strikeFrames[0] = 0;
  MagicRecord& touch = Magic(27);
  touch.hitFrames = 1;
  touch.strikeFrameCount = 1;
  touch.strikeFrames[0] = 0;
  touch.hitPointEffect = 15;
  const uint32_t caster = Unit(kWalker, 0, 0, 0), victim = Unit(kWalker, 1, 64, 64);
  UnitAt(caster).hp = 50;
  const uint32_t rock = Effect(11, EFFECT_HIT_PHASE, caster, victim, 0, 0, 6);
  Effect(4, EFFECT_HIT_PHASE, caster, caster, 640, 480);
  Tick();
  EXPECT_EQ(UnitAt(caster).x, 640);
  EXPECT_EQ(UnitAt(caster).y, 480);
  EXPECT_EQ(UnitAt(victim).life & LIFE_EFFECT_5, 0u);
  Tick();
  EXPECT_NE(UnitAt(victim).life & LIFE_EFFECT_5, 0u);
  // The hold is one tick longer than the effect's value of 6.
  EXPECT_EQ(UnitAt(victim).holdTicks, 7u);
  EXPECT_EQ(EffectAt(rock).x, 64);
  Effect(27, EFFECT_HIT_PHASE, caster, victim, 0, 0);
  Tick();
  EXPECT_EQ(UnitAt(caster).hp, 65);
  EXPECT_NE(UnitAt(victim).state & STATE_KILL_REQUEST, 0u);
}

// The frame counts down here: three ticks take it from 3 to 0, and the fourth puts the unit back
// in the world and releases the effect.
TEST_F(MagicTest, RiseCountsDownThenReturnsItsUnit) {
  const uint32_t unit = Unit(kWalker, 0, 0, 0);
  UnitAt(unit).life |= LIFE_OUT_OF_WORLD;
  const uint32_t e = Effect(25, EFFECT_HIT_PHASE, 0, unit, 0, 0);
  EffectAt(e).frame = 3;
  Ticks(3);
  EXPECT_NE(UnitAt(unit).life & LIFE_OUT_OF_WORLD, 0u);
  Tick();
  EXPECT_EQ(UnitAt(unit).life & LIFE_OUT_OF_WORLD, 0u);
  EXPECT_FALSE(Active(e));
}

TEST_F(MagicTest, LightningLivesWhileItsWorkerKeepsTheStyleState) {
  // Entries are indexed by direction less one and hold an x and y offset from the worker: 100 + 5
  // = 105 and 100 - 7 = 93.
  gUnitTypes[kWalker].weaponStart[2][0] = 5;  // facing 3
  gUnitTypes[kWalker].weaponStart[2][1] = -7;
  const uint32_t worker = Unit(kWalker, 0, 100, 100);
  UnitAt(worker).direction = 3;
  UnitAt(worker).state = STATE_REMOTE_HARVEST;
  const uint32_t bolt = Effect(44, 1, worker, 0, 0, 0);
  Tick();
  ASSERT_TRUE(Active(bolt));
  EXPECT_EQ(EffectAt(bolt).x, 105);
  EXPECT_EQ(EffectAt(bolt).y, 93);
  // Another remote state is not enough; the bolt ends as soon as the worker leaves the one it was
  // drawn for.
  UnitAt(worker).state = STATE_REMOTE_REPAIR;
  Tick();
  EXPECT_FALSE(Active(bolt));
}

// The animation is set to 100 frames so that the unit's death, and not its last frame, ends the
// effect on the second tick.
TEST_F(MagicTest, LevelUpFollowsItsUnitUntilItDies) {
  Magic(45).startFrames = 100;
  const uint32_t unit = Unit(kWalker, 0, 10, 10);
  const uint32_t e = Effect(45, EFFECT_START_PHASE, unit, 0, 0, 0);
  UnitAt(unit).x = 70;
  Tick();
  EXPECT_EQ(EffectAt(e).x, 70);
  EXPECT_EQ(EffectAt(e).frame, 1);
  UnitAt(unit).life |= LIFE_DEAD;
  Tick();
  EXPECT_FALSE(Active(e));
}

// The caster's alliance mask covers players 0 and 1, so player 2's unit gets nothing, and the
// walker is left out by its type. Ten ticks add 2 health to each of the others.
TEST_F(MagicTest, TotemHealsAlliedUnitsOfItsTypeEveryPeriod) {
  MagicRecord& m = Magic(26);
  m.manaEffect = 6;
  m.hitPointEffect = 3;
  m.radius = 100;
  m.hitFrames = 50;
  gPlayerSlots.allianceMask[0] = 0b11;
  const uint32_t caster = Unit(kWalker, 0, 0, 0);
  const uint32_t own = Unit(kTotemType, 0, 500, 500, 100), ally = Unit(kTotemType, 1, 520, 500, 100),
                 foe = Unit(kTotemType, 2, 500, 520, 100), walker = Unit(kWalker, 0, 500, 500, 100);
  for (uint32_t u : {own, ally, foe, walker}) UnitAt(u).hp = 50;
  Effect(26, EFFECT_HIT_PHASE, caster, 0, 500, 500);
  Ticks(10);
  EXPECT_EQ(UnitAt(own).hp, 52);
  EXPECT_EQ(UnitAt(ally).hp, 52);
  EXPECT_EQ(UnitAt(foe).hp, 50);
  EXPECT_EQ(UnitAt(walker).hp, 50);
}

// The target has room for 3, so 3 points move and the rest of the five ticks change nothing. The
// total of 197 is the same before and after.
TEST_F(MagicTest, ManaMovesFromCasterToTargetUpToItsMaximum) {
  Magic(42).hitFrames = 5;
  const uint32_t caster = Unit(kWalker, 0, 0, 0), target = Unit(kWalker, 0, 10, 0);
  UnitAt(target).mp = 97;
  Effect(42, EFFECT_HIT_PHASE, caster, target, 0, 0);
  Ticks(5);
  EXPECT_EQ(UnitAt(target).mp, 100);
  EXPECT_EQ(UnitAt(caster).mp, 97);
}

TEST_F(MagicTest, MeteorWaitsItsDelayBeforeTheStandardUpdate) {
  Magic(9).hitFrames = 1;
  const uint32_t e = Effect(9, EFFECT_HIT_PHASE, 0, 0, 0, 0);
  // The delay sits in errorX, which Effect sets to 0, so it has to be written afterwards. Three
  // ticks count it down and the fourth runs the single hit frame.
  EffectAt(e).errorX = 3;
  Ticks(3);
  EXPECT_TRUE(Active(e));
  Tick();
  EXPECT_FALSE(Active(e));
}

// From 3 health two ticks reach 1. The third finds nothing it may take and ends the effect, so a
// drain cannot kill. It also works with no source unit.
TEST_F(MagicTest, DrainStopsAtOneHitPoint) {
  Magic(0).hitFrames = 2;
  const uint32_t unit = Unit(kWalker, 1, 50, 50, 100);
  UnitAt(unit).hp = 3;
  const uint32_t e = Effect(0, EFFECT_HIT_PHASE, 0, unit, 0, 0);
  Ticks(2);
  EXPECT_EQ(UnitAt(unit).hp, 1);
  EXPECT_TRUE(Active(e));
  Tick();
  EXPECT_FALSE(Active(e));
  EXPECT_EQ(UnitAt(unit).hp, 1);
}

TEST_F(MagicTest, BoltOnABuildingStrikesAtItsRectangleCentre) {
  MagicRecord& m = StrikingMagic(1, 3, 0);
  m.targetMask = kAllTargets;
  // The rectangle is an offset followed by a size, so the centre is 300 - 10 + 64 / 2 = 322 across
  // and 300 - 20 + 48 / 2 = 304 down.
  gUnitTypes[kMain].selectRect[0] = -10, gUnitTypes[kMain].selectRect[1] = -20;
  gUnitTypes[kMain].selectRect[2] = 64, gUnitTypes[kMain].selectRect[3] = 48;
  const uint32_t caster = Unit(kWalker, 1, 0, 0), hall = Unit(kMain, 0, 300, 300, 500);
  const uint32_t e = Effect(1, EFFECT_HIT_PHASE, caster, hall, 0, 0, 25);
  Tick();
  EXPECT_EQ(EffectAt(e).x, 322);
  EXPECT_EQ(EffectAt(e).y, 304);
  EXPECT_EQ(UnitAt(hall).hp, 475);
  Tick();
  EXPECT_EQ(EffectAt(e).x, 322);  // not drawn back to the building's position
}

// Four units each test one condition: 40 away is inside the radius of 50 and is marked, 70 away is
// outside, a Sky unit is skipped, and so is a type with no target flags. The three ticks come from
// errorX, not from the four hit frames.
TEST_F(MagicTest, DefenceAuraMarksTheUnitsThatTakeItForItsTicks) {
  MagicRecord& m = Magic(3);
  m.radius = 50;
  m.hitFrames = 4;
  gUnitTypes[kTotemType].targetFlags = 0;
  const uint32_t near = Unit(kWalker, 1, 140, 100), far = Unit(kWalker, 1, 170, 100),
                 sky = Unit(kSky, 1, 100, 100), unmarked = Unit(kTotemType, 1, 100, 100);
  const uint32_t e = Effect(3, EFFECT_HIT_PHASE, 0, 0, 100, 100);
  EffectAt(e).errorX = 3;
  Ticks(2);
  EXPECT_EQ(UnitAt(near).life & LIFE_DEFENCE_MARK, LIFE_DEFENCE_MARK);
  for (uint32_t u : {far, sky, unmarked}) EXPECT_EQ(UnitAt(u).life & LIFE_DEFENCE_MARK, 0u);
  EXPECT_TRUE(Active(e));
  Tick();
  EXPECT_FALSE(Active(e));
}

// After one start tick the 2 mana are spent on ticks 3 and 5, and tick 6 finds none left. Ending
// clears the toggle and the cloak together, so the unit is not left hidden without upkeep.
TEST_F(MagicTest, HideUpkeepCostsManaUntilTheToggleOrTheManaRunsOut) {
  MagicRecord& m = Magic(19);
  m.startFrames = 1;
  m.hitPointEffect = 2;
  const uint32_t caster = Unit(kWalker, 0, 10, 10);
  Hide(caster, 2);
  const uint32_t e = Effect(19, 0, caster, 0, 0, 0);
  Ticks(5);  // the start frame, then a point every two ticks
  EXPECT_EQ(UnitAt(caster).mp, 0);
  EXPECT_TRUE(Active(e));
  Tick();
  EXPECT_FALSE(Active(e));
  EXPECT_EQ(UnitAt(caster).status & (kHiding | STATUS_CLOAK), 0u);

  // Below no mana (another effect took it) the upkeep ends as at none.
  UnitAt(caster).mp = -3;
  UnitAt(caster).status |= kHiding | STATUS_CLOAK;
  const uint32_t negative = Effect(19, 0, caster, 0, 0, 0);
  Ticks(2);
  EXPECT_FALSE(Active(negative));
  EXPECT_EQ(UnitAt(caster).status & (kHiding | STATUS_CLOAK), 0u);
  EXPECT_EQ(UnitAt(caster).mp, -3);

  UnitAt(caster).mp = 50;
  // Cloaked but not toggled: the upkeep ends without taking any mana.
  UnitAt(caster).status |= STATUS_CLOAK;
  const uint32_t untoggled = Effect(19, 0, caster, 0, 0, 0);
  Ticks(2);
  EXPECT_FALSE(Active(untoggled));
  EXPECT_EQ(UnitAt(caster).mp, 50);
}

// The glow depends on the worker staying in STATE_REMOTE_BUILD and the rise on the site's bag[0]
// being set. After five ticks their frames are 5 % 3 = 2 and 5 % 4 = 1.
TEST_F(MagicTest, ChannelGlowsWhileTheBuildingRisesThenCloses) {
  MagicRecord& m = Magic(39);
  m.startFrames = 3;
  m.hitFrames = 4;
  const uint32_t worker = Unit(kWalker, 0, 0, 0), site = Unit(kMain, 0, 300, 300, 500);
  UnitAt(worker).state = STATE_REMOTE_BUILD;
  UnitAt(site).bag[0] = 1;
  const uint32_t glow = Effect(39, EFFECT_START_PHASE, worker, 0, 5, 5);
  const uint32_t rise = Effect(39, EFFECT_HIT_PHASE, worker, site, 300, 300);
  Ticks(5);
  EXPECT_TRUE(Active(glow));
  EXPECT_EQ(EffectAt(glow).frame, 2);  // wraps at startFrames
  EXPECT_EQ(EffectAt(rise).frame, 1);  // wraps at hitFrames
  UnitAt(worker).state = 1;
  UnitAt(site).bag[0] = 0;
  Tick();
  EXPECT_FALSE(Active(glow));
  EXPECT_EQ(EffectAt(rise).state, EFFECT_CLOSING);
  // The closing phase lasts 62 ticks counted from the one after the change.
  Ticks(61);
  EXPECT_TRUE(Active(rise));
  Tick();
  EXPECT_FALSE(Active(rise));
}

// Three hit frames repeat until the five ticks in errorX run out. Four ticks run steps 0, 1, 2 and
// 0, so the taker is struck twice for 10. The immune unit is in range too, but its type has no
// target flags.
TEST_F(MagicTest, CloudStrikesOnlyUnitsThatTakeGas) {
  MagicRecord& m = StrikingMagic(13, 3, 0);
  m.radius = 100;
  gUnitTypes[kTotemType].targetFlags = 0;
  const uint32_t caster = Unit(kWalker, 1, 0, 0), taker = Unit(kWalker, 0, 400, 400),
                 immune = Unit(kTotemType, 0, 380, 400);
  const uint32_t e = Effect(13, EFFECT_HIT_PHASE, caster, 0, 400, 400, 10);
  EffectAt(e).errorX = 5;
  Ticks(4);  // strikes on steps 0 and 0 again after the wrap
  EXPECT_EQ(UnitAt(taker).hp, 80);
  EXPECT_EQ(UnitAt(immune).hp, 100);
  EXPECT_TRUE(Active(e));
  Tick();
  EXPECT_FALSE(Active(e));
}

// The record allows 30 but the caster has 20, so all 20 are spent. The size entry of 50 works as a
// percentage, giving 10 damage.
TEST_F(MagicTest, ManaBurstTurnsTheCastersManaIntoDamageBySize) {
  MagicRecord& m = StrikingMagic(21, 1, 0);
  m.manaEffect = 30;
  m.targetMask = kAllTargets;
  m.advantageDamage[6] = 50;  // medium targets
  const uint32_t caster = Unit(kWalker, 1, 0, 0), target = Unit(kWalker, 0, 100, 100);
  UnitAt(caster).mp = 20;
  Effect(21, EFFECT_HIT_PHASE, caster, target, 0, 0);
  Tick();
  EXPECT_EQ(UnitAt(caster).mp, 0);
  EXPECT_EQ(UnitAt(target).hp, 90);
}

// The strike is on step 1, so the first tick leaves the caster alone and the second sets the kill
// request.
TEST_F(MagicTest, SacrificeKillsItsCasterOnTheStrikeStep) {
  MagicRecord& m = Magic(12);
  m.hitFrames = 3;
  m.strikeFrames[0] = 1;
  const uint32_t caster = Unit(kWalker, 0, 10, 10);
  Effect(12, EFFECT_HIT_PHASE, caster, caster, 10, 10);
  Tick();
  EXPECT_EQ(UnitAt(caster).state & STATE_KILL_REQUEST, 0u);
  Tick();
  EXPECT_NE(UnitAt(caster).state & STATE_KILL_REQUEST, 0u);
}

}  // namespace
