// What the layout and minimap tests share: a screen of memory in either
// pixel layout, an empty world of a given size and the interface's state
// and call tables back to their start.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "game/interface/layout_state.h"
#include "game/render/render_calls.h"
#include "game/session/session_calls.h"
#include "game/ui/layout/interface_layout.h"
#include "game/interface/selection_state.h"
#include "game/ui/layout/issuer_calls.h"
#include "game/ui/panel/panel_calls.h"
#include "game/ui/layout/minimap_draw.h"
#include "game/ui/side_interface.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "world/services/map_view.h"
#include "world/testing/empty_world.h"

class LayoutFixture : public ::testing::Test {
 protected:
  LayoutFixture() { Reset(); }
  ~LayoutFixture() override { Reset(); }

  static void Reset() {
    LayoutStateReset();
    LayoutIssuerCallsReset();
    PanelCallsReset();
    SelectionStateReset();
    SideInterfaceReset();
    SpriteStoreClear();
    PaletteStoreReset();
    InputStateReset();
    gSessionCalls = {};
    RenderFrameCallsReset();
    MapViewReset();
    InterfaceSurfaceSet({});
  }

  void Screen(int32_t width, int32_t height, bool is555 = false) {
    frame_.assign(static_cast<size_t>(width) * height, 0);
    DisplayStateReset();
    DisplayUseMemory(frame_.data(), width, height, width, is555);
    BlitClipToScreen();
    InterfaceSurfaceSet(ScreenSurface());
  }

  // A map of the given size in cells, laid out at the screen for a tribe.
  void Layout(int32_t mapWidth, int32_t mapHeight, uint32_t tribe = 0) {
    EmptyWorld(mapWidth, mapHeight);
    gLocalTribe = tribe;
    InterfaceLayout();
  }

  std::vector<uint16_t> frame_;
};
