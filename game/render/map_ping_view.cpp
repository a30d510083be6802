/*
 * Gives the minimap pings their screen rectangle, map size, marker sprites and blit callback in
 * one assignment. The rectangle starts inside the minimap's margins, so the set-up has to run
 * again once the minimap is rebuilt.
 */
#include "game/render/map_ping_view.h"

#include <cstdint>

#include "game/render/game_blitters.h"
#include "game/ui/interface_sprites.h"
#include "world/services/map_pings.h"
#include "world/state/map_properties_block.h"
#include "world/terrain_edit/minimap.h"

namespace {

// A ping's kind picks its colours by shifting the sprite's palette entries.
void BlitPing(int32_t sprite, int32_t x, int32_t y, int32_t kind) {
  // The cast keeps the low eight bits, and the shift stays set after the draw.
  gGameBlit.shift = static_cast<uint8_t>(kind);
  BlitRleShifted(sprite, x, y);
}

}  // namespace

void MinimapViewSetup() {
  const MinimapState& m = gMinimap;
  gMinimapView = {m.x + m.marginX,        m.y + m.marginY,         m.drawnWidth, m.drawnHeight,
                  gMapProperties.width,   gMapProperties.height,   gInterfaceSprites.orderMarkers,
                  BlitPing};
}
