// Whether a walking unit has come where its state wants it.
#pragma once

#include <cstdint>

// Within 32 pixels of the target unit (a main building: the worker's reach
// test, work_target.h), or, without a target (or with a value that names no unit),
// of the target point.
bool UnitNearTarget(uint32_t unit);
// Not while dormant; else within 32 pixels of the target point on both axes.
bool UnitAtOrderPoint(uint32_t unit);
// Less than 32 pixels from the order point.
bool UnitNearSecondPoint(uint32_t unit);
// Never while dormant: the target point lies less than 32 pixels away, or
// at most half the unit's sight range away (ApproxDistance).
bool UnitNearTargetPoint(uint32_t unit);
bool UnitWithinHalfSight(uint32_t unit);
// Whether the unit's collision box, grown once more by its own offsets (its
// left and top edges moved out by them again, its right and bottom edges as
// far the other way), overlaps its target's collision box; edges that only
// meet do not count. False without a live target record.
bool UnitBoxTouchesTarget(uint32_t unit);
