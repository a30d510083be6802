// Questions the movement, placement and state handlers ask about a unit and
// the map around it: the direction of a point, the centre of a unit's
// collision box, whether the box is free at a point, the visible terrain
// point under a click and the build-site check of the command layer.
#pragma once

#include <cstdint>

#include "world/map/map_layers.h"

// Directions: 1 up, 2 up-right, 3 right, 4 down-right, 5 down, 6 down-left,
// 7 left, 8 up-left, clockwise; 0 none.
// The direction from the unit's position to p: the quadrant, with a diagonal
// turned one step toward an axis when the point lies more than twice as far
// along that axis as along the other.
uint32_t DirectionTo(uint32_t unit, MapPoint p);

// A type's collision box relative to a unit's position.
struct CollisionRect {
  int32_t left, top, width, height;
};
CollisionRect TypeCollisionRect(uint32_t type);

// The centre of the unit's collision box, halves rounded down.
MapPoint UnitCollisionCentre(uint32_t unit);

inline constexpr int32_t BOX_FREE = 0;
inline constexpr int32_t BOX_BLOCKED_BY_TERRAIN = 1;
inline constexpr int32_t BOX_BLOCKED_BY_UNIT = 2;
// Whether the unit's collision box may stand with its position at p: the
// terrain of p's cell for its class, then the first other unit in live-list
// order of the same layer (ground or sky) whose box overlaps; that unit goes
// to *blocker (when not null) with BOX_BLOCKED_BY_UNIT.
int32_t UnitBoxPlacementTest(uint32_t unit, MapPoint p, uint32_t* blocker = nullptr);

// The first of p, 15 pixels above it and 15 below it whose cell the local
// player sees and remembers holding a resource object; false when none does.
bool MapFindVisibleKind1Point(MapPoint p, MapPoint* found);

// The command layer's build-site check for `unit` placing a building of
// `type` at p: 0 when it accepts the site, else 1 + its reason (0 the ground,
// 1 a unit in the way).
int32_t BuildSiteBlocked(uint32_t unit, int32_t type, MapPoint p);
