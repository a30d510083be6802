// Whether a worker has reached its work: the resource cell at its work point
// (workX, workY), or the building it delivers to or builds (its target).
#pragma once

#include <cstdint>

#include "world/map/map_layers.h"

// Results of the resource tests.
inline constexpr int32_t RESOURCE_NEAR = 0;      // close, but not there yet
inline constexpr int32_t RESOURCE_FAR = 1;
inline constexpr int32_t RESOURCE_GONE = 2;      // no resource object left on the cell
inline constexpr int32_t RESOURCE_RESERVED = 3;  // another gatherer holds the cell
inline constexpr int32_t RESOURCE_REACHED = 4;

// An ordinary worker: within 48 pixels across and 46 down of the work point
// the cell decides (reserved, reached or gone); within 64 both ways it is
// near unless reserved; else far. Reached sets *direction (when not null) to
// the direction of the work point.
int32_t ResourceReachTest(uint32_t unit, uint32_t* direction = nullptr);

// A remote worker: far while twice the distance to the work point is at
// least the type's ground range; otherwise the cell decides as above.
int32_t ResourceRangeTest(uint32_t unit, uint32_t* direction = nullptr);

// Results of the building test.
inline constexpr int32_t CONTACT_GONE = 0;  // no building, or a dead one
inline constexpr int32_t CONTACT_FAR = 1;
inline constexpr int32_t CONTACT_NEAR = 2;
inline constexpr int32_t CONTACT_REACHED = 3;

// The unit's collision box against its target building's footprint grown by
// 42 pixels (far outside it) and by 5 (near outside it); touching sets
// *direction (when not null) to the direction of the nearest footprint cell.
int32_t BuildingContactTest(uint32_t unit, uint32_t* direction = nullptr);

// The centre of the building's footprint cell nearest to the unit (the last
// of equal distances), with that distance in *distance (when not null); the
// building's position for a building without a footprint.
MapPoint NearestFootprintCell(uint32_t unit, uint32_t building, int32_t* distance = nullptr);

// The owner's finished main building (types 96, 112, 128, 144) whose centre
// lies nearest the unit's centre (the later in live-list order on equal
// distances), with that centre in *centre (when not null); 0 when the owner
// has none.
uint32_t FindOwnMainBuilding(uint32_t unit, MapPoint* centre = nullptr);
