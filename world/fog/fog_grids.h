// The three fog grids of 32-bit cell words, 256 x 256 each, row-major like the
// map layers, stored whole in maps and saved games: what the local player sees
// and which buildings stand where ("BGI"), the local player's memory of each
// cell ("FOGBGI"), and which players see or have seen each cell ("VSBGI").
#pragma once

#include <cstdint>

#include "world/map/map_layers.h"

extern uint32_t gFogGrid1[MAP_LAYER_WORDS];
extern uint32_t gFogGrid2[MAP_LAYER_WORDS];
extern uint32_t gFogGrid3[MAP_LAYER_WORDS];

// First grid: a cell covered by a building's footprint.
inline constexpr uint32_t FOG_FOOTPRINT = 1u << 29;
// Second grid: a cell the local player has in view.
inline constexpr uint32_t FOG_MEMORY_VISIBLE = 1u << 28;

// Every grid cleared (a new map, tests).
void FogGridsClear();
