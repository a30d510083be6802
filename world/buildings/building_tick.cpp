/*
 * Drives a live building through one world update, repeating the whole pass while a state handler
 * reports a finished product. The order of the checks matters: an adopted request comes first,
 * then the busy period, which holds back everything after it, then the kill request, which still
 * works on a building that is held or under construction. Only a building past all of these runs
 * its state.
 */
#include "world/buildings/building_tick.h"

#include "world/buildings/building_states.h"
#include "world/orders/order_adoption.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/tick/unit_tick.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/update/unit_placement.h"

namespace {

constexpr uint32_t kBusyPeriod = 31;
constexpr uint32_t kFlashCount = 0x7F;
constexpr int32_t kAnimationLast = 21;
constexpr uint32_t kRegenerationTicks = 63;  // every 64th tick
constexpr uint32_t kManaBuilding = 125;       // loses magic points until it dies

// The builder of a building under construction stays its builder while it
// lives and, for the remote worker, still works on it from afar.
bool StillBuilding(uint32_t builder) {
  if (!UnitOffsetValid(builder)) return false;
  const UnitRecord& w = UnitAt(builder);
  if (w.life & LIFE_DEAD) return false;
  return w.type != REMOTE_WORKER_TYPE || (w.state & STATE_CODE_MASK) == STATE_REMOTE_BUILD;
}

void BuildingDeath(uint32_t building) {
  UnitRecord& b = UnitAt(building);
  b.life |= LIFE_DEAD;
  b.state &= ~STATE_HOLD_RUNS;
  b.stateTimer = 0;
  b.flashTimer = 0;
  if (gWorldGameHooks.selectionRemove) gWorldGameHooks.selectionRemove(building);
  ClearBuildingFootprint(building);
  if (gWorldGameHooks.playUnitSoundSlot4) gWorldGameHooks.playUnitSoundSlot4(building);
  if (b.bag[0] != 1) {
    CountLoss(building);
    // Reads the state code, target and queue, so death must leave them in place until here; only
    // the hold bit was cleared above.
    CancelProduction(building);
  } else if (b.carry != 0 && b.owner < static_cast<uint32_t>(PLAYER_COUNT)) {
    // Cancelled by its owner: three quarters of cost A come back.
    const int32_t cost = gUnitTypes[b.type].berryCost;
    // The quarter is rounded down in the owner's favour: 250 - 62 = 188.
    gPlayerSlots.resourceA[b.owner] += static_cast<uint32_t>(cost - cost / 4);
  }
}

// One pass of the tick; true when a finished product asks for another.
bool BuildingTickOnce(uint32_t building) {
  UnitAdoptRequest(building);
  UnitRecord& b = UnitAt(building);
  // Started with workX at 0, this pause lasts 31 ticks, and even a kill request waits until it is
  // over.
  if (b.stateParam == 1) {
    if (static_cast<uint32_t>(++b.workX) >= kBusyPeriod) {
      b.stateParam = 0;
      b.workX = 0;
    }
    return false;
  }
  // Only the low seven bits count; the test keeps the countdown from borrowing out of the higher
  // ones.
  if ((b.flashTimer & kFlashCount) != 0) b.flashTimer -= 1;
  b.bag[3] = b.bag[3] >= kAnimationLast ? 0 : b.bag[3] + 1;
  if (b.state & STATE_KILL_REQUEST) {
    BuildingDeath(building);
    return false;
  }
  if ((gMapHeaderBlock.tick & kRegenerationTicks) == 0) {
    if (static_cast<uint32_t>(b.hp) < static_cast<uint32_t>(b.maxHp) && gUnitTypes[b.type].selfHeal != 0) b.hp += 1;
    if (b.type == kManaBuilding && --b.mp <= 0) {
      UnitKill(building);
      return false;
    }
  }
  if (b.state & STATE_HOLD_RUNS) return false;
  if (b.bag[0] == 1) {
    if (!StillBuilding(b.target)) b.target = 0;
    return false;
  }
  if (b.busyTicks != 0) {
    UnitAdvanceIdleFrame(building);
    if (--b.busyTicks == 0) b.status &= ~STATUS_BUSY;
  }
  return BuildingStateHandler(b.state & STATE_CODE_MASK, building);
}

}  // namespace

void BuildingTick(uint32_t building) {
  // The type indexes the unit type table throughout the tick, so a record with a number beyond it
  // is not run at all.
  if (UnitAt(building).type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return;
  while (BuildingTickOnce(building)) {
  }
}
