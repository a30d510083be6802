/*
 * Chooses a spell for a computer player's unit by walking a fixed priority list and settling on
 * the first kind AbilityCanUse accepts. That kind either becomes an order through UnitOrderCast or
 * ends the search with false. WoundedAlly and RaisableCorpse supply targets other than the unit's
 * own, each taking the first match in its list rather than the nearest.
 */
#include "world/abilities/ai_combat_ability.h"

#include "world/abilities/ability_checks.h"
#include "world/abilities/magic_names.h"
#include "world/orders/order_requests.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

// The sequence is the priority: a usable kind hides all those after it.
constexpr int32_t kOrder[] = {MAGIC_THUNDERBOLT, MAGIC_SHIELD, MAGIC_DROP_STONE, MAGIC_METEO,
                              MAGIC_RESURRECT,   MAGIC_STONE_CURSE, MAGIC_RISE_DEATH, MAGIC_FALLOUT};

constexpr int32_t kComputerPlayer = 1;
constexpr uint32_t kCombatKinds = 0xFFFF;
constexpr uint32_t kAcceptsHealing = 1u << 4;    // type's target flags
constexpr uint32_t kAcceptsResurrect = 1u << 6;
constexpr int32_t kCorpsePlayedOut = 1;

bool IsUnitType(uint32_t type) { return type < static_cast<uint32_t>(FIRST_BUILDING_TYPE); }

int32_t Distance(const UnitRecord& a, const UnitRecord& b) { return ApproxDistance(b.x - a.x, b.y - a.y); }

// The first wounded ally of the caster's side in sight that is neither
// summoned, out of the world nor shielded, in live-list order.
uint32_t WoundedAlly(const UnitRecord& a, int32_t range) {
  constexpr uint32_t barred = LIFE_SUMMONED | LIFE_OUT_OF_WORLD | LIFE_SHIELDED;
  // Offset 0 ends the list, which lets 0 also mean that nobody was found.
  for (uint32_t w = gMapHeaderBlock.unitLive; w != 0; w = UnitAt(w).next) {
    const UnitRecord& r = UnitAt(w);
    if (IsUnitType(r.type) && r.hp < r.maxHp && PlayerCountsAllied(a.owner, r.owner) && !(r.life & barred) &&
        Distance(a, r) <= range)
      return w;
  }
  return 0;
}

// The first fresh corpse of a player's unit in sight whose type may be
// raised, in dying-list order.
uint32_t RaisableCorpse(const UnitRecord& a, int32_t range) {
  for (uint32_t w = gMapHeaderBlock.unitDying; w != 0; w = UnitAt(w).next) {
    const UnitRecord& r = UnitAt(w);
    // The type test comes before the table read, so a building's corpse is passed over without its
    // flags being looked up.
    if (r.owner < static_cast<uint32_t>(PLAYER_COUNT) && IsUnitType(r.type) &&
        (gUnitTypes[r.type].targetFlags & kAcceptsResurrect) && r.targetX != kCorpsePlayedOut && Distance(a, r) <= range)
      return w;
  }
  return 0;
}

}  // namespace

bool AiCombatAbility(uint32_t attacker, int32_t qx, int32_t qy) {
  const UnitRecord& a = UnitAt(attacker);
  // The owner is bounded before it indexes the slot types.
  if (a.owner >= static_cast<uint32_t>(PLAYER_SETUP_SLOTS) || gPlayerSlots.types[a.owner] != kComputerPlayer) return false;
  // The mask covers learned kinds 0 to 15 only, so a unit that has such a kind just from an item
  // is turned away before AbilityCanUse can find the item.
  if ((a.orderFlags & ORDER_FLAG_BUILDING_ATTACK) || (a.magics & kCombatKinds) == 0) return false;
  const uint32_t t = a.target;
  if (!UnitOffsetValid(t) || a.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return false;
  const UnitRecord& target = UnitAt(t);
  const int32_t range = gUnitTypes[a.type].sight;
  // Only unusable kinds are skipped. If the shield (2) is the first usable kind and no ally needs
  // it, the function returns false without trying the falling stone (6), and the swing goes ahead.
  for (const int32_t kind : kOrder) {
    if (!AbilityCanUse(attacker, kind)) continue;
    const uint32_t k = static_cast<uint32_t>(kind);
    switch (kind) {
      case MAGIC_THUNDERBOLT:
      case MAGIC_DROP_STONE:
        UnitOrderCast(attacker, k, t, target.x, target.y, false);
        return true;
      case MAGIC_SHIELD: {
        const uint32_t w = WoundedAlly(a, range);
        if (w == 0) return false;
        UnitOrderCast(attacker, k, w, a.x, a.y, false);
        return true;
      }
      case MAGIC_RESURRECT: {
        const uint32_t w = RaisableCorpse(a, range);
        if (w == 0) return false;
        UnitOrderCast(attacker, k, w, UnitAt(w).x, UnitAt(w).y, false);
        return true;
      }
      case MAGIC_STONE_CURSE:
        if (!IsUnitType(a.type)) return false;
        UnitOrderCast(attacker, k, t, target.x, target.y, false);
        return true;
      case MAGIC_RISE_DEATH:
        // Asks for full hit points: a caster at 79 of 80 swings instead. The spell goes to the
        // attack's measured point, not the target's position.
        if (a.hp < a.maxHp) return false;
        UnitOrderCast(attacker, k, t, qx, qy, false);
        return true;
      case MAGIC_FALLOUT:
        // The target's type is bounded before it indexes the type table; a target whose type lacks
        // the flag ends the search.
        if (target.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT) || !(gUnitTypes[target.type].targetFlags & kAcceptsHealing))
          return false;
        UnitOrderCast(attacker, k, t, target.x, target.y, false);
        return true;
      // The meteor still holds its place in the list, so a unit whose first usable kind it is
      // stops here and never reaches the later ones.
      default:  // the meteor rain is never cast by itself
        return false;
    }
  }
  // Reached only when none of the listed kinds can be used.
  return false;
}
