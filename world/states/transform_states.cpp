#include "world/orders/order_requests.h"
#include "world/states/special_states.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_placement.h"

namespace {

constexpr uint32_t kChangeTicks = 16;
constexpr uint32_t kArmouredType = 40;      // gains defence while transformed
constexpr int32_t kArmourBonus = 30;
constexpr uint32_t kFlyingBackType = 37;    // lands on a free point when it changes back
// What a transformed unit can do: guard, move, hold position, change back.
constexpr uint32_t kTransformedAbilities = 0x8002011;

// Counts the change's 16 ticks; once they have passed, true with the type
// the unit changes into in *into. A type that names none ends the order.
bool ChangeDue(uint32_t unit, uint32_t* into) {
  UnitRecord& u = UnitAt(unit);
  if (++u.stateTimer < kChangeTicks) return false;
  *into = u.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? gUnitTypes[u.type].disguiseUnit
                                                          : static_cast<uint32_t>(UNIT_TYPE_COUNT);
  if (*into < static_cast<uint32_t>(UNIT_TYPE_COUNT)) return true;
  UnitNextQueuedOrder(unit);
  return false;
}

// Requests given during the change are lost.
void DropRequests(UnitRecord& u) {
  u.pending.code = 0;
  u.queueCount = 0;
  u.airSpeed = 0;
}

}  // namespace

void StateTransform(uint32_t unit) {
  uint32_t into;
  if (!ChangeDue(unit, &into)) return;
  UnitRecord& u = UnitAt(unit);
  u.life |= LIFE_TRANSFORMED;
  if (u.type == kArmouredType) u.dp += kArmourBonus;
  u.type = into;
  u.stateSave = u.abilities;
  u.abilities = kTransformedAbilities;
  DropRequests(u);
  UnitNextQueuedOrder(unit);
}

void StateTransformBack(uint32_t unit) {
  uint32_t into;
  if (!ChangeDue(unit, &into)) return;
  UnitRecord& u = UnitAt(unit);
  u.life &= ~LIFE_TRANSFORMED;
  u.type = into;
  if (u.type == kArmouredType) u.dp -= kArmourBonus;
  u.abilities = u.stateSave;
  DropRequests(u);
  MapPoint at;
  if (u.type == kFlyingBackType && FindFreeAirPoint(unit, u.x, u.y, at)) {
    u.x = u.cellX = at.x;
    u.y = u.cellY = at.y;
  }
  UnitNextQueuedOrder(unit);
}
