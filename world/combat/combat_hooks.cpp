/*
 * Counts each request before looking for its hook, so the counters also include requests that no
 * hook was there to answer.
 */
#include "world/combat/combat_hooks.h"

CombatHooks gCombatHooks;
CombatHookCalls gCombatHookCalls;

void CombatHookCallsReset() { gCombatHookCalls = {}; }

bool CombatStartWeaponFlash(uint32_t shooter, uint32_t target) {
  ++gCombatHookCalls.startWeaponFlash;
  return gCombatHooks.startWeaponFlash && gCombatHooks.startWeaponFlash(shooter, target);
}

// Without a hook this returns false and leaves *left unwritten, so a caller may rely on *left only
// after true.
bool CombatShieldAbsorb(uint32_t unit, uint32_t effect, int32_t damage, int32_t* left) {
  ++gCombatHookCalls.shieldAbsorb;
  return gCombatHooks.shieldAbsorb && gCombatHooks.shieldAbsorb(unit, effect, damage, left);
}

void CombatShieldRelease(uint32_t effect) {
  ++gCombatHookCalls.shieldRelease;
  if (gCombatHooks.shieldRelease) gCombatHooks.shieldRelease(effect);
}

void CombatAiReportAttack(uint32_t attacker, uint32_t victim) {
  ++gCombatHookCalls.aiReportAttack;
  if (gCombatHooks.aiReportAttack) gCombatHooks.aiReportAttack(attacker, victim);
}
