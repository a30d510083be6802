// What combat needs of the weapon shots, the magic effects and the computer
// players, which plug themselves in at start-up. Every entry is called only
// when set; until then each call does what its comment names, and every call
// is counted so that tests and the world runner see what combat asked for.
#pragma once

#include <cstdint>
#include "platform/records/table_entries.h"

struct CombatHooks {
  // Shows the start flash of the weapon the shooter uses on the target; the
  // answer is not looked at (unset: no flash).
  bool (*startWeaponFlash)(uint32_t shooter, uint32_t target) = nullptr;
  // Fires the weapon chosen by the target's class (unset: a close-combat
  // weapon strikes through DamageUnit, a missile weapon launches nothing).
  bool (*fireWeapon)(uint32_t shooter, uint32_t target, int32_t groundWeapon, int32_t airWeapon) = nullptr;
  // Spends `damage` of the shield effect `effect` of `unit` and stores what
  // is left of it in *left; false when the effect is no active shield of that
  // unit (nothing changed). Unset: no unit has a shield.
  bool (*shieldAbsorb)(uint32_t unit, uint32_t effect, int32_t damage, int32_t* left) = nullptr;
  // Releases a spent shield effect.
  void (*shieldRelease)(uint32_t effect) = nullptr;
  // Tells a computer player that one of its units was attacked.
  void (*aiReportAttack)(uint32_t attacker, uint32_t victim) = nullptr;
};
TABLE_ENTRIES(CombatHooks, startWeaponFlash, fireWeapon, shieldAbsorb, shieldRelease, aiReportAttack)
extern CombatHooks gCombatHooks;

// How often each entry was called since the last reset.
struct CombatHookCalls {
  uint64_t startWeaponFlash = 0;
  uint64_t fireWeapon = 0;
  uint64_t shieldAbsorb = 0;
  uint64_t shieldRelease = 0;
  uint64_t aiReportAttack = 0;
};
extern CombatHookCalls gCombatHookCalls;
void CombatHookCallsReset();

bool CombatStartWeaponFlash(uint32_t shooter, uint32_t target);
bool CombatShieldAbsorb(uint32_t unit, uint32_t effect, int32_t damage, int32_t* left);
void CombatShieldRelease(uint32_t effect);
void CombatAiReportAttack(uint32_t attacker, uint32_t victim);
// CombatFireWeapon lives with the attack step (its fallback strikes).
