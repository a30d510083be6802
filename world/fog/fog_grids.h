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

// First grid: the players whose detectors cover the cell (bit 18 + p), and
// the local player's sight: visible now and explored. The second grid keeps
// the same two bits for the local player's memory.
inline constexpr int FOG_DETECTION_SHIFT = 18;
inline constexpr uint32_t FOG_DETECTION = 0x1FFu << FOG_DETECTION_SHIFT;
inline constexpr uint32_t FOG_VISIBLE = 1u << 27;
inline constexpr uint32_t FOG_EXPLORED = 1u << 28;
// Third grid: the players seeing the cell now (bit p) and those that have
// seen it (bit 16 + p), players 0-8.
inline constexpr uint32_t FOG_SEEING = 0x1FFu;
inline constexpr uint32_t FOG_HAVE_SEEN = 0x1FFu << 16;
