// The build-site test as a player sees the map: every footprint cell must be
// on the map, free of remembered objects, buildable at the first cell's
// height, explored and free of remembered footprints, free of blockers where
// the builder's owner sees it, away from resources for a main building, and
// free of units that owner can see there.
#pragma once

#include <cstdint>

inline constexpr int32_t PLACEMENT_GROUND = 0;
inline constexpr int32_t PLACEMENT_UNIT = 1;
inline constexpr int32_t PLACEMENT_CELL_OK = -1;

// Building type `type` with its top-left cell at the cell holding (x, y),
// placed by `builder`. False with *reason PLACEMENT_GROUND or PLACEMENT_UNIT.
bool BuildingPlacementCheck(int32_t type, int32_t x, int32_t y, uint32_t builder, int32_t* reason = nullptr);
// One footprint cell (cx, cy) of that test for `builder` of `owner`, after
// MapHeightProbe has set the reference height from the first cell:
// PLACEMENT_CELL_OK, or the reason it fails. A cell off the map fails
// without being read.
int32_t BuildingPlacementCellCheck(int32_t cx, int32_t cy, uint32_t builder, uint32_t owner, bool mainBuilding);

// The same test for callers without a player's view (computer players and
// scripts), on what every machine shares: no object or blocker in layer 3,
// no footprint mark in the first fog grid, and every unit standing on a cell
// blocks whoever sees it. Records the builder as the current builder.
bool BuildingPlacementCheckAny(uint32_t builder, int32_t type, int32_t x, int32_t y, int32_t* reason = nullptr);
