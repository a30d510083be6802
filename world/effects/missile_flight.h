// Straight-line flight of shots and flying magic effects: set-up from the
// shooter's launch point toward the target's centre, 2-pixel steps by an
// integer line-stepping rule, re-aiming of homing shots, arrival, and the
// strikes of piercing shots on every unit they pass. Compares the original
// made unsigned stay unsigned: they decide where shots land on every machine.
#pragma once

#include <cstdint>

#include "world/map/map_layers.h"
#include "world/targeting/unit_centre.h"  // UnitLaunchPoint

// Weapon move flags (bit 0, acceleration, is not used by shots).
inline constexpr uint32_t MISSILE_HOMING = 0x2;
inline constexpr uint32_t MISSILE_PIERCING = 0x4;

// Lost: a magic flight that stopped closing on its aim point without meeting
// its target's box; it strikes nothing and its record is to be released.
enum class FlightResult { Moving, Arrived, Lost };

// Where shots deal their damage: the combat rule DamageUnit, which tests
// replace with a recorder of the strikes.
using ShotDamageRule = bool (*)(uint32_t attacker, uint32_t target, int32_t amount, int32_t radius, MapPoint point,
                                uint32_t classMask, int32_t friendlyFire);
extern ShotDamageRule gShotDamage;

struct SignStep {
  int32_t facing;  // 1-8
  int32_t stepX, stepY;
};

// The shooter's launch point (position plus its type's launch offset for its
// facing) and the target's centre.
void MissileAimPoints(uint32_t shooter, uint32_t target, MapPoint& launch, MapPoint& aim);
// The facing from start to aim and the 2-pixel step by the signs of
// aim - start (straight up when they are the same point).
SignStep MissileHeading(MapPoint start, MapPoint aim);
// Sets up the flight of a shot (or flying magic) whose kind the caller has
// set.
bool MissileSetup(uint32_t effect, uint32_t shooter, uint32_t target, uint32_t moveFlags);
// One 2-pixel step; on arrival the effect is in its hit phase at the
// position before the step.
FlightResult MissileStep(uint32_t effect, uint32_t moveFlags);
// A homing shot turns toward the target's centre when its facing changes.
void MissileReaim(uint32_t effect);
// Strikes every unit under a piercing shot that it may hit and has not
// struck yet.
void MissilePierce(uint32_t effect);
bool MissileAlreadyHit(uint32_t effect, uint32_t unit);

// The flight of a magic effect from a given point toward the target's centre.
void MagicFlightSetup(uint32_t effect, uint32_t caster, uint32_t target, MapPoint start);
// One step; arrives when the position lies in the target's box, and is lost
// once a step no longer brings it closer to its aim point.
FlightResult MagicFlightStep(uint32_t effect);

// Whether `owner` counts `other` as allied (owners past the masks have no allies).
bool OwnersAllied(uint32_t owner, uint32_t other);
// The unit's selection box contains the point, edges included.
bool UnitBoxContains(uint32_t unit, int32_t x, int32_t y);
