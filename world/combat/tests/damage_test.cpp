#include <gtest/gtest.h>

#include "world/combat/damage.h"
#include "world/combat/kill_credit.h"
#include "world/combat/tests/combat_world.h"
#include "world/rules/unit_clamps.h"

namespace {

// A shield the tests hold in place of the effect pool: the effect offset it
// answers to, its points left and whether it was released.
struct FakeShield {
  uint32_t unit = 0, effect = 0;
  int32_t left = 0;
  int released = 0;
};
FakeShield gShield;

class DamageTest : public CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    gShield = {};
    gCombatHooks.shieldAbsorb = [](uint32_t unit, uint32_t effect, int32_t damage, int32_t* left) {
      if (unit != gShield.unit || effect != gShield.effect || gShield.released) return false;
      gShield.left -= damage;
      *left = gShield.left;
      return true;
    };
    gCombatHooks.shieldRelease = [](uint32_t effect) {
      if (effect == gShield.effect) ++gShield.released;
    };
  }

  static void Shield(uint32_t unit, int32_t points) {
    gShield = {unit, 0x1234, points, 0};
    UnitAt(unit).life |= LIFE_SHIELDED;
    UnitAt(unit).spellSource = 0x1234;
  }
  static bool Hit(uint32_t a, uint32_t t, int32_t amount) {
    return DamageUnit(a, t, amount, 0, {UnitAt(t).x, UnitAt(t).y}, 0x1F, 0);
  }
};

TEST_F(DamageTest, ShieldsTakeTheHitFirst) {
  struct Case {
    const char* name;
    int32_t shield, hit;
    bool shielded;
    int32_t hp, shieldLeft, released;
    bool reacted;
  };
  for (const Case& c : {Case{"the shield breaks and the rest lands", 30, 50, false, 30, -20, 1, true},
                        Case{"the shield breaks exactly: nothing lands, it reacts", 30, 30, false, 50, 0, 1, true},
                        Case{"the shield holds", 30, 29, true, 50, 1, 0, false}}) {
    SCOPED_TRACE(c.name);
    UnderAttackAlertReset();
    MapPingsClear();
    const uint32_t a = Fighter(kWalker, 100, 100, 1), v = Fighter(kWalker, 110, 100, 0);
    Shield(v, c.shield);
    EXPECT_FALSE(Hit(a, v, c.hit));
    EXPECT_EQ((UnitAt(v).life & LIFE_SHIELDED) != 0, c.shielded);
    EXPECT_EQ(UnitAt(v).hp, c.hp);
    EXPECT_EQ(gShield.left, c.shieldLeft);
    EXPECT_EQ(gShield.released, c.released);
    EXPECT_EQ(State(v), c.reacted ? STATE_ATTACK : STATE_IDLE);
    EXPECT_EQ(ActivePings(), c.reacted ? 1 : 0);  // the alert
    UnitFreeLive(a);
    UnitFreeLive(v);
  }
}

TEST_F(DamageTest, AShieldMarkWithoutItsEffectIsDroppedAndTheHitLandsWhole) {
  const uint32_t a = Fighter(kWalker, 100, 100, 1), v = Fighter(kWalker, 110, 100, 0);
  Shield(v, 30);
  UnitAt(v).spellSource = 0x9999;  // names no shield of this unit
  Hit(a, v, 20);
  EXPECT_FALSE(UnitAt(v).life & LIFE_SHIELDED);
  EXPECT_EQ(UnitAt(v).hp, 30);
  EXPECT_EQ(gShield.left, 30);
  EXPECT_EQ(gShield.released, 0);
}

TEST_F(DamageTest, HitsKillAtTheLastHitPoint) {
  gUnitTypes[kHut].unitKind = UNIT_KIND_BUILDING;
  struct Case {
    const char* name;
    uint32_t type;
    int32_t hp, bag0, amount;
    bool killed;
    int32_t hpAfter;
  };
  for (const Case& c : {Case{"exactly the hit points", kWalker, 30, 0, 30, true, 0},
                        Case{"one short", kWalker, 30, 0, 29, false, 1},
                        Case{"a negative amount does nothing", kWalker, 30, 0, -5, false, 30},
                        Case{"under construction takes double", kHut, 100, 1, 50, true, 0},
                        Case{"a finished building takes it once", kHut, 100, 0, 50, false, 50}}) {
    SCOPED_TRACE(c.name);
    const uint32_t a = Fighter(kWalker, 100, 100, 1);
    const uint32_t v = c.type == kHut ? Building(300, 300, 2) : Fighter(c.type, 300, 300, 2);
    UnitAt(v).hp = c.hp;
    UnitAt(v).bag[0] = c.bag0;
    EXPECT_EQ(Hit(a, v, c.amount), c.killed);
    EXPECT_EQ(Killed(v), c.killed);
    EXPECT_EQ(UnitAt(v).hp, c.hpAfter);
  }
  EXPECT_EQ(gMapHeaderBlock.unitsKilled[1], 1);
  EXPECT_EQ(gMapHeaderBlock.buildingsKilled[1], 1);
}

