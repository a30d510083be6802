/*
 * Fills call tables with small adapters, so the trigger pass reaches the view, the sounds, the
 * selection and the input through function pointers. Installing only stores pointers. The view
 * position, screen width and panel top are read when a trigger asks, so a later layout change
 * shows without a second install.
 */
#include "game/shell/trigger_hooks.h"

#include "game/input/game_input.h"
#include "game/input/outside_calls.h"
#include "game/input/selection/selection.h"
#include "game/interface/input_state.h"
#include "game/interface/layout_state.h"
#include "game/media/map_media.h"
#include "game/render/frame_render.h"
#include "game/render/render_calls.h"
#include "game/render/render_screen.h"
#include "game/session/game_state_flags.h"
#include "game/ui/layout/interface_layout.h"
#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/trigger_pass/trigger_services.h"
#include "w95_lib/sound/sound_channels.h"
#include "world/services/map_view.h"

void TriggerHooksInstall() {
  gRenderFrameCalls.triggerPass = [](int32_t) { TriggerFrameDraw(); };
  gInputOutsideCalls.skipRequest = [] { TextSkipRequest = 1; };

  TriggerServices& s = gTriggerServices;
  // The height ends at gPanelTop, so the rectangle covers the map above the panel, not the whole
  // screen.
  s.viewRect = [](int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    *x = gViewX;
    *y = gViewY;
    *width = RenderScreenWidth();
    *height = gPanelTop;
  };
  s.viewCentreOn = ViewCentreOn;
  s.renderFrame = RenderFrame;
  s.gameInput = GameInput;
  s.dialogVoicePlay = [](int32_t index) { DialogVoicePlay(index); };
  s.dialogVoiceStop = [](int32_t index) { DialogVoiceStop(index); };
  s.dialogVoiceIsPlaying = DialogVoiceIsPlaying;
  s.soundAvailable = SoundReady;
  s.selectionClear = SelectionClear;
  // The lock word is a number, so true is stored as 1.
  s.setInputLock = [](bool locked) { gInputLock = locked ? 1 : 0; };
}
