/*
 * Puts a 640 x 480 buffer of its own into gDisplayState, runs the mode setup, and checks what
 * reaches the interface callback, the global clip window and the view span.
 */
#include "game/render/screen_setup.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "game/render/render_calls.h"
#include "game/render/render_screen.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display_state.h"

namespace {

// At namespace scope because the lambda that fills it captures nothing and cannot reach the test's
// locals.
BlitSurface gInterfaceTarget;

TEST(ScreenSetupTest, AModeSetGivesTheInterfaceItsDestinationAndTheViewItsSpan) {
  std::vector<uint16_t> back(640 * 480);
  DisplayState& d = gDisplayState;
  const auto saved = std::make_tuple(d.backPixels, d.width, d.height, d.pitch);
  d.backPixels = reinterpret_cast<uint8_t*>(back.data());
  d.width = 640;
  d.height = 480;
  d.pitch = 640;
  RenderFrameCallsReset();
  gRenderFrameCalls.interfaceDestination = [](const BlitSurface& target) { gInterfaceTarget = target; };
  ScreenSetupForMode();
  EXPECT_EQ(gInterfaceTarget.pixels, back.data());
  EXPECT_EQ(gInterfaceTarget.width, 640);
  EXPECT_EQ(gInterfaceTarget.height, 480);
  EXPECT_EQ(gBlitClipWindow.clipWidth, 640);
  EXPECT_EQ(gViewSpan.cellsWide, 21);
  EXPECT_EQ(gViewSpan.cellsHigh, 16);
  EXPECT_EQ(gViewSpan.halfWidth, 320);
  EXPECT_EQ(gViewSpan.quarterWidth, 160);
  EXPECT_EQ(gViewSpan.halfHeight, 240);
  RenderFrameCallsReset();
  std::tie(d.backPixels, d.width, d.height, d.pitch) = saved;
  // Run again on the restored values, so the setup's globals do not keep the size of `back`, which
  // is freed on return.
  ScreenSetupForMode();
}

}  // namespace
