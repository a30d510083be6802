#include "world/orders/order_requests.h"
#include "world/random/game_random.h"
#include "world/state/map_properties_block.h"
#include "world/states/special_states.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_placement.h"

namespace {

constexpr uint32_t kSpinTicks = 15;

}  // namespace

// The portal spins the unit one facing clockwise a tick (its `target` counts
// the ticks), then puts it down near a random point of the map.
void StatePortal(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (u.direction != 0) u.direction = u.direction % 8 + 1;
  if (++u.target < kSpinTicks) return;
  ClearBuildingFootprint(unit);
  const int32_t y = static_cast<int32_t>(GameRandom(static_cast<uint32_t>(gMapProperties.height)) * 32);
  const int32_t x = static_cast<int32_t>(GameRandom(static_cast<uint32_t>(gMapProperties.width)) * 32);
  MapPoint at;
  if (FindFreeAirPoint(unit, x, y, at)) {
    u.x = u.cellX = at.x;
    u.y = u.cellY = at.y;
  }
  u.target = 0;
  u.life &= ~LIFE_EFFECT_27;
  u.status &= ~(STATUS_BUSY | STATUS_CANNOT_MOVE);
  UnitGoIdle(unit);
  MarkBuildingFootprint(unit);
}
