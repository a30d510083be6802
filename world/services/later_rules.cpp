#include "world/services/later_rules.h"

#include "world/targeting/approx_distance.h"
#include "world/units/unit_pool.h"

namespace {

// The stand-in reach of the unset entries: within 32 pixels of the target's
// position.
bool WithinReach(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  const UnitRecord& t = UnitAt(u.target);
  return ApproxDistance(t.x - u.x, t.y - u.y) <= 32;
}

}  // namespace

LaterRules gLaterRules;
LaterRuleCalls gLaterRuleCalls;

void LaterRuleCallsReset() { gLaterRuleCalls = {}; }

void LaterBuildingTick(uint32_t unit) {
  ++gLaterRuleCalls.buildingTick;
  if (gLaterRules.buildingTick) gLaterRules.buildingTick(unit);
}

bool LaterBoxTouchesTarget(uint32_t unit) {
  ++gLaterRuleCalls.boxTouchesTarget;
  if (gLaterRules.boxTouchesTarget) return gLaterRules.boxTouchesTarget(unit);
  return WithinReach(unit);
}

bool LaterInReachOfWorkTarget(uint32_t unit) {
  ++gLaterRuleCalls.inReachOfWorkTarget;
  if (gLaterRules.inReachOfWorkTarget) return gLaterRules.inReachOfWorkTarget(unit);
  return WithinReach(unit);
}
