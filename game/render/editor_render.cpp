/*
 * Reuses the game's draw passes for the map editor's view. EditorRenderInstall fills the shared
 * gRenderFrameCalls table and RenderEditorWorld later runs the passes from it, so installing comes
 * first; passes left unset are skipped. The passes collect records that DrawListFlush finally
 * draws.
 */
#include "game/render/editor_render.h"

#include "game/render/draw_list_flush.h"
#include "game/render/editor_mode.h"
#include "game/render/game_blitters.h"
#include "game/render/map_object_draw.h"
#include "game/render/render_calls.h"
#include "game/render/render_screen.h"
#include "game/render/screen_setup.h"
#include "game/render/unit_draw.h"
#include "world/effects/effect_drawing.h"
#include "world/map/terrain_draw.h"
#include "world/map_objects/map_object_pool.h"
#include "world/services/draw_list.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/terrain_edit/map_decorations.h"

void EditorRenderInstall() {
  gRenderEditorMode = true;
  gEffectDrawEditor = true;
  RenderFrameCalls& calls = gRenderFrameCalls;
  calls.drawUnits = DrawUnits;
  calls.drawDyingUnits = DrawDyingUnits;
  calls.drawUnitRecord = DrawUnitRecord;
  calls.drawEffects = DrawEffects;
  calls.drawEffect = [](const DrawRecord& r) { DrawEffect(r.object, r.x, r.y); };
  calls.drawMapDecorations = [] {
    DrawMapDecorations(gViewX, gViewY, RenderScreenWidth(), RenderScreenHeight(), true);
  };
  calls.mapObject = [](uint32_t object, MapObjectView& out) {
    // An inactive object returns false and leaves out unwritten, so callers must check the result.
    if (!MapObjectIsActive(object)) return false;
    const MapObject& o = MapObjectAt(object);
    out = {o.item, o.x, o.y, o.next};
    return true;
  };
}

void RenderEditorWorld() {
  const PrecolouredPaintScope paint;
  const RenderFrameCalls& calls = gRenderFrameCalls;
  // Set before the terrain and the decoration pass, which both take the view position from these
  // globals.
  gViewX = gMapHeaderBlock.viewX;
  gViewY = gMapHeaderBlock.viewY;
  ViewCullRectBuild(RenderScreenWidth(), RenderScreenHeight());
  DrawListReset();
  DrawVisibleTiles(gViewX, gViewY);
  for (void (*pass)() : {calls.drawUnits, calls.drawDyingUnits, calls.drawEffects})
    if (pass) pass();
  DrawMapObjects();
  if (calls.drawMapDecorations) calls.drawMapDecorations();
  // Runs last, since a record added after it would miss this frame.
  DrawListFlush();
}

void EditorScreenSetup() { ScreenSetupForView(false); }
