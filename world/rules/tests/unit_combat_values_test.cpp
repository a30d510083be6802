/*
 * Checks the values that go into one hit: attack, defence, weapon choice, damage and the delay
 * between attacks. The fixture builds an empty world with one fighter type that has a ground and
 * an air weapon, and the tests switch on upgrades, status bits and life bits through the shared
 * global tables. Damage may draw from the game's random generator, so those cases also pin the
 * number of draws and the bound last used.
 */
#include <gtest/gtest.h>

#include "world/random/game_random.h"
#include "world/rules/unit_combat_values.h"
#include "world/state/map_header_block.h"
#include "world/testing/empty_world.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"

namespace {

class UnitCombatValuesTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kFighter = 4, kTarget = 5, kSkyTarget = 6;

  void SetUp() override {
    EmptyWorld(16, 16);
    WeaponTablesReset();
    gUnitTypes[kFighter].groundWeapon = 3;
    gUnitTypes[kFighter].airWeapon = 7;
    gUnitTypes[kSkyTarget].moveType = 3;
    // 100 percent leaves damage unscaled, so a test sees only the percentages it changes itself.
    for (int i = 0; i < 8; ++i) gWeaponTable[3].advantageDamage[i] = gWeaponTable[7].advantageDamage[i] = 100;
  }

  static uint32_t Spawn(uint32_t type, uint32_t owner, int32_t op, int32_t dp) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = type;
    r.owner = owner;
    r.op = op;
    r.dp = dp;
    return u;
  }
  static uint32_t Draws() { return gMapHeaderBlock.gameRandom.draws; }
};

TEST_F(UnitCombatValuesTest, AttackAndDefenceTakeBonusesAurasAndMorale) {
  gMapHeaderBlock.upgradeBonus[2][1][kFighter] = 5;  // attack
  gMapHeaderBlock.upgradeBonus[3][1][kFighter] = 4;  // defence
  gMagicTable[32].attackEffect = 50;
  gMagicTable[3].defenceEffect = 25;
  struct Case {
    const char* name;
    uint32_t owner, status, life;
    int32_t attack, defence;
  };
  // Only owner 1 has upgrades here: 20 + 5 attack and 8 + 4 defence. Half of 25 on top gives 37
  // after truncation, and a second half on top of 37 gives 55, so the raises compound instead of
  // adding up to 50. The defence raises are worth 3 each: 25 / 10 + 1 for the aura, and 25 percent
  // of 12 for the countdown.
  for (const Case& c : {Case{"plain", 0, 0, 0, 20, 8}, Case{"owner bonuses", 1, 0, 0, 25, 12},
                        Case{"neutral owner, no bonus", 8, 0, 0, 20, 8},
                        Case{"attack aura", 1, 0x4000, 0, 37, 12},
                        Case{"morale", 1, 0, LIFE_MORALE, 37, 12},
                        Case{"aura then morale", 1, 0x4000, LIFE_MORALE, 55, 12},
                        Case{"defence aura adds a tenth of attack and 1", 1, 0x20000, 0, 25, 15},
                        Case{"defence countdown", 1, 0, 0x800, 25, 15},
                        Case{"both defence raises", 1, 0x20000, 0x400, 25, 18}}) {
    SCOPED_TRACE(c.name);
    const uint32_t u = Spawn(kFighter, c.owner, 20, 8);
    UnitAt(u).status = c.status;
    UnitAt(u).life = c.life;
    EXPECT_EQ(UnitAttackValue(u), c.attack);
    EXPECT_EQ(UnitDefenseValue(u), c.defence);
  }
}

