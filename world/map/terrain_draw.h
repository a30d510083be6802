// Drawing the terrain of the view from the terrain and brush layers and the
// loaded tile set.
//
// Every cell of the map that the view touches is drawn at screen position
// (cell x x 32 - view x, cell y x 32 - view y), clipped to the target: a
// plain cell (both codes of each terrain pair equal) copies the texture of
// its first code; any other cell blends its six textures through its
// transition mask; then, when brush entry 1 holds a code, the brushes are
// drawn over it. Cells off the map (by the map's width and height) are
// neither read nor drawn.
//
// Transition blending: each row of a cell's drawn part (w pixels after
// clipping) takes its leftmost w mod 4 pixels one at a time, each choosing
// its terrain pair by its own mask pixel (green, then red, then blue), then
// the rest in groups of four that all use the mask pixel of the group's
// first column (green, then blue, then red). The weight q (0-31) of the
// chosen channel mixes the pair's second code's texture H with its first
// code's L: q = 31 gives H, otherwise per channel
// ((H x (q + 1)) >> 5) + ((L x (31 - q)) >> 5).
#pragma once

#include <cstdint>

#include "w95_lib/blit/blit_surface.h"

class CycleStopwatch;

// Draws into the display's back surface.
void DrawVisibleTiles(int32_t viewX, int32_t viewY);
// Draws into any buffer of 16-bit pixels in the tile set's layout.
void DrawVisibleTilesTo(const BlitSurface& target, int32_t viewX, int32_t viewY);

// The map editor times each drawing step on a stopwatch slot of its own:
// 3 the view walk, 4 plain cells, 5 transition cells, 6 and 7 the single
// pixels and the four-pixel groups of transition rows, 8 a cell's brushes,
// 9 keyed brush tiles, 10 brush tiles showing terrain through magenta,
// 11 brush tiles blended through a mask. Null (the game) times nothing.
// False, with nothing changed, for a stopwatch of fewer than 12 slots.
enum TerrainDrawStep : uint32_t {
  TERRAIN_STEP_VIEW = 3,
  TERRAIN_STEP_PLAIN = 4,
  TERRAIN_STEP_TRANSITION = 5,
  TERRAIN_STEP_TRANSITION_SINGLES = 6,
  TERRAIN_STEP_TRANSITION_GROUPS = 7,
  TERRAIN_STEP_BRUSHES = 8,
  TERRAIN_STEP_BRUSH_KEYED = 9,
  TERRAIN_STEP_BRUSH_MAGENTA = 10,
  TERRAIN_STEP_BRUSH_BLEND = 11,
};
bool TerrainDrawSetStopwatch(CycleStopwatch* stopwatch);
