// Casting a magic: the cost, the effect object and its preparation by kind.
// The effect's own update carries the magic out from the next tick on.
#pragma once

#include <cstdint>

#include "world/map/map_layers.h"
#include "world/records/weapon_record.h"

// Magic kind `kind` cast by `caster` on `target` (0 none) at map point
// (x, y). True when cast; *effect receives the new effect of the kinds that
// keep one, else 0. A full effect pool, a kind of 46 or more, a caster who
// cannot pay and a target the magic cannot take refuse before anything is
// paid; kinds 30 and 31, a refused illusion and a refused raise keep the
// costs paid.
bool CastAbility(int32_t kind, uint32_t caster, uint32_t target, int32_t x, int32_t y, uint32_t* effect = nullptr);

// A cast under way: the paid effect (0 once released) and what it was cast
// with; a preparation may change the target and the point.
struct CastRequest {
  uint32_t effect;
  int32_t kind;
  uint32_t caster;
  uint32_t target;
  MapPoint point;
};
// The preparation of each magic kind: true when the cast succeeds.
using AbilityPreparation = bool (*)(CastRequest& cast);
extern const AbilityPreparation AbilityKindTable[MAGIC_COUNT];
