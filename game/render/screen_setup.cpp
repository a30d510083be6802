#include "game/render/screen_setup.h"

#include "game/render/game_blitters.h"
#include "game/render/unit_overlays.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/fonts/text_screen.h"
#include "world/effects/effect_drawing.h"

void ScreenSetupForMode() {
  BlitClipToScreen();
  TextTargetToScreen();
  EffectColoursInit();
  BlitSetChannelMasks();
  InitStatusColours();
}
