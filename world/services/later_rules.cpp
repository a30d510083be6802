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

void LaterUpdateDeadList() {
  ++gLaterRuleCalls.updateDeadList;
  if (gLaterRules.updateDeadList) gLaterRules.updateDeadList();
}

void LaterUpdateMoraleAura() {
  ++gLaterRuleCalls.updateMoraleAura;
  if (gLaterRules.updateMoraleAura) gLaterRules.updateMoraleAura();
}

void LaterUnitSupportTick(uint32_t unit) {
  ++gLaterRuleCalls.unitSupportTick;
  if (gLaterRules.unitSupportTick) gLaterRules.unitSupportTick(unit);
}

void LaterAttackState(uint32_t unit) {
  ++gLaterRuleCalls.attackState;
  if (gLaterRules.attackState) gLaterRules.attackState(unit);
}

bool LaterCastAbility(uint32_t unit, int32_t kind, uint32_t target, int32_t x, int32_t y) {
  ++gLaterRuleCalls.castAbility;
  return gLaterRules.castAbility && gLaterRules.castAbility(unit, kind, target, x, y);
}

bool LaterInReachOfWorkTarget(uint32_t unit) {
  ++gLaterRuleCalls.inReachOfWorkTarget;
  if (gLaterRules.inReachOfWorkTarget) return gLaterRules.inReachOfWorkTarget(unit);
  const UnitRecord& u = UnitAt(unit);
  const UnitRecord& t = UnitAt(u.target);
  return ApproxDistance(t.x - u.x, t.y - u.y) <= 32;
}
