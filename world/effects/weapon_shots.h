// Weapon shots: the start flash at the shooter, the firing by weapon kind
// (close combat at once, missiles, the beam, effects placed at the target or
// the shooter), and the per-tick step of shot effects (kind = weapon 0-60)
// through their start, flight and hit phases. All damage goes through the
// combat rules.
#pragma once

#include <cstdint>

#include "world/records/weapon_record.h"

// The shooter type's air weapon against a target of movement class 3 (Sky),
// its ground weapon otherwise.
int32_t ChooseWeapon(int32_t groundWeapon, int32_t airWeapon, uint32_t target);

// The weapon's start flash at the shooter (at its muzzle when the weapon asks
// for it). Success without a flash when the weapon has no start frames;
// failure when the pool is full.
bool StartWeaponFlash(uint32_t shooter, uint32_t target);
// Fires the weapon chosen for the target among the two; failure when the
// effect it needs cannot be made, or as the close-combat damage reports.
bool FireWeapon(uint32_t shooter, uint32_t target, int32_t groundWeapon, int32_t airWeapon);
// The same, giving the effect the firing made (0 for close combat).
bool FireWeaponEffect(uint32_t shooter, uint32_t target, int32_t groundWeapon, int32_t airWeapon, uint32_t& effect);
// The weapon's launch sound placed at the unit, when it has one.
void PlayWeaponLaunchSound(int32_t weapon, uint32_t unit);
// A missile effect of the weapon from the shooter toward the target; its
// offset in `effect`. False when the pool is full.
bool LaunchWeaponMissile(int32_t weapon, uint32_t shooter, uint32_t target, uint32_t& effect);
// The per-tick step of a shot.
void UpdateWeaponEffect(uint32_t effect);
// The next unit a bouncing shot goes for, or 0.
uint32_t FindBounceTarget(uint32_t effect);
