// Flight of Sky units: each tick turns the facing one step toward the
// waypoint, speeds up or brakes by whole speed steps, and moves along the
// facing's vector with quarter-pixel accumulators, or, once the unit faces
// the waypoint, along the straight line to it in single-precision floats.
#pragma once

#include <cstdint>

struct FlightVector {
  int32_t x;
  int32_t y;
};

// The vector of facing 1-8 or 1-16 (y grows downward); (0, 0) for any other.
FlightVector MoveVector8(uint32_t facing);
FlightVector MoveVector16(uint32_t facing);

// The distance that speed n needs to stop at step value a: a x n (n + 1) / 2.
int32_t BrakeDistance(int32_t n, int32_t a);
// The largest speed that can still stop within distance d at step value a
// (a below 1 counts as 1).
int32_t SpeedForDistance(int32_t d, int32_t a);

// One tick of flight toward the target point; the facing while the unit
// flies on, 0 when it stopped.
uint32_t UnitFlightStep(uint32_t unit);
// Leaves straight-line mode, clears the accumulators, the float position and
// the turn counter; outside the walking states the walk frame is drawn anew
// so that stopped fliers do not flap in step.
void UnitFlightReset(uint32_t unit);

// |cos| and |sin| of the angle of the line from (fx, fy) to (tx, ty), with y
// growing downward: (0, 1) when the line is vertical.
void FlightLineSteps(float fx, float fy, int32_t tx, int32_t ty, double& sx, double& sy);
