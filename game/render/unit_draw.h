// The units of the world on the screen: the two collection passes that put
// every live and dying unit in view (and not under fog) into the frame's draw
// list, and the drawing routine of draw-list kinds 3, 5, 6 and 8, which draws
// a unit's body with its overlays, or hands a building to the building
// drawer.
#pragma once

#include <cstdint>

#include "world/services/draw_list.h"

// Depth layers of the draw list's keys.
inline constexpr uint32_t DEPTH_LAYER_LOW_BUILDING = 0x20000000;
inline constexpr uint32_t DEPTH_LAYER_CORPSE = 0x30000000;
inline constexpr uint32_t DEPTH_LAYER_GROUND = 0x50000000;
inline constexpr uint32_t DEPTH_LAYER_AIR = 0x80000000;
// Draw-list kinds of units.
inline constexpr uint32_t DRAW_KIND_CORPSE = 3;
inline constexpr uint32_t DRAW_KIND_GROUND = 5;
inline constexpr uint32_t DRAW_KIND_AIR = 8;

// Live units in list order: hidden units, units (not buildings) outside the
// cull rectangle and units on cells the local player has not explored (with
// the fog option, does not see now) are left out; cloaked buildings the local
// alliance does not detect are left out and wipe the remembered building of
// their cell. The rest get a record at the unit's screen position.
void DrawUnits();
// Dying units in list order, culled and fog-tested like live units; those
// marked not to be drawn and those whose kill request ends them are left out.
void DrawDyingUnits();

// Draw-list routine of units and buildings: the record's object is the unit.
void DrawUnitRecord(const DrawRecord& record);

// The first-grid cell of a map position, or -1 off the grids (which counts as
// unexplored).
int32_t FogCellAt(int32_t x, int32_t y);
// Whether the unit carries a cloak mark (status bit 6 or the cloak toggle).
bool UnitCloakMarked(uint32_t unit);