TEST_F(UnitCombatValuesTest, DamageOfOneHit) {
  // The table holds five movement classes first, so size 1 is at index 5 + 1.
  gWeaponTable[3].advantageDamage[5 + 1] = 50;   // medium targets
  gWeaponTable[3].advantageDamage[4] = 300;      // Water targets
  gWeaponTable[7].advantageDamage[3] = 0;        // the air weapon against Sky
  gUnitTypes[kTarget].size = 1;
  struct Case {
    const char* name;
    int32_t attack, defence;
    uint32_t type, life, seed;
    int32_t moveClass, damage;
    uint32_t draws, bound;
  };
  // A weak attack draws with bound 2 x defence / attack, as in 2 x 25 / 10 = 5, and deals 1 only
  // when the draw is 0. Otherwise the difference is scaled by size and then class: 51 - 20 = 31,
  // half is 15, three times that is 45. Scaling once by the combined 150 percent would give 46.
  for (const Case& c : {
           Case{"10 on 25, the draw of bound 5 is 0", 10, 25, kTarget, 0, 10, 0, 1, 1, 5},
           Case{"10 on 25, the draw is 1", 10, 25, kTarget, 0, 11, 0, 0, 1, 5},
           Case{"10 on 25, the draw is 4", 10, 25, kTarget, 0, 14, 0, 0, 1, 5},
           Case{"attack 0 draws nothing", 0, 25, kTarget, 0, 10, 0, 0, 0, 0},
           Case{"a timed attacker deals nothing", 50, 0, kTarget, LIFE_SUMMONED, 10, 0, 0, 0, 0},
           Case{"equal values scratch with a chance of 1 in 2", 10, 10, kTarget, 0, 10, 0, 1, 1, 2},
           Case{"medium size halves", 50, 20, kTarget, 0, 10, 0, 15, 0, 0},
           Case{"size then class, each truncated", 51, 20, kTarget, 0, 10, 4, 45, 0, 0},
           Case{"a percentage of 0 still deals 1", 50, 20, kSkyTarget, 0, 10, 3, 1, 0, 0},
           // 2 x def wraps to -2^31; the quotient by -1 wraps too instead of trapping.
           Case{"quotient beyond 32 bits", -1, 1 << 30, kTarget, 0, 0, 0, 1, 1, 0x80000000u},
       }) {
    SCOPED_TRACE(c.name);
    // This sets the class of kTarget only; the Sky case gets class 3 from the fixture's
    // kSkyTarget.
    gUnitTypes[kTarget].moveType = c.moveClass;
    // Emptying the generator sets draws and bound back to 0, so the counts below belong to this
    // case alone. The seed has to follow, or it would be wiped too.
    gMapHeaderBlock.gameRandom = {};
    gMapHeaderBlock.gameRandom.seed = c.seed;
    const uint32_t a = Spawn(kFighter, 0, c.attack, 0), t = Spawn(c.type, 1, 0, c.defence);
    UnitAt(a).life = c.life;
    EXPECT_EQ(UnitDamageAgainst(a, t), c.damage);
    EXPECT_EQ(Draws(), c.draws);
    EXPECT_EQ(gMapHeaderBlock.gameRandom.bound, c.bound);
  }
}

TEST_F(UnitCombatValuesTest, WeaponByTargetClassAndAttackDelay) {
  const uint32_t a = Spawn(kFighter, 2, 0, 0), ground = Spawn(kTarget, 1, 0, 0), sky = Spawn(kSkyTarget, 1, 0, 0);
  EXPECT_EQ(UnitWeaponAgainst(a, ground), 3);
  EXPECT_EQ(UnitWeaponAgainst(a, sky), 7);

  EXPECT_EQ(UnitAttackDelay(a), 0);  // no delay at all
  gUnitTypes[kFighter].attackDelay = 20;
  gUnitTypes[kFighter].attackSpeedStep = 10;
  EXPECT_EQ(UnitAttackDelay(a), 20);
  UnitAt(a).level = 5;  // 20 x 5 x 10 / 100 = 10
  EXPECT_EQ(UnitAttackDelay(a), 10);
  // The cut is now 10 from the level plus 15 from the upgrade, and 20 - 25 is held at 0.
  gMapHeaderBlock.upgradeBonus[5][2][kFighter] = 15;
  EXPECT_EQ(UnitAttackDelay(a), 0);  // never below 0
}

}  // namespace
