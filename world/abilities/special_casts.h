// The casts that do more than place one effect: the meteor rain, the rising
// dead, the illusion and the raising of fresh corpses.
#pragma once

#include <cstdint>

#include "world/map/map_layers.h"

// Pays the meteor rain's costs and scatters its meteors around the point,
// each with a random fall delay; a meteor drawn off the map is lost. False,
// unpaid, when the magic makes no meteors; false, paid, when the effect pool
// runs out (the meteors made so far stay).
bool CastMeteorRain(uint32_t caster, MapPoint point);
// Pays the costs and creates skeletons (types 59 and 60 by the generator) at
// the point for the caster's owner, each with its rising effect, until
// creation fails. Makes nothing and pays nothing when the magic makes none.
bool CastRiseDeath(uint32_t caster, MapPoint point);
// A copy of the target for the caster's owner: summoned, living the magic's
// life, with the caster's hit points and defence, no attack and only the
// guard, move, attack and patrol abilities. False (the effect released) when
// no copy can be created.
bool CastIllusion(uint32_t effect, uint32_t caster, uint32_t target);
// Raises a corpse whose death still plays for the caster's side (kind 10
// restores a share of its hit points and mana, 25 gives it fixed hit points,
// 28 makes it a Bone Fighter). False (the effect released) for any other
// target.
bool CastRaiseDead(uint32_t effect, int32_t kind, uint32_t caster, uint32_t target);
