/*
 * Re-aims the drawing targets at the current back surface and recomputes what depends on its size
 * or pixel layout, so it has to run after the mode is set.
 */
#include "game/render/screen_setup.h"

#include "game/render/game_blitters.h"
#include "game/render/render_calls.h"
#include "game/render/render_screen.h"
#include "game/render/unit_overlays.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/fonts/text_screen.h"
#include "world/effects/effect_drawing.h"

void ScreenSetupForMode() { ScreenSetupForView(true); }

void ScreenSetupForView(bool withInterface) {
  BlitClipToScreen();
  TextTargetToScreen();
  // An unset entry is passed over and the remaining steps still run.
  if (withInterface && gRenderFrameCalls.interfaceDestination)
    gRenderFrameCalls.interfaceDestination(ScreenSurface());
  ViewComputeTileSpan();
  BlitSetChannelMasks();
  InitStatusColours();
  EffectColoursInit();
}
