/*
 * Paints a running game's frame from back to front, later steps over earlier ones. The view
 * position in gViewX and gViewY must be set beforehand, and null passes of gRenderFrameCalls are
 * skipped.
 */
#include "game/render/frame_render.h"

#include "game/render/draw_list_flush.h"
#include "game/render/map_object_draw.h"
#include "game/render/render_calls.h"
#include "game/render/render_screen.h"
#include "game/render/text_overlay.h"
#include "w95_lib/input/display_present.h"
#include "world/fog/fog_layer.h"
#include "world/map/terrain_draw.h"
#include "world/map/terrain_tiles.h"
#include "world/services/draw_list.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"

namespace {

void Call(void (*pass)()) {
  if (pass) pass();
}

}  // namespace

void RenderFrame() {
  const RenderFrameCalls& calls = gRenderFrameCalls;
  const int32_t width = RenderScreenWidth(), height = RenderScreenHeight();

  gTerrainPhase = TerrainPhaseOfTick(gMapHeaderBlock.tick);
  ViewCullRectBuild(width, height);
  // Emptied before the passes collect, or the previous frame's records would be drawn again.
  DrawListReset();
  DrawVisibleTiles(gViewX, gViewY);

  Call(calls.drawUnits);
  Call(calls.drawDyingUnits);
  Call(calls.drawEffects);
  DrawMapObjects();
  Call(calls.drawMapDecorations);
  DrawListFlush();

  // Follows the flush so that fog darkens units too, but not the interface drawn later.
  DrawFogLayer(gViewX, gViewY, width, height);
  Call(calls.drawSelectionBox);
  Call(calls.orderMarkerDraw);
  Call(calls.drawInterfacePass);
  DrawTextOverlay();
  Call(calls.drawPlayerStats);
  Call(calls.drawTooltip);
  if (calls.triggerPass) calls.triggerPass(1);
  Call(calls.drawInGamePage);
  DrawFpsText();
  if (calls.paused && calls.paused()) Call(calls.pauseBegin);
  // A present entry replaces the library's own present rather than adding to it.
  if (calls.present)
    calls.present();
  else
    DisplayPresentFrame();
}
