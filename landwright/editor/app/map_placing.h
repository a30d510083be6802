// What a press of the map view does in the work types that put things on the
// map (doodads, units and buildings, start locations, berry bushes, items),
// the tests that allow a placement, and the check that removes what a change
// has left standing where it may not. Points are map pixels, cells map
// pixels / 32; everything reads and changes the map blocks in force.
#pragma once

#include <cstdint>

// Cell words of the object layer.
inline constexpr uint32_t OBJECT_PICTURE_MASK = 0xFFu;
inline constexpr uint32_t OBJECT_KIND_MASK = 7u << 8;
inline constexpr uint32_t OBJECT_BERRY_RIGHT = 1u << 11;
inline constexpr uint32_t OBJECT_AMOUNT_MASK = 0xFFFFu << 12;
inline constexpr uint32_t FOG_BUILDING_MARK = 1u << 29;
inline constexpr int32_t DOODAD_ERASER = 14;
inline constexpr int32_t BERRY_ERASER = 4;
inline constexpr int32_t MAIN_BUILDING_TYPE = 96;

// The picture stage of a bush holding `amount` berries: 0 full (1,500 and
// more), 1 from 1,000, 2 from 500, 3 below.
int32_t BerryStage(int32_t amount);

// The doodad picture variant shown at client x: it changes every 8 pixels.
int32_t DoodadVariant(int32_t clientX);

bool CellOnMap(int32_t cx, int32_t cy);

// May a unit of `type` be put at map pixel (x, y)? Ground, water and both
// terrains need a free cell of their kind; a building only its first cell
// buildable and free; then no overlap with a unit that shares its layer
// (ground, both and water units with each other, air units with air units).
bool PlacementAllowed(int32_t x, int32_t y, int32_t type);

// The berry tests of a bush whose left cell is (cx, cy): a free cell, a whole
// bush on buildable free cells, a whole bush.
bool BerryCellFree(int32_t cx, int32_t cy);
bool BerryAt(int32_t cx, int32_t cy);
bool BerryWhole(int32_t cx, int32_t cy);

// The building-site test of every cell of a width x height footprint from
// (cx, cy), each cell measured against its own height.
bool FootprintPasses(int32_t cx, int32_t cy, int32_t width, int32_t height, bool mainBuilding);

// Presses. Each leaves what a test refuses as it was.
// Removes a doodad standing on the cell, then puts doodad `piece` (0-13,
// DOODAD_ERASER erases only) with picture variant `variant` where it fits.
void PressDoodad(int32_t cx, int32_t cy, int32_t piece, int32_t variant);
// Puts bush kind `piece` (0-3) holding `amount`, or erases a whole bush
// (BERRY_ERASER).
void PressBerry(int32_t cx, int32_t cy, int32_t piece, int32_t amount);
// Sets player `player`'s start location at the cell where the main
// building's footprint passes (piece id 500), or clears it (any other id).
void PressStartLocation(int32_t player, int32_t cx, int32_t cy, int32_t pieceId);
// Creates unit `type` for `owner` at the point when PlacementAllowed holds;
// a building placed complete enters the world whole, at full hit points.
// The new unit, or 0 when refused or not created.
uint32_t PressUnit(int32_t type, int32_t owner, int32_t x, int32_t y);
// Erases the first item lying on the cell of the point.
void EraseItemAt(int32_t x, int32_t y);
// Drops item `item` at the point (items 1-4 with their record's amount).
// False when no map object is free.
bool DropItemAt(int32_t item, int32_t x, int32_t y);

// Removes every live unit whose cell no longer suits its class (and its
// team slots) and clears the start locations of playable players whose
// footprint no longer passes.
void RemoveMisplacedUnits();

// The live units, counted.
int32_t LiveUnitCount();
