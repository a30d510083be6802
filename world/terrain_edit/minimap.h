// The minimap: a picture of the whole map's terrain scaled to fit its
// destination and centred in it, with units, buildings, resources and the
// view drawn over it. Built once for a map (terrain and heights), marked and
// copied to its destination every frame.
#pragma once

#include <cstdint>

#include "world/state/map_header_block.h"

inline constexpr int32_t MINIMAP_SIDE = 256;
// The colour resources are marked with, as a 16-bit pixel.
inline constexpr uint16_t MINIMAP_RESOURCE_COLOUR = 31;
inline constexpr uint16_t MINIMAP_VIEW_COLOUR = 0xFFFF;

struct MinimapState {
  uint16_t* buffer = nullptr;  // the destination
  int32_t x = 0, y = 0, pitch = 0;
  int32_t width = 0, height = 0;  // at most 256 each
  int32_t scale = 0;              // percent, at most 100; 0 draws nothing
  int32_t drawnWidth = 0, drawnHeight = 0;
  int32_t marginX = 0, marginY = 0;
  // The view's size in pixels, for the view rectangle.
  int32_t viewWidth = 800, viewHeight = 600;
  // Owners' colours as 16-bit pixels of the display's layout.
  uint16_t unitColour[OWNER_COUNT] = {};
  uint16_t buildingColour[OWNER_COUNT] = {};
};
extern MinimapState gMinimap;
// Rows of 256 pixels; pixel (column j, row i) of the destination at i x 256 + j.
extern uint16_t gMinimapImage[MINIMAP_SIDE * MINIMAP_SIDE];
// Per-pixel shading of 6, 7 or 8 eighths, from the minimap's own generator
// (never the world's): filled once per run, or by a test with a seed.
extern uint8_t gMinimapNoise[MINIMAP_SIDE * MINIMAP_SIDE];
void MinimapNoiseFill(uint32_t seed);

// The owners' colours for the layout: players in their colours (buildings a
// shade darker), neutrals grey.
void MinimapColoursDefault(bool is555);

// Sets the destination, the scale and the margins, and builds the terrain
// picture from the terrain and brush layers, the loaded tile set's average
// colours and the cells' heights.
void MinimapBuild(uint16_t* buffer, int32_t x, int32_t y, int32_t pitch, int32_t width, int32_t height);
// Copies the picture's rows to the destination.
void MinimapBlit();
// Minimap column or row to map pixel, and map pixel to minimap column or row.
int32_t MinimapScaleX(int32_t x);
int32_t MinimapScaleY(int32_t y);
int32_t MinimapCellX(int32_t px);
int32_t MinimapCellY(int32_t py);
// Marks live units (a pixel), buildings (their footprint) and resource cells.
void MinimapDrawUnits();
// The one-pixel white rectangle of the view at map pixel (viewX, viewY).
void MinimapDrawView(int32_t viewX, int32_t viewY);
