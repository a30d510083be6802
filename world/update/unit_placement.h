// Where a new unit may stand, and the marks a building leaves in the map
// grids: the search for a free cell around a point, the building-site test
// and its cell tests, and the footprint marks.
#pragma once

#include <cstdint>

#include "world/map/map_layers.h"

// The height level new ground units must stand on and building sites are
// measured against: layer 1's height bits kept in place (bits 26-28). A
// caller that creates a unit beside something probes that thing's cell
// first; one that does not inherits the last value probed.
extern uint32_t gSpawnHeight;
// The unit placing a building (the last build-site check or build step);
// the site's cell test lets it stand there.
extern uint32_t gCurrentBuilder;
// Set while a main building's site is tested: no resource object may lie in
// the 9 x 9 cells around any of its footprint cells.
extern bool gMainBuildingFlag;

// Stores the height level of cell (cx, cy) as the reference height; 3 for a
// cell off the map.
void MapHeightProbe(int32_t cx, int32_t cy);
// A resource object (layer 3 kind 1) in the 9 x 9 cells centred on the cell:
// within this many cells across and down.
inline constexpr int32_t MAIN_BUILDING_RESOURCE_REACH = 4;
bool NearMainBuilding(int32_t cx, int32_t cy);
// The building-site test of one cell: on the map, no object, buildable, at
// the reference height, no footprint mark, no blocker, the main-building
// rule while its flag is set, and no live unit standing on it other than
// the current builder, units out of the world and Sky units.
bool BuildCellFree(int32_t cx, int32_t cy);

// A point where the unit (its type set, its x -1) may be created near
// (x, y). Units: the first cell of the smallest square around the point's
// cell (up to 19 x 19, rows top first) that a Sky unit may fly over, or
// that a ground unit may stand on at the spawn height; the cell's origin.
// Buildings: the cell holding the point when the whole footprint passes the
// site test. False when there is none.
bool FindFreeAirPoint(uint32_t unit, int32_t x, int32_t y, MapPoint& at);
bool FindFreeGroundPoint(uint32_t unit, int32_t x, int32_t y, MapPoint& at);

// A building's marks: its type, owner and construction flag in the first
// fog grid word of its cell, and the footprint mark (for type 106 the layer 3
// blocker) on every footprint cell on the map.
void MarkBuildingFootprint(uint32_t unit);
void ClearBuildingFootprint(uint32_t unit);
