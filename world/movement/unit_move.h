// Walking: a state puts the destination into targetX/targetY, calls
// UnitMoveStart once and then UnitMoveStep every tick until it answers 0.
// Ground units walk by their type's walk table toward a waypoint the path
// search chooses, and steer around blocked cells by fixed alternatives; Sky
// units fly (flight.h).
#pragma once

#include <cstdint>

#include "world/movement/separation.h"

// Clamps the destination into the map, plans and turns toward the first
// waypoint: the new direction, or 0 when the unit already stands on it.
uint32_t UnitMoveStart(uint32_t unit);
// One walk frame: the direction while walking, 0 when arrived (within 31
// pixels of the destination) or blocked.
uint32_t UnitMoveStep(uint32_t unit);
// Asks the path search for the next waypoint; a goal the search replaced
// becomes the destination (the centre of the new goal cell).
void UnitPathRequest(uint32_t unit);
// Puts the unit on (x, y), its cell origin following.
void UnitPlaceAt(uint32_t unit, int32_t x, int32_t y);
// The walk frame + 1, back to 0 at the type's walk cycle length; a frame at
// or past the cycle (at most 64 frames) starts it again.
void UnitAdvanceWalkFrame(uint32_t unit);
// This tick's step of the walk table for direction d, each moving component
// lengthened by the unit's speed bonus.
StepVector UnitStepDelta(uint32_t unit, uint32_t d);
