/*
 * Forwards casts and casting flashes to the installed function pointers; the counter goes up
 * before the null test, so a call to an unset entry is counted too.
 */
#include "world/services/later_rules.h"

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
