// Minimap pings: up to 16 flashing marks where something happened, aged by
// the world's tick and drawn once per frame on the minimap.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

struct FEN_PACKED MapPing {
  uint32_t active;
  int32_t x, y;  // map pixels
  uint32_t kind;
  int32_t minimapX, minimapY;
  uint32_t frame;  // 0-7
  uint32_t life;   // ticks left
  uint32_t lastTick;
};
FEN_RECORD_SIZE(MapPing, 36);

inline constexpr int MAP_PING_COUNT = 16;
inline constexpr uint32_t MAP_PING_LIFE = 80;
inline constexpr int32_t MAP_PING_SPACING = 480;  // kind-0 pings closer than this on both axes are refused

extern MapPing gMapPings[MAP_PING_COUNT];

// What the presentation tells the pings: where the minimap lies, the map's
// size in cells, the first of the eight ping sprites and the shifted blit
// (sprite, x, y, colour offset) that draws them.
struct MinimapView {
  int32_t left, top, width, height;
  int32_t mapWidth, mapHeight;
  int32_t firstPingSprite;
  void (*BlitRleShifted)(int32_t sprite, int32_t x, int32_t y, int32_t colourOffset);
};
extern MinimapView gMinimapView;
// No minimap and a blit that draws nothing (tests, and before a map loads).
void MinimapViewReset();

void MapPingsClear();
// False when refused (a kind-0 ping near another, or a map of no size) or no
// slot is free.
bool MapPingAdd(uint32_t kind, int32_t x, int32_t y);
void MapPingsUpdate();