TEST_F(DamageTest, ANegativeAmountLeavesTheVictimItsShieldAndItsOwnerAlone) {
  const uint32_t a = Fighter(kWalker, 100, 100, 1), v = Fighter(kWalker, 110, 100, 0),
                 shielded = Fighter(kWalker, 120, 100, 0);
  Shield(shielded, 30);
  EXPECT_FALSE(Hit(a, v, -5));
  EXPECT_FALSE(Hit(a, shielded, -5));
  AreaDamageFixed(a, 0, {110, 100}, 64, -40, 0x1F, 0);
  EXPECT_EQ(UnitAt(v).hp, 50);
  EXPECT_EQ(gShield.left, 30);
  EXPECT_TRUE(UnitAt(shielded).life & LIFE_SHIELDED);
  EXPECT_EQ(State(v), STATE_IDLE);
  EXPECT_EQ(State(shielded), STATE_IDLE);
  EXPECT_EQ(ActivePings(), 0);
}

TEST_F(DamageTest, TargetsGoneOrAlreadyKilledReportYesAndTakeNothing) {
  const uint32_t a = Fighter(kWalker, 100, 100, 1), hidden = Fighter(kWalker, 110, 100, 2),
                 doomed = Fighter(kWalker, 120, 100, 2);
  UnitAt(hidden).life |= LIFE_OUT_OF_WORLD;
  UnitAt(doomed).state |= STATE_KILL_REQUEST;
  EXPECT_TRUE(Hit(a, hidden, 10));
  EXPECT_TRUE(Hit(a, doomed, 10));
  EXPECT_EQ(UnitAt(hidden).hp, 50);
  EXPECT_EQ(UnitAt(doomed).hp, 50);
}

TEST_F(DamageTest, AreasFallOffForUnitsAndHitBuildingsWholeOnlyAroundThePoint) {
  const uint32_t a = Fighter(kWalker, 900, 900, 1, 50);
  // Centres 32, 63 and 64 pixels from the point (the selection rectangles are
  // centred on the positions), and a building whose rectangle holds it.
  const uint32_t near = Fighter(kWalker, 232, 200, 2), edge = Fighter(kWalker, 200, 263, 2),
                 out = Fighter(kWalker, 136, 200, 2), hut = Building(220, 220, 2),
                 farHut = Building(300, 300, 2);
  for (uint32_t u : {near, edge, out, hut, farHut}) UnitAt(u).hp = UnitAt(u).maxHp = 500;
  AreaDamageFixed(a, 0, {200, 200}, 64, 40, 0x1F, 0);
  EXPECT_EQ(UnitAt(near).hp, 480);  // half
  EXPECT_EQ(UnitAt(edge).hp, 500 - (40 - 40 * 63 / 64));
  EXPECT_EQ(UnitAt(out).hp, 500);  // none at the radius
  EXPECT_EQ(UnitAt(hut).hp, 460);  // whole: the point lies inside
  EXPECT_EQ(UnitAt(farHut).hp, 500);

  // By the rules: 50 attack on no defence.
  AreaDamageByRules(a, 0, {200, 200}, 64, 0x1F, 0);
  EXPECT_EQ(UnitAt(near).hp, 455);
  EXPECT_EQ(UnitAt(hut).hp, 410);
  // Only the classes of the mask.
  AreaDamageFixed(a, 0, {200, 200}, 64, 40, 1u << MOVE_CLASS_BUILDING, 0);
  EXPECT_EQ(UnitAt(near).hp, 455);
  EXPECT_EQ(UnitAt(hut).hp, 370);
}

