/*
 * Turns a unit's position into the points other code measures from, by adding offsets from its
 * type record.
 */
#include "world/targeting/unit_centre.h"

#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

MapPoint UnitCentre(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  // A type outside the table has no rectangle to read, so the bare position stands in for the
  // centre.
  if (r.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return {r.x, r.y};
  const UnitTypeRecord& t = gUnitTypes[r.type];
  return {r.x + t.selectRect[0] + (t.selectRect[2] >> 1), r.y + t.selectRect[1] + (t.selectRect[3] >> 1)};
}

int32_t UnitCentreDistance(uint32_t a, uint32_t b) {
  const MapPoint p = UnitCentre(a), q = UnitCentre(b);
  return ApproxDistance(p.x - q.x, p.y - q.y);
}

MapPoint UnitLaunchPoint(uint32_t unit) {
  const UnitRecord& s = UnitAt(unit);
  MapPoint p{s.x, s.y};
  // Directions 1 to 8 map to entries 0 to 7; with direction 0 or an unknown type the shot leaves
  // from the position itself.
  if (s.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) && s.direction >= 1 && s.direction <= 8) {
    p.x += gUnitTypes[s.type].weaponStart[s.direction - 1][0];
    p.y += gUnitTypes[s.type].weaponStart[s.direction - 1][1];
  }
  return p;
}
