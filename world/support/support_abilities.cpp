/*
 * Lets units whose type has an innate support ability use it without an order, either passing mana
 * to several allies or healing a single one. UnitSupportTick picks the ability by the type's
 * flags. Both searches walk the live list for allies in the world and within the unit's search
 * range, so ActsThisTick spreads that work over 16 ticks by pool slot. What a cast does to its
 * target is left to CastAbility.
 */
#include "world/support/support_abilities.h"

#include "world/abilities/cast_ability.h"
#include "world/abilities/magic_start_effect.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"
#include "world/targeting/target_rules.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_bonus.h"

namespace {

constexpr uint32_t kSpread = 16;               // a unit acts on one tick in 16
constexpr uint32_t kUnservedType = 23;         // never given mana
constexpr uint32_t kIdleBits = LIFE_SUMMONED | LIFE_EFFECT_5 | LIFE_OUT_OF_WORLD;

const UnitTypeRecord* TypeOf(uint32_t type) {
  return type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? &gUnitTypes[type] : nullptr;
}

// Slot 35 gives 35 % 16 = 3, so that unit acts on ticks 3, 19, 35 and so on.
bool ActsThisTick(uint32_t unit) { return UnitSlot(unit) % kSpread == gMapHeaderBlock.tick % kSpread; }

bool InReach(const UnitRecord& s, int32_t range, const UnitRecord& w) {
  return ApproxDistance(w.x - s.x, w.y - s.y) <= range;
}

// Passes mana to up to `mp` allies in live-list order (the caster among
// them), then casts once on itself when it served anyone.
void SupportMana(uint32_t unit) {
  const UnitRecord& s = UnitAt(unit);
  if (s.mp == 0 || !ActsThisTick(unit)) return;
  const int32_t range = UnitSearchRange(unit);
  // Fixed before the first cast, so mana spent on the way does not change the count: with 3 mana,
  // the first three allies that qualify are served.
  int32_t n = s.mp;
  bool served = false;
  for (uint32_t w = gMapHeaderBlock.unitLive; w != 0;) {
    const UnitRecord& r = UnitAt(w);
    // Read before the cast, so the walk can go on even if the cast changes the list.
    const uint32_t next = r.next;
    const uint32_t most = static_cast<uint32_t>(r.maxMp + UpgradeBonusFor(BONUS_MAX_MP, r.owner, r.type));
    if (!(r.life & LIFE_OUT_OF_WORLD) && PlayerCountsAllied(s.owner, r.owner) &&
        static_cast<uint32_t>(r.mp) < most && r.type != kUnservedType && InReach(s, range, r)) {
      CastAbility(MAGIC_MANA_SUPPORT, unit, w, r.x, r.y);
      served = true;
      if (--n == 0) break;
    }
    w = next;
  }
  if (served) CastAbility(MAGIC_MANA_SUPPORT, unit, unit, s.x, s.y);
}

// Heals the wounded ally in reach whose type has the lowest counter-attack
// priority; the first met in live-list order among equals.
void Cure(uint32_t unit) {
  const UnitRecord& s = UnitAt(unit);
  const uint32_t cost = static_cast<uint32_t>(gMagicTable[MAGIC_HEALING].mpCost);
  // Mana must exceed the cost: at a cost of 10, a unit with 10 does not heal and one with 11 does.
  if ((s.life & LIFE_OUT_OF_WORLD) || static_cast<uint32_t>(s.mp) <= cost || !ActsThisTick(unit)) return;
  const int32_t range = UnitSearchRange(unit);
  uint32_t best = 0;
  int32_t bestPriority = 0;
  for (uint32_t w = gMapHeaderBlock.unitLive; w != 0; w = UnitAt(w).next) {
    const UnitRecord& r = UnitAt(w);
    const UnitTypeRecord* t = TypeOf(r.type);
    // The healer leaves itself out, unlike SupportMana. Full health includes the owner's upgrade
    // bonus.
    if (w == unit || t == nullptr || (r.life & LIFE_OUT_OF_WORLD) || !PlayerCountsAllied(s.owner, r.owner) ||
        !(t->targetFlags & TARGET_MAY_BE_HEALED) || r.hp >= r.maxHp + UpgradeBonusFor(BONUS_MAX_HP, r.owner, r.type) ||
        !InReach(s, range, r))
      continue;
    // The strict comparison keeps the earlier unit on a tie: priorities 5, 3, 3 choose the second.
    if (best == 0 || t->counterPriority < bestPriority) {
      best = w;
      bestPriority = t->counterPriority;
    }
  }
  if (best == 0) return;
  const UnitRecord& w = UnitAt(best);
  CastAbility(MAGIC_HEALING, unit, best, w.x, w.y);
  MagicStartEffect(MAGIC_HEALING, unit);
}

}  // namespace

void UnitSupportTick(uint32_t unit) {
  const UnitRecord& s = UnitAt(unit);
  const UnitTypeRecord* t = TypeOf(s.type);
  if (t == nullptr || (s.life & kIdleBits)) return;
  // A type with both abilities gives mana and does not heal, even on ticks when SupportMana does
  // nothing.
  if (t->abilityFlags & INNATE_SUPPORT_MANA) SupportMana(unit);
  else if (t->abilityFlags & INNATE_CURE) Cure(unit);
}
