// Units that stand on each other: walking ground units and Sky units are
// pushed one pixel a tick away from the first unit they overlap, and an idle
// ground unit that overlaps another steps aside.
#pragma once

#include <cstdint>

// Units not in an idle state, of classes other than Building and Sky: one
// pixel straight away from the first overlapping unit of the ground list
// (in a random direction when both stand on one point), onto a cell the
// unit's class may enter; the cell origin is left as it was.
void GroundSeparate(uint32_t unit);
// Sky units: the same against other Sky units, limited only by the map.
void AirSeparate(uint32_t unit);
// A ground unit standing on another unit that is not stepping aside enters
// the step-aside state with that unit as its target; true when it did.
bool OverlapToStepAside(uint32_t unit);

// The unit step of direction 1-8 ((0, 0) for any other) and the opposite
// direction.
struct StepVector {
  int32_t x;
  int32_t y;
};
StepVector DirectionStep(uint32_t direction);
inline uint32_t OppositeDirection(uint32_t d) { return (d + 3) % 8 + 1; }
