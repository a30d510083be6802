/*
 * Fills the function tables through which the world, the renderer and the map container reach the
 * selection, and resets the interface's own state. SelectionInstall resets the issuer calls before
 * it writes the single hooks, and InterfaceStateClear is itself one of the functions it installs.
 */
#include "game/input/selection/selection_install.h"

#include "game/input/selection/issuer_calls.h"
#include "game/input/selection/panel_calls.h"
#include "game/input/selection/panel_clicks.h"
#include "game/input/selection/placement_preview.h"
#include "game/input/selection/selection.h"
#include "game/input/selection/unbuilt_calls.h"
#include "game/interface/selection_state.h"
#include "game/media/sound_requests.h"
#include "game/render/render_calls.h"
#include "game/session/map_container_hooks.h"
#include "game/session/session_calls.h"
#include "world/services/game_hooks.h"

void InterfaceStateClear() {
  gHoverKind = gHoverObject = 0;
  // Button ids start at 0, so "no button" has to be -1.
  gHoverButtonId = -1;
  gHoverButtonFlags = 0;
  gDragBox = {};
  gRightPressedButton = -1;
  gSelectionPanelCalls.setPressed(-1, 0u);
  OrderMarkerStop();
}

void SelectionInstall() {
  SelectionIssuerCallsReset();
  gSelectionUnbuiltCalls.buttonSound = PlayButtonSound;
  gSelectionUnbuiltCalls.replayPlaying = SessionReplayPlaying;
  gWorldGameHooks.selectionRemove = SelectionRemove;
  // Reads gSelectedCount at each call, so the world sees the current count.
  gWorldGameHooks.selectionCount = [] { return static_cast<int32_t>(gSelectedCount); };
  // A unit a trigger selects; the first of a selection made from nothing
  // becomes the primary unit, whose commands the panel shows.
  gWorldGameHooks.selectionAdd = [](uint32_t unit) {
    // Only the count and the primary change here; the unit's own selection word is not written.
    ++gSelectedCount;
    if (gPrimaryUnit == 0) gPrimaryUnit = unit;
  };
  gRenderFrameCalls.orderMarkerDraw = OrderMarkerDraw;
  gMapContainerHooks.selectionClear = SelectionClear;
  gMapContainerHooks.interfaceStateClear = InterfaceStateClear;
}
