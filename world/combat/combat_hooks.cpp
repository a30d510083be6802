#include "world/combat/combat_hooks.h"

CombatHooks gCombatHooks;
CombatHookCalls gCombatHookCalls;

void CombatHookCallsReset() { gCombatHookCalls = {}; }

bool CombatStartWeaponFlash(uint32_t shooter, uint32_t target) {
  ++gCombatHookCalls.startWeaponFlash;
  return gCombatHooks.startWeaponFlash && gCombatHooks.startWeaponFlash(shooter, target);
}

bool CombatShieldAbsorb(uint32_t unit, uint32_t effect, int32_t damage, int32_t* left) {
  ++gCombatHookCalls.shieldAbsorb;
  return gCombatHooks.shieldAbsorb && gCombatHooks.shieldAbsorb(unit, effect, damage, left);
}

void CombatShieldRelease(uint32_t effect) {
  ++gCombatHookCalls.shieldRelease;
  if (gCombatHooks.shieldRelease) gCombatHooks.shieldRelease(effect);
}

bool CombatMagicStartEffect(int32_t kind, uint32_t unit) {
  ++gCombatHookCalls.magicStartEffect;
  return gCombatHooks.magicStartEffect && gCombatHooks.magicStartEffect(kind, unit);
}

bool CombatAiCombatAbility(uint32_t unit, int32_t x, int32_t y) {
  ++gCombatHookCalls.aiCombatAbility;
  return gCombatHooks.aiCombatAbility && gCombatHooks.aiCombatAbility(unit, x, y);
}

void CombatAiReportAttack(uint32_t attacker, uint32_t victim) {
  ++gCombatHookCalls.aiReportAttack;
  if (gCombatHooks.aiReportAttack) gCombatHooks.aiReportAttack(attacker, victim);
}
