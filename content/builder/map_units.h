// The units a map source places, made as the map editor places them.
#pragma once

#include <cstdint>
#include <vector>

namespace content {

// A unit of a map source: its type, owner and map pixel.
struct PlacedUnit {
  int32_t type, owner, x, y;
};

// Makes each unit exactly on its point, as the editor does; a building among
// them stands complete at full hit points, as the editor leaves a placed one.
// Gives the new units in the order of `units`; a unit that finds no place
// stops the build with an error that names it.
std::vector<uint32_t> PlaceMapUnits(const std::vector<PlacedUnit>& units);

}  // namespace content
