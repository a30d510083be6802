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
