/*
 * Starts an upgrade and ticks it until it is done; the order ends at once when the start is
 * refused, and otherwise when the tick call returns true.
 */
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/states/special_states.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_research.h"

// A unit researches the upgrade named by its `target`.
void StateResearchStart(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (UpgradeStart(unit, static_cast<int32_t>(u.target)) != UPGRADE_AVAILABLE) {
    UnitNextQueuedOrder(unit);
    return;
  }
  u.state = STATE_RESEARCH;
  u.workY = 0;
}

void StateResearch(uint32_t unit) {
  if (UpgradeResearchTick(unit)) UnitNextQueuedOrder(unit);
}
