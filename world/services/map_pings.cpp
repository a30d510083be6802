/*
 * Keeps the minimap's pings in a fixed array of slots: adding fills the first inactive slot and
 * works out its minimap position once, while the update ages, ends and draws the active ones
 * through the view's blit pointer.
 */
#include "world/services/map_pings.h"

#include <cstdlib>
#include <cstring>

#include "world/state/map_header_block.h"

namespace {

void NoBlit(int32_t, int32_t, int32_t, int32_t) {}

bool CloseToKindZero(int32_t x, int32_t y) {
  for (const MapPing& p : gMapPings)
    if (p.active && p.kind == 0 && std::abs(p.x - x) < MAP_PING_SPACING && std::abs(p.y - y) < MAP_PING_SPACING)
      return true;
  return false;
}

}  // namespace

MapPing gMapPings[MAP_PING_COUNT];
MinimapView gMinimapView{0, 0, 0, 0, 0, 0, 0, NoBlit};

void MinimapViewReset() { gMinimapView = {0, 0, 0, 0, 0, 0, 0, NoBlit}; }

void MapPingsClear() { std::memset(gMapPings, 0, sizeof gMapPings); }

bool MapPingAdd(uint32_t kind, int32_t x, int32_t y) {
  const MinimapView& v = gMinimapView;
  // The minimap position divides by the map's size: a map without one has no
  // minimap to ping.
  if (v.mapWidth <= 0 || v.mapHeight <= 0) return false;
  if (kind == 0 && CloseToKindZero(x, y)) return false;
  for (MapPing& p : gMapPings) {
    if (p.active) continue;
    // Integer division first turns map pixels into a cell, then scales it: x 2048 is cell 64,
    // which on a 128-cell map and a 128-pixel minimap lies 64 pixels from the left edge.
    p = {1, x, y, kind, x / 32 * v.width / v.mapWidth + v.left, y / 32 * v.height / v.mapHeight + v.top,
         0, MAP_PING_LIFE, gMapHeaderBlock.tick};
    return true;
  }
  return false;
}

void MapPingsUpdate() {
  const uint32_t tick = gMapHeaderBlock.tick;
  for (MapPing& p : gMapPings) {
    if (!p.active) continue;
    // Several updates within one tick age a ping once, and a jump of many ticks also takes only 1
    // from its life.
    if (p.lastTick != tick) {
      p.lastTick = tick;
      if (--p.life == 0) {
        p.active = 0;
        continue;
      }
      p.frame = (p.frame + 1) % 8;
    }
    gMinimapView.BlitRleShifted(gMinimapView.firstPingSprite + static_cast<int32_t>(p.frame), p.minimapX, p.minimapY,
                                static_cast<int32_t>(p.kind));
  }
}
