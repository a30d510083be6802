/*
 * Adds a sound's number within its magic to that magic's first sound, so first 40 and sound 2
 * queue 42; a negative first sound or an unset hook queues nothing.
 */
#include "world/abilities/magic_sounds.h"

#include "world/services/game_hooks.h"
#include "world/types/weapon_tables.h"

void RequestMagicUnitSound(int32_t magicKind, int32_t sound, uint32_t unit) {
  const int32_t first = gMagicFirstSound[magicKind];
  if (first >= 0 && gWorldGameHooks.requestUnitSound) gWorldGameHooks.requestUnitSound(first + sound, unit);
}

void RequestMagicPointSound(int32_t magicKind, int32_t sound, int32_t x, int32_t y) {
  const int32_t first = gMagicFirstSound[magicKind];
  if (first >= 0 && gWorldGameHooks.requestPointSound) gWorldGameHooks.requestPointSound(first + sound, x, y);
}
