#include "world/services/later_rules.h"

#include "world/targeting/approx_distance.h"
#include "world/units/unit_pool.h"

LaterRules gLaterRules;
LaterRuleCalls gLaterRuleCalls;

void LaterRuleCallsReset() { gLaterRuleCalls = {}; }

void LaterBuildingTick(uint32_t unit) {
  ++gLaterRuleCalls.buildingTick;
  if (gLaterRules.buildingTick) gLaterRules.buildingTick(unit);
}

void LaterUpdateMoraleAura() {
  ++gLaterRuleCalls.updateMoraleAura;
  if (gLaterRules.updateMoraleAura) gLaterRules.updateMoraleAura();
}

void LaterUnitSupportTick(uint32_t unit) {
  ++gLaterRuleCalls.unitSupportTick;
  if (gLaterRules.unitSupportTick) gLaterRules.unitSupportTick(unit);
}

bool LaterInReachOfWorkTarget(uint32_t unit) {
  ++gLaterRuleCalls.inReachOfWorkTarget;
  if (gLaterRules.inReachOfWorkTarget) return gLaterRules.inReachOfWorkTarget(unit);
  const UnitRecord& u = UnitAt(unit);
  const UnitRecord& t = UnitAt(u.target);
  return ApproxDistance(t.x - u.x, t.y - u.y) <= 32;
}