TEST_F(DamageTest, AHugeAmountFallsOffWithoutOverflowing) {
  const uint32_t a = Fighter(kWalker, 900, 900, 1), v = Fighter(kWalker, 232, 200, 2);
  UnitAt(v).hp = UnitAt(v).maxHp = 2000000000;
  AreaDamageFixed(a, 0, {200, 200}, 64, 2000000000, 0x1F, 0);
  EXPECT_EQ(UnitAt(v).hp, 1000000000);  // half, 32 pixels out of 64
}

TEST_F(DamageTest, AreasSpareAlliesUnlessFriendlyFireButNeverThePrimaryTarget) {
  gPlayerSlots.allianceMask[1] |= 1u << 3;
  const uint32_t a = Fighter(kWalker, 200, 200, 1, 50);
  const uint32_t own = Fighter(kWalker, 205, 200, 1), ally = Fighter(kWalker, 200, 205, 3),
                 enemy = Fighter(kWalker, 195, 200, 2), primaryAlly = Fighter(kWalker, 200, 195, 3);
  for (uint32_t u : {a, own, ally, enemy, primaryAlly}) UnitAt(u).hp = UnitAt(u).maxHp = 500;
  struct Case {
    int32_t friendly;
    int32_t self, own, ally, enemy, primary;
  };
  for (const Case& c : {Case{0, 500, 500, 500, 470, 470}, Case{1, 500, 470, 470, 440, 440}}) {
    SCOPED_TRACE(testing::Message() << "friendly fire " << c.friendly);
    AreaDamageFixed(a, primaryAlly, {200, 200}, 64, 32, 0x1F, c.friendly);
    EXPECT_EQ(UnitAt(a).hp, c.self);
    EXPECT_EQ(UnitAt(own).hp, c.own);
    EXPECT_EQ(UnitAt(ally).hp, c.ally);
    EXPECT_EQ(UnitAt(enemy).hp, c.enemy);
    EXPECT_EQ(UnitAt(primaryAlly).hp, c.primary);
  }
}

TEST_F(DamageTest, AreaFormsAndTheirSources) {
  const uint32_t a = Fighter(kWalker, 200, 200, 1, 50), v = Fighter(kWalker, 300, 300, 2);
  UnitAt(v).hp = 500;
  // A radius of 0: the fixed form hits the primary target alone, the others
  // nothing, DamageUnit without a target nothing.
  AreaDamageFixed(a, v, {0, 0}, 0, 7, 0x1F, 0);
  EXPECT_EQ(UnitAt(v).hp, 493);
  AreaDamageByFlags(a, v, {300, 300}, 0, 7, ~0u, 0);
  EXPECT_FALSE(DamageUnit(a, 0, 7, 0, {300, 300}, 0x1F, 0));
  EXPECT_EQ(UnitAt(v).hp, 493);
  // Without a target the area is hit by the rules; the answer stays no.
  EXPECT_FALSE(DamageUnit(a, 0, 7, 10, {300, 300}, 0x1F, 0));
  EXPECT_EQ(UnitAt(v).hp, 443);
  // Self-target flags choose the victims of the flag form.
  gUnitTypes[kWalker].targetFlags = 0x8;
  AreaDamageByFlags(a, 0, {300, 300}, 10, 3, 0x10, 0);
  EXPECT_EQ(UnitAt(v).hp, 443);
  AreaDamageByFlags(a, 0, {300, 300}, 10, 3, 0x18, 0);
  EXPECT_EQ(UnitAt(v).hp, 440);
  // A source out of the world deals nothing, unless it rides in a transport.
  UnitAt(a).life |= LIFE_OUT_OF_WORLD;
  AreaDamageFixed(a, 0, {300, 300}, 10, 5, 0x1F, 0);
  EXPECT_EQ(UnitAt(v).hp, 440);
  UnitAt(a).state = STATE_INSIDE;
  AreaDamageFixed(a, 0, {300, 300}, 10, 5, 0x1F, 0);
  EXPECT_EQ(UnitAt(v).hp, 435);
  // With a radius DamageUnit spreads the rules' damage and says whether the
  // target fell.
  UnitAt(a).life &= ~LIFE_OUT_OF_WORLD;
  UnitAt(v).hp = 50;
  EXPECT_TRUE(DamageUnit(a, v, 1, 10, {300, 300}, 0x1F, 0));
  EXPECT_TRUE(Killed(v));
}

