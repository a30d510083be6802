#include "world/services/later_rules.h"

#include "world/targeting/approx_distance.h"
#include "world/units/unit_pool.h"

LaterRules gLaterRules;
LaterRuleCalls gLaterRuleCalls;

void LaterRuleCallsReset() { gLaterRuleCalls = {}; }

bool LaterCastAbility(uint32_t unit, int32_t kind, uint32_t target, int32_t x, int32_t y) {
  ++gLaterRuleCalls.castAbility;
  return gLaterRules.castAbility && gLaterRules.castAbility(unit, kind, target, x, y);
}

bool LaterMagicStartEffect(int32_t kind, uint32_t unit) {
  ++gLaterRuleCalls.magicStartEffect;
  return gLaterRules.magicStartEffect && gLaterRules.magicStartEffect(kind, unit);
}

bool LaterBoxTouchesTarget(uint32_t unit) {
  ++gLaterRuleCalls.boxTouchesTarget;
  if (gLaterRules.boxTouchesTarget) return gLaterRules.boxTouchesTarget(unit);
  // The stand-in reach: within 32 pixels of the target's position.
  const UnitRecord& u = UnitAt(unit);
  const UnitRecord& t = UnitAt(u.target);
  return ApproxDistance(t.x - u.x, t.y - u.y) <= 32;
}
