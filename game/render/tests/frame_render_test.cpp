/*
 * Checks a whole rendered frame: the order of its passes, the terrain phase and cull rectangle it
 * sets, and that it leaves the map header block unchanged. Every pass is replaced by a lambda that
 * logs its name, reached through globals because the callbacks cannot capture. Fog tiles go
 * through the separate world hooks, so SetUp saves those and TearDown puts them back.
 */
#include "game/render/frame_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/render/render_calls.h"
#include "game/render/tests/render_fixture.h"
#include "game/render/text_overlay.h"
#include "platform/clock/manual_clock.h"
#include "world/map/terrain_tiles.h"
#include "world/services/game_hooks.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"

namespace {

std::vector<std::string>* gFrameLog = nullptr;
bool gPausedNow = false;

void Log(std::string what) {
  // The fog pass calls once per cell; one entry stands for the whole pass.
  if (gFrameLog->empty() || gFrameLog->back() != what || what != "fog") gFrameLog->push_back(std::move(what));
}

class FrameRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_.Open(96, 64, false);
    // The active clock is a global pointing into this fixture, so TearDown must restore the
    // previous one before clock_ is destroyed.
    previous_ = plat::SetActiveClock(&clock_);
    RenderFrameCallsReset();
    TextOverlayReset();
    MapViewReset();
    MapHeaderBlockReset();
    gMapProperties.width = 4;
    gMapProperties.height = 4;
    gFrameLog = &log_;
    gPausedNow = false;
    savedHooks_ = gWorldGameHooks;
    gWorldGameHooks.drawFogTileShade = [](int, int, int) { Log("fog"); };
    RenderFrameCalls& c = gRenderFrameCalls;
    c.drawUnits = [] {
      Log("units");
      DrawListAdd(5, 1, 100, -1, 0, 0, 0);
    };
    c.drawDyingUnits = [] { Log("dying"); };
    c.drawEffects = [] {
      Log("effects");
      DrawListAdd(9, 2, 50, -1, 0, 0, 0);
    };
    c.drawMapDecorations = [] { Log("decorations"); };
    c.mapObject = [](uint32_t, MapObjectView&) {
      Log("items");
      // Returning false means no such object, so the item pass logs its call but adds no record to
      // the draw list.
      return false;
    };
    c.drawEffect = [](const DrawRecord&) { Log("effect record"); };
    c.drawUnitRecord = [](const DrawRecord&) { Log("unit record"); };
    c.drawSelectionBox = [] { Log("selection box"); };
    c.orderMarkerDraw = [] { Log("order marker"); };
    c.drawInterfacePass = [] { Log("interface"); };
    c.chatLine = [] {
      Log("chat line");
      return ChatLineView{};
    };
    c.drawPlayerStats = [] { Log("statistics"); };
    c.drawTooltip = [] { Log("tooltip"); };
    c.triggerPass = [](int32_t phase) { Log("trigger pass " + std::to_string(phase)); };
    c.drawInGamePage = [] { Log("page"); };
    c.paused = [] {
      Log("paused?");
      return gPausedNow;
    };
    c.pauseBegin = [] { Log("pause banner"); };
    c.present = [] { Log("present"); };
  }
  void TearDown() override {
    gWorldGameHooks = savedHooks_;
    RenderFrameCallsReset();
    TextOverlayReset();
    MapViewReset();
    MapHeaderBlockReset();
    gMapProperties.width = 0;
    gMapProperties.height = 0;
    // A frame leaves its records in the list after drawing them, so they have to be dropped here.
    DrawListReset();
    plat::SetActiveClock(previous_);
    display_.Close();
    gFrameLog = nullptr;
  }

  render_test::RenderDisplay display_;
  plat::ManualClock clock_{500};
  plat::Clock* previous_ = nullptr;
  WorldGameHooks savedHooks_;
  std::vector<std::string> log_;
};

TEST_F(FrameRenderTest, PassesRunInOrder) {
  // A non-zero head gives the item pass an object to ask for; with 0 the list is empty and "items"
  // would not be logged.
  gMapHeaderBlock.mapObjectActive = 60;
  gPausedNow = true;
  RenderFrame();
  // The unit record is added first with key 100 and the effect second with key 50, so the sorted
  // flush draws the effect first. Fog follows both, covering what they drew, and the interface
  // comes after the fog. The pause banner is the last thing drawn before the frame is presented.
  EXPECT_EQ(log_, (std::vector<std::string>{"units", "dying", "effects", "items", "decorations", "effect record",
                                            "unit record", "fog", "selection box", "order marker", "interface",
                                            "chat line", "statistics", "tooltip", "trigger pass 1", "page",
                                            "paused?", "pause banner", "present"}));
  log_.clear();
  gPausedNow = false;
  RenderFrame();
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "pause banner"), 0);
  // The draw list starts empty every frame: two records again, not four.
  EXPECT_EQ(gDrawListCount, 2);
}

TEST_F(FrameRenderTest, EachFrameSetsTheTerrainPhaseAndTheCullRectangle) {
  gViewX = 64;
  gViewY = 32;
  for (uint32_t tick : {0u, 4u, 20u, 24u, 36u, 40u}) {
    gMapHeaderBlock.tick = tick;
    RenderFrame();
    // This only shows that the frame passes on the current tick; the fixed value for tick 24 below
    // also pins the phase function itself (24 / 4 = entry 6).
    EXPECT_EQ(gTerrainPhase, TerrainPhaseOfTick(tick));
  }
  gMapHeaderBlock.tick = 24;  // entry 6 of the ping-pong: 4
  RenderFrame();
  EXPECT_EQ(gTerrainPhase, 4);
  EXPECT_EQ(gViewCullRect.left, 64 - 128);
  EXPECT_EQ(gViewCullRect.top, 32 - 128);
  EXPECT_EQ(gViewCullRect.right, 64 + 96 + 128);
  EXPECT_EQ(gViewCullRect.bottom, 32 + 64 + 128);
}

TEST_F(FrameRenderTest, AFrameDrawsNoRandomNumber) {
  gMapHeaderBlock.gameRandom.seed = 1234;
  gMapHeaderBlock.localRandom.seed = 99;
  MapHeaderBlock before;
  std::memcpy(&before, &gMapHeaderBlock, sizeof before);
  RenderFrame();
  // Comparing the whole block catches a change to either seed and to any other header field. A
  // draw from gameRandom while rendering would make the game's state depend on how many frames
  // were shown.
  EXPECT_EQ(std::memcmp(&before, &gMapHeaderBlock, sizeof before), 0);
}

TEST_F(FrameRenderTest, UnsetPassesDrawNothingAndTheFrameIsStillPresented) {
  RenderFrameCallsReset();
  int presented = 0;
  // The callback cannot capture `presented`, so it goes through a static pointer that is set again
  // on each run. The pointer outlives the local, but TearDown resets the callback before another
  // frame could use it.
  static int* counter;
  counter = &presented;
  gRenderFrameCalls.present = [] { ++*counter; };
  RenderFrame();
  EXPECT_EQ(presented, 1);
}

}  // namespace
