/*
 * Checks the order and reach of the editor's world drawing by swapping the render callbacks for
 * lambdas that write to a shared log. SetUp builds an empty 16 by 16 map and points gLog at the
 * fixture's vector, since captureless callbacks cannot reach the fixture. TearDown clears the
 * callbacks and both editor flags, which would otherwise carry over into later tests.
 */
#include "game/render/editor_render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/render/editor_mode.h"
#include "game/render/render_calls.h"
#include "game/render/tests/render_fixture.h"
#include "world/effects/effect_drawing.h"
#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/services/draw_list.h"
#include "world/services/map_view.h"
#include "world/testing/empty_world.h"

namespace {

std::vector<std::string>* gLog = nullptr;

class EditorRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_.Open(96, 64, true);
    EmptyWorld(16, 16);
    RenderFrameCallsReset();
    MapViewReset();
    gLog = &log_;
  }
  void TearDown() override {
    RenderFrameCallsReset();
    RenderEditorModeReset();
    gEffectDrawEditor = false;
    MapViewReset();
    DrawListReset();
    display_.Close();
    gLog = nullptr;
  }

  render_test::RenderDisplay display_;
  std::vector<std::string> log_;
};

TEST_F(EditorRenderTest, PassesRunInOrderOverTheViewAndItsMargin) {
  RenderFrameCalls& c = gRenderFrameCalls;
  c.drawUnits = [] {
    gLog->push_back("units");
    // Added before the effect but with the higher key, 100 against 50, so the log shows the flush
    // sorting: the effect record comes out first.
    DrawListAdd(5, 1, 100, -1, 0, 0, 0);
  };
  c.drawDyingUnits = [] { gLog->push_back("dying"); };
  c.drawEffects = [] {
    gLog->push_back("effects");
    DrawListAdd(9, 2, 50, -1, 0, 0, 0);
  };
  c.mapObject = [](uint32_t, MapObjectView&) {
    gLog->push_back("items");
    return false;
  };
  c.drawMapDecorations = [] { gLog->push_back("decorations"); };
  c.drawEffect = [](const DrawRecord&) { gLog->push_back("effect record"); };
  c.drawUnitRecord = [](const DrawRecord&) { gLog->push_back("unit record"); };
  // The interface and present callbacks are set only to prove they stay silent; a call to either
  // would add an entry to the expected log.
  c.drawInterfacePass = [] { gLog->push_back("interface"); };
  c.present = [] { gLog->push_back("present"); };
  gMapHeaderBlock.mapObjectActive = 60;
  gMapHeaderBlock.viewX = 200;
  gMapHeaderBlock.viewY = 40;
  RenderEditorWorld();
  EXPECT_EQ(log_, (std::vector<std::string>{"units", "dying", "effects", "items", "decorations", "effect record",
                                            "unit record"}));
  // The rectangle follows the header block's view with 128 pixels added on each side: 200 - 128 =
  // 72 and 40 - 128 = -88, so it may go negative.
  EXPECT_EQ(gViewCullRect.left, 72);
  EXPECT_EQ(gViewCullRect.top, -88);
  EXPECT_EQ(gViewCullRect.right, 200 + 96 + 128);
  EXPECT_EQ(gViewCullRect.bottom, 40 + 64 + 128);
}

TEST_F(EditorRenderTest, TheInstalledDecorationsShowTheLiveObjects) {
  EditorRenderInstall();
  EXPECT_TRUE(gRenderEditorMode);
  EXPECT_TRUE(gEffectDrawEditor);
  // Cells are 32 pixels wide, so cell 12 starts at pixel 384, past the view and its margin (96 +
  // 128 = 224).
  const int inView = MapCellIndex(2, 1), outOfView = MapCellIndex(12, 12);
  gMapObjects[inView] = 3u << 8 | 7;
  gFogGrid1[inView] = 1u << 29;
  gMapObjects[outOfView] = 3u << 8 | 9;
  gMapSeenObjects[outOfView] = 1u << 8;
  RenderEditorWorld();
  EXPECT_EQ(gMapSeenObjects[inView], gMapObjects[inView]);
  EXPECT_EQ(gFogGrid2[inView], gFogGrid1[inView]);
  EXPECT_EQ(gMapSeenObjects[outOfView], 1u << 8);  // never drawn: kept as loaded
}

TEST_F(EditorRenderTest, ScreenSetupLeavesTheInterfaceAlone) {
  static int interfaceCalls = 0;
  // The static's initializer runs once per process, so a repeated run needs this reset.
  interfaceCalls = 0;
  gRenderFrameCalls.interfaceDestination = [](const BlitSurface&) { ++interfaceCalls; };
  EditorScreenSetup();
  EXPECT_EQ(interfaceCalls, 0);
}

}  // namespace