TEST_F(DamageTest, AreaKillsAreCreditedButNotAlerted) {
  const uint32_t a = Fighter(kWalker, 200, 200, 1, 50), v = Fighter(kWalker, 300, 300, 0);
  gUnitTypes[kWalker].foodUsed = 4;
  UnitAt(v).hp = 10;
  AreaDamageFixed(a, 0, {300, 300}, 10, 20, 0x1F, 0);
  EXPECT_TRUE(Killed(v));
  EXPECT_EQ(UnitAt(a).exp, 4);
  EXPECT_EQ(gMapHeaderBlock.unitsKilled[1], 1);
  EXPECT_EQ(ActivePings(), 0);
  // The single form alerts the local player of a kill.
  const uint32_t w = Fighter(kWalker, 400, 400, 0);
  UnitAt(w).hp = 10;
  EXPECT_TRUE(Hit(a, w, 20));
  EXPECT_EQ(ActivePings(), 1);
}

TEST_F(DamageTest, KillExperienceAndLifeTaken) {
  const uint32_t kHealer = 5;
  SetWalker(kHealer, MOVE_CLASS_LAND, 3);
  gUnitTypes[kWalker].foodUsed = 6;
  gUnitTypes[kHealer].foodUsed = 6;
  gUnitTypes[kHealer].targetFlags = 0x10;  // magic healing works on it
  gUnitTypes[kHut].foodUsed = 20;
  gPlayerSlots.allianceMask[2] |= 1u << 1;  // player 2 counts player 1 as allied
  const uint32_t k = Fighter(kWalker, 100, 100, 1);
  struct Case {
    const char* name;
    uint32_t type, owner, life;
    int32_t exp;
  };
  for (const Case& c : {Case{"an enemy unit", kWalker, 3, 0, 6}, Case{"a building", kHut, 3, 0, 0},
                        Case{"a summoned unit", kWalker, 3, LIFE_SUMMONED, 0},
                        Case{"a victim whose side counts the killer allied", kWalker, 2, 0, 0}}) {
    SCOPED_TRACE(c.name);
    UnitAt(k).exp = 0;
    const uint32_t v = c.type == kHut ? Building(300, 300, c.owner) : Fighter(c.type, 300, 300, c.owner);
    UnitAt(v).life |= c.life;
    GrantKillExperience(k, v);
    EXPECT_EQ(UnitAt(k).exp, c.exp);
  }
  // A type that levels up turns the kill into a level.
  gUnitTypes[kWalker].targetFlags = 0x2;
  gUnitTypes[kWalker].expBase = 6;
  UnitAt(k).exp = 0;
  GrantKillExperience(k, Fighter(kWalker, 300, 300, 3));
  EXPECT_EQ(UnitAt(k).level, 1);
  EXPECT_EQ(UnitAt(k).exp, 0);

  // Life taken: a quarter of the victim's maximum, up to the killer's maximum
  // with its owner's bonus; only from healable victims.
  gUnitTypes[kWalker].abilityFlags = 0x20;
  gMapHeaderBlock.upgradeBonus[0][1][kWalker] = 10;
  const uint32_t healable = Fighter(kHealer, 300, 300, 3), other = Fighter(kWalker, 300, 300, 3);
  UnitAt(healable).maxHp = 40;
  UnitAt(other).maxHp = 40;
  UnitAt(k).hp = 20;
  KillerAbsorbLife(k, other);
  EXPECT_EQ(UnitAt(k).hp, 20);
  KillerAbsorbLife(k, healable);
  EXPECT_EQ(UnitAt(k).hp, 30);
  UnitAt(k).hp = 55;
  KillerAbsorbLife(k, healable);
  EXPECT_EQ(UnitAt(k).hp, 60);  // maxHp 50 + bonus 10
}

TEST_F(DamageTest, AddingHitPointsStopsAtTheMaximum) {
  UnitRecord& u = UnitAt(Fighter(kWalker, 100, 100, 1));
  u.hp = 40;
  UnitAddHitPoints(u, 5);
  EXPECT_EQ(u.hp, 45);
  UnitAddHitPoints(u, 5);
  EXPECT_EQ(u.hp, 50);
  UnitAddHitPoints(u, -60);  // a negative result compares as a huge one
  EXPECT_EQ(u.hp, 50);
}

}  // namespace
