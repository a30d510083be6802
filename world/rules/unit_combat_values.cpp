/*
 * Works out what one hit does and how long the attacker then waits. UnitDamageAgainst sets the
 * attacker's attack value against the target's defence value, then either makes one random draw
 * for a scratch of 1 or scales the excess by the row of the weapon that UnitWeaponAgainst picks.
 * The unit records are only read; the one shared state that moves is the random generator.
 */
#include "world/rules/unit_combat_values.h"

#include "world/items/item_sums.h"
#include "world/random/game_random.h"
#include "world/rules/unit_attack_range.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_bonus.h"

namespace {

constexpr int32_t kMoveClassSky = 3;
constexpr uint32_t kStatusAttackAura = 0x4000;   // magic 32's aura
constexpr uint32_t kStatusDefenceAura = 0x20000;  // magic 35's aura
constexpr int kAttackPercentMagic = 32;
constexpr int kDefencePercentMagic = 3;
constexpr int kSizeColumn = 5;  // the weapon's percentages by size follow the five by class

const UnitTypeRecord* TypeOf(uint32_t unit) {
  // A type number outside the table gives null, which the callers test before they read the
  // record.
  const uint32_t type = UnitAt(unit).type;
  return type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? &gUnitTypes[type] : nullptr;
}

// v + v x percent / 100, the product wrapping and the division unsigned.
int32_t RaisedByPercent(int32_t v, int32_t percent) {
  return v + static_cast<int32_t>(static_cast<uint32_t>(v * percent) / 100u);
}

// dmg x percent / 100 with signed truncation.
int32_t Scaled(int32_t dmg, int32_t percent) { return dmg * percent / 100; }

}  // namespace

int32_t UnitAttackValue(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  int32_t a = u.op + UpgradeBonusFor(BONUS_ATTACK, u.owner, u.type);
  if (u.status & kStatusAttackAura) a = RaisedByPercent(a, gMagicTable[kAttackPercentMagic].attackEffect);
  // Works on the value the aura has already raised: 40 raised by 25 percent is 50, and morale
  // makes it 75.
  if (u.life & LIFE_MORALE) a = a + a / 2;
  return a;
}

int32_t UnitDefenseValue(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  int32_t d = u.dp + UpgradeBonusFor(BONUS_DEFENSE, u.owner, u.type);
  // Uses the unit's whole attack value, its own aura and morale included: 45 adds 4 + 1 = 5.
  if (u.status & kStatusDefenceAura) d = d + UnitAttackValue(unit) / 10 + 1;
  if (u.life & LIFE_DEFENCE_MARK) d = RaisedByPercent(d, gMagicTable[kDefencePercentMagic].defenceEffect);
  return d;
}

int32_t UnitDamageAgainst(uint32_t attacker, uint32_t target) {
  if (UnitAt(attacker).life & LIFE_SUMMONED) return 0;
  const int32_t att = UnitAttackValue(attacker);
  const int32_t def = UnitDefenseValue(target);
  int32_t dmg = att - def;
  if (dmg < 1) {
    // Returns before the division by att.
    if (att == 0) return 0;
    // 2 x def wraps as a 32-bit word; the quotient is taken in 64 bits so that
    // the one quotient a 32-bit division cannot hold (-2^31 / -1) wraps too.
    const int64_t bound = int64_t{2 * def} / att;
    // Attack 10 against defence 15 gives a bound of 30 / 10 = 3, so one draw in three scratches.
    return GameRandom(static_cast<uint32_t>(bound)) == 0 ? 1 : 0;
  }
  const int32_t w = UnitWeaponAgainst(attacker, target);
  const UnitTypeRecord* tt = TypeOf(target);
  // Without a valid weapon or target type the excess stays unscaled.
  if (w >= 0 && w < WEAPON_COUNT && tt != nullptr) {
    const WeaponRecord& weapon = gWeaponTable[w];
    // Each step truncates, so size before class matters: 15 at 50 percent is 7, then at 150
    // percent 10; the other order gives 22, then 11.
    if (tt->size >= 0 && tt->size <= 2) dmg = Scaled(dmg, weapon.advantageDamage[kSizeColumn + tt->size]);
    if (tt->moveType >= 0 && tt->moveType <= 4) dmg = Scaled(dmg, weapon.advantageDamage[tt->moveType]);
  }
  return dmg < 1 ? 1 : dmg;
}

int32_t UnitWeaponAgainst(uint32_t attacker, uint32_t target) {
  const UnitTypeRecord* at = TypeOf(attacker);
  if (at == nullptr) return -1;
  const UnitTypeRecord* tt = TypeOf(target);
  return tt != nullptr && tt->moveType == kMoveClassSky ? at->airWeapon : at->groundWeapon;
}

int32_t UnitAttackDelay(uint32_t unit) {
  const UnitTypeRecord* t = TypeOf(unit);
  if (t == nullptr || t->attackDelay == 0) return 0;
  const int32_t d = t->attackDelay - UnitLevelDelayBonus(unit) - UnitItemAttackDelay(unit);
  // A delay of 30 less 12 for the level and 20 for items would be -2, so the wait is 0.
  return d < 0 ? 0 : d;
}
