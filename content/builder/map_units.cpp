/*
 * Turns placement records into units, creating and then finishing each in turn while a global flag
 * is raised.
 */
#include "content/builder/map_units.h"

#include <stdexcept>
#include <string>

#include "world/update/unit_create.h"

namespace content {

std::vector<uint32_t> PlaceMapUnits(const std::vector<PlacedUnit>& units) {
  std::vector<uint32_t> made;
  gWorldEditorBuild = true;
  for (const PlacedUnit& u : units) {
    const uint32_t unit = UnitCreate(u.type, u.owner, u.x, u.y);
    if (unit == 0) {
      // The throw skips the reset after the loop, so the flag must drop here too or it would stay
      // set.
      gWorldEditorBuild = false;
      throw std::runtime_error("the unit of type " + std::to_string(u.type) + " at " + std::to_string(u.x) + "," +
                               std::to_string(u.y) + " finds no place");
    }
    UnitFinishPlaced(unit);
    made.push_back(unit);
  }
  gWorldEditorBuild = false;
  return made;
}

}  // namespace content
