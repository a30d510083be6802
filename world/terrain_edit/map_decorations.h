// Resources, decorations and remembered buildings of the view, queued into
// the frame's draw list for the renderer to sort and draw.
#pragma once

#include <cstdint>

inline constexpr uint32_t DRAW_KIND_DECORATION = 2;
inline constexpr uint32_t DRAW_KIND_REMEMBERED_BUILDING = 10;
inline constexpr uint32_t DECORATION_LAYER = 0x50000000;
// A resource sorts half a cell lower and a cell further right than a
// decoration on the same cell.
inline constexpr uint32_t RESOURCE_LAYER = 0x50000020;

// The first sprite of the resource group (object number n draws first + n);
// -1 until the boot loader sets it, and nothing is queued for resources.
extern int32_t gResourceSpriteFirst;

// For every cell from the view's top-left cell to the cell holding its far
// corner (at most cell 255): a resource (object kind 1, not the right cell of
// a pair) or a decoration (kind 3) as the local player last saw it, and,
// on cells explored but not seen now, the building remembered there (types
// 170 and above draw nothing). Positions are relative to the view. With
// `showLive` (the map editor) each cell's live object word and first fog
// word are first copied into the remembered ones, so the live map shows.
void DrawMapDecorations(int32_t viewX, int32_t viewY, int32_t viewWidth, int32_t viewHeight, bool showLive = false);
