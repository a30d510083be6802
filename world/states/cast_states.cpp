/*
 * Takes a cast order from its range test to the release of the ability. The start state walks,
 * casts at once or begins a swing; the approach state hands back to it once in range, so its tests
 * run again before the swing; the cast state counts frames and casts on the hit frames. All three
 * read the ability kind from stateParam, and the busy bit set with the swing is cleared on each
 * way out of it.
 */
#include "world/abilities/ability_range_test.h"
#include "world/abilities/cast_ability.h"
#include "world/abilities/magic_start_effect.h"
#include "world/combat/attack_step.h"
#include "world/map/cell_queries.h"
#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/states/special_states.h"
#include "world/targeting/unit_centre.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kAttackAction = 2;  // the swing's animation
// Kinds cast on a corpse whose death animation still runs.
constexpr int32_t kResurrect = 10, kBoneFighter = 28;
constexpr int32_t kLink = 24;         // cast at once, without a swing
constexpr int32_t kMeteor = 9;        // the caster dies at the end of its swing
constexpr int32_t kFallout = 0, kSkyFallout = 16;  // end on their first hit frame

int32_t KindOf(const UnitRecord& u) { return static_cast<int32_t>(u.stateParam); }

void Cast(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  CastAbility(KindOf(u), unit, u.target, u.targetX, u.targetY);
}

// A corpse that may still be raised: dead, its death animation not over.
bool RaisableCorpse(uint32_t target) {
  if (!UnitOffsetValid(target)) return false;
  const UnitRecord& t = UnitAt(target);
  // On a dead unit targetX serves as a flag: 1 means the death animation is over.
  return (t.life & LIFE_DEAD) != 0 && t.targetX != 1;
}

void EndCast(uint32_t unit) {
  UnitAt(unit).status &= ~STATUS_BUSY;
  UnitNextQueuedOrder(unit);
}

}  // namespace

void StateCastStart(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  // This copy lets the approach restore the point of a cast that has no target unit.
  u.orderX = u.targetX;
  u.orderY = u.targetY;
  const int32_t kind = KindOf(u);
  switch (AbilityRangeTest(kind, unit)) {
    case TargetRange::Invalid: UnitNextQueuedOrder(unit); return;
    case TargetRange::OutOfRange:
      u.state = STATE_CAST_APPROACH;
      UnitMoveStart(unit);
      return;
    case TargetRange::InRange: break;
  }
  // Coming after the range test, this also ends the order when the corpse expired during the walk.
  if ((kind == kResurrect || kind == kBoneFighter) && !RaisableCorpse(u.target)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  if (kind == kLink) {
    Cast(unit);
    UnitNextQueuedOrder(unit);
    return;
  }
  if (!MagicStartEffect(kind, unit)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  u.state = STATE_CAST;
  u.status |= STATUS_BUSY;
  u.stateTimer = 0;
  // The kind is bounded before it indexes the table.
  if (kind >= 0 && kind < MAGIC_COUNT && gMagicTable[kind].orderTarget != 0)
    u.direction = DirectionTo(unit, {u.targetX, u.targetY});
}

void StateCast(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (u.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) {
    EndCast(unit);
    return;
  }
  const UnitTypeRecord& t = gUnitTypes[u.type];
  const int32_t kind = KindOf(u);
  // Tested before the timer advances, so the first tick looks at frame 0.
  if (OnHitFrame(t, u.stateTimer)) {
    Cast(unit);
    if (kind == kFallout || kind == kSkyFallout) {
      EndCast(unit);
      return;
    }
  }
  // With a length of 10 the timer goes from 0 to 10 in ten ticks, and the tenth ends the swing.
  u.stateTimer += 1;
  // A swing of length 0 ends after its first frame rather than never.
  if (int64_t{u.stateTimer} < int64_t{t.aniLength[kAttackAction]}) return;
  u.status &= ~STATUS_BUSY;
  if (kind == kMeteor) UnitKill(unit);
  else UnitNextQueuedOrder(unit);
}

void StateCastApproach(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  switch (AbilityRangeTest(KindOf(u), unit)) {
    case TargetRange::InRange:
      u.state = STATE_CAST_START;
      u.stateTimer = 0;
      if (u.target == 0) {
        u.targetX = u.orderX;
        u.targetY = u.orderY;
      }
      return;
    case TargetRange::Invalid: UnitNextQueuedOrder(unit); return;
    case TargetRange::OutOfRange: break;
  }
  // Nonzero means still walking. A walk that ends out of range starts again toward the target's
  // present centre.
  if (UnitMoveStep(unit) != 0) return;
  if (!UnitOffsetValid(u.target)) {
    UnitNextQueuedOrder(unit);
    return;
  }
  const MapPoint centre = UnitCentre(u.target);
  u.targetX = centre.x;
  u.targetY = centre.y;
  UnitMoveStart(unit);
}
