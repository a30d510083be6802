/*
 * Connects the layout, minimap and side interface to the session, render and map-loading tables,
 * and supplies the two map-load steps defined here. InterfaceInstall only stores pointers; the
 * work happens when those tables are called.
 */
#include "game/ui/layout/interface_install.h"

#include <algorithm>

#include "game/interface/layout_state.h"
#include "game/render/render_calls.h"
#include "game/session/map_container_hooks.h"
#include "game/session/session_calls.h"
#include "game/ui/layout/interface_layout.h"
#include "game/ui/layout/minimap_draw.h"
#include "game/ui/side_interface.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"

void InterfaceViewSetup() {
  // The inner max keeps the upper bound at 0 or above, as std::clamp needs a range that isn't
  // reversed.
  gViewX = std::clamp(gMapHeaderBlock.viewX, 0, std::max(0, gViewMaxX));
  gViewY = std::clamp(gMapHeaderBlock.viewY, 0, std::max(0, gViewMaxY));
}

bool InterfaceLoadForTribe(int32_t tribe) {
  // Set before loading because SideInterfaceLoad takes no tribe argument; the layout also picks
  // its records by this word.
  gLocalTribe = static_cast<uint32_t>(tribe);
  if (!SideInterfaceLoad()) return false;
  SideInterfaceNoteCounts();
  return SideInterfaceSprites();
}

void InterfaceInstall(int32_t (*mainPalette)()) {
  gSideInterfaceCalls.mainPalette = mainPalette;
  gSideInterfaceCalls.replayPlaying = SessionReplayPlaying;

  gSessionCalls.interfaceLayout = [](int32_t) { InterfaceLayout(); };
  gSessionCalls.viewCentreOn = ViewCentreOn;
  // Read at each call, so the renderer gets the panel top of the latest layout.
  gRenderFrameCalls.panelTop = [] { return gPanelTop; };
  gRenderFrameCalls.interfaceDestination = InterfaceSurfaceSet;

  MapContainerHooks& h = gMapContainerHooks;
  h.interfaceLoad = InterfaceLoadForTribe;
  h.noteStoreCounts = SideInterfaceNoteCounts;
  h.interfaceLayout = InterfaceLayout;
  h.minimapBuild = InterfaceMinimapBuild;
  h.viewSetup = InterfaceViewSetup;
}
