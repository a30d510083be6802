/*
 * Answers facing and nearness questions between units. Facings run from centre to centre, while
 * the load and order tests compare raw positions.
 */
#include "world/targeting/unit_facing.h"

#include "world/services/direction_tables.h"
#include "world/targeting/approx_distance.h"
#include "world/targeting/unit_centre.h"
#include "world/units/unit_pool.h"

int32_t FaceTarget(uint32_t unit, uint32_t other) { return FacingBetweenPoints(UnitCentre(unit), UnitCentre(other)); }

int32_t FacingBetweenPoints(MapPoint from, MapPoint to) { return VectorToFacing(from.x, from.y, to.x, to.y); }

bool WithinLoadDistance(uint32_t unit, uint32_t other) {
  const UnitRecord &a = UnitAt(unit), &b = UnitAt(other);
  // The limit is inclusive: 32 across passes, but 32 across and 4 down measures 33 and fails.
  return ApproxDistance(a.x - b.x, a.y - b.y) <= 32;
}

bool AtOrderPoint(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  return r.x == r.targetX && r.y == r.targetY;
}
