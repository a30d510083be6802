/*
 * Pays the killer for a kill by changing its record in place: experience in one function, hit
 * points in the other. Both look up the two unit types first and give nothing when either type
 * number is out of range.
 */
#include "world/combat/kill_credit.h"

#include "world/rules/unit_levels.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_bonus.h"

namespace {

constexpr int32_t kCreditBuildingClass = 1;
constexpr uint32_t kSelfLevelsUp = 1u << 1;      // self-target flag "Level Upgrade"
constexpr uint32_t kSelfHealable = 1u << 4;      // self-target flag: magic healing works on it
constexpr uint32_t kInnateTakesLife = 1u << 5;   // innate "Take HP when kill"

const UnitTypeRecord* CreditTypeOf(const UnitRecord& u) {
  return u.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? &gUnitTypes[u.type] : nullptr;
}

}  // namespace

void GrantKillExperience(uint32_t killer, uint32_t victim) {
  UnitRecord& k = UnitAt(killer);
  const UnitRecord& v = UnitAt(victim);
  const UnitTypeRecord* kt = CreditTypeOf(k);
  const UnitTypeRecord* vt = CreditTypeOf(v);
  if (kt == nullptr || vt == nullptr || PlayerCountsAllied(v.owner, k.owner) || (v.life & LIFE_SUMMONED) ||
      vt->moveType == kCreditBuildingClass)
    return;
  // Experience is added for killers of every valid type; only those that level up have it turned
  // into levels.
  k.exp += vt->foodUsed;
  if (kt->targetFlags & kSelfLevelsUp) UnitGainExperience(killer);
}

void KillerAbsorbLife(uint32_t killer, uint32_t victim) {
  UnitRecord& k = UnitAt(killer);
  const UnitRecord& v = UnitAt(victim);
  const UnitTypeRecord* kt = CreditTypeOf(k);
  const UnitTypeRecord* vt = CreditTypeOf(v);
  if (kt == nullptr || vt == nullptr || !(kt->abilityFlags & kInnateTakesLife) || !(vt->targetFlags & kSelfHealable))
    return;
  const int32_t most = k.maxHp + UpgradeBonusFor(BONUS_MAX_HP, k.owner, k.type);
  // A killer already above its limit is left there, not cut down to it.
  if (k.hp >= most) return;
  // The quarter rounds down and is capped: a victim maximum of 90 gives 22, so a killer at 70 of
  // 80 ends at 80.
  const int32_t hp = k.hp + static_cast<int32_t>(static_cast<uint32_t>(v.maxHp) / 4u);
  k.hp = hp > most ? most : hp;
}
