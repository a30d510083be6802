#include "game/ui/layout/minimap_mouse.h"

#include <string>
#include <vector>

#include "game/interface/selection_state.h"
#include "game/ui/panel/panel_calls.h"
#include "game/ui/tests/layout_fixture.h"
#include "game/ui/tests/raw_picture.h"
#include "platform/win/window.h"

namespace {

std::vector<std::string> gIssued;

class MinimapMouseTest : public LayoutFixture {
 protected:
  MinimapMouseTest() {
    gIssued.clear();
    gTargetingMode = 0;
    gLayoutIssuerCalls.orderAtPoint = [](uint32_t kind, int32_t x, int32_t y) {
      gIssued.push_back("order " + std::to_string(kind) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    gLayoutIssuerCalls.castAtPoint = [](uint32_t ability, int32_t x, int32_t y) {
      gIssued.push_back("cast " + std::to_string(ability) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    // The panel's mode reset clears the targeting through the panel's table.
    gPanelSelectionCalls.clearTargeting = [] { gIssued.push_back("reset"); };
    Screen(800, 600);
  }
  static void Event(int32_t x, int32_t y) {
    gInputState.current.x = x;
    gInputState.current.y = y;
  }
  static void Pointer(int32_t x, int32_t y) {
    gInputState.mouseX = static_cast<uint16_t>(x);
    gInputState.mouseY = static_cast<uint16_t>(y);
  }
};

TEST_F(MinimapMouseTest, APressStartsADragOrGivesTheTargetedOrderThere) {
  Layout(256, 256);  // minimap 115 x 115 at (329, 470)
  struct Case {
    uint32_t mode;
    std::vector<std::string> issued;
    bool drags;
  };
  // (329 + 10, 470 + 20): cell 10 x 256 / 115 = 22, 20 x 256 / 115 = 44.
  const Case cases[] = {
      {0, {}, true},
      {6, {}, true},
      {4, {"order 4 704,1408", "reset"}, false},
      {41, {"order 41 704,1408", "reset"}, false},
      {42, {"cast 0 704,1408", "reset"}, false},
      {73, {"cast 31 704,1408", "reset"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    gIssued.clear();
    gMinimapDrag = 0;
    gTargetingMode = c.mode;
    Event(339, 490);
    EXPECT_TRUE(MinimapPress());
    EXPECT_EQ(gIssued, c.issued);
    EXPECT_EQ(gMinimapDrag, c.drags ? 1 : 0);
  }
  EXPECT_EQ(gLayoutIssuerCalls.orderAtPoint.count, 2u);
  EXPECT_EQ(gLayoutIssuerCalls.castAtPoint.count, 2u);

  // Off the minimap nothing is taken, whatever the mode.
  gIssued.clear();
  gTargetingMode = 4;
  Event(329 + 115, 480);
  EXPECT_FALSE(MinimapPress());
  EXPECT_FALSE(MinimapRightPress());
  EXPECT_TRUE(gIssued.empty());
  EXPECT_EQ(gTargetingMode, 4u);
}

TEST_F(MinimapMouseTest, BelowTheImageOfAWideMapIsOffTheMinimap) {
  Layout(128, 64);  // 115 x 64 at (329, 496)
  Event(400, 496 + 63);
  EXPECT_TRUE(MinimapPress());
  Event(400, 496 + 64);
  EXPECT_FALSE(MinimapPress());
  Event(400, 495);
  EXPECT_FALSE(MinimapPress());
  Pointer(400, 470 + 100);
  EXPECT_FALSE(MinimapHover());
  Pointer(400, 500);
  EXPECT_TRUE(MinimapHover());
}

TEST_F(MinimapMouseTest, ARightPressMovesExceptDuringAReplay) {
  Layout(64, 64);  // one pixel a cell at (355, 496)
  Event(355 + 5, 496 + 7);
  EXPECT_TRUE(MinimapRightPress());
  EXPECT_EQ(gIssued, std::vector<std::string>{"order 4 160,224"});
  gSessionCalls.replayPlaying = [] { return true; };
  EXPECT_TRUE(MinimapRightPress());
  EXPECT_EQ(gIssued.size(), 1u);
}

TEST_F(MinimapMouseTest, TheDragKeepsThePointerOnTheMinimapAndTheViewFollows) {
  Layout(256, 256);
  gMinimapDrag = 1;
  // Far outside to the top right: the pointer stays on the top-right pixel,
  // the view at the map's right edge and top.
  Pointer(799, 0);
  MinimapDragFollow();
  EXPECT_EQ(gInputState.mouseX, 329 + 114);
  EXPECT_EQ(gInputState.mouseY, 470);
  plat::Point p{};
  ASSERT_TRUE(plat::GetCursorPos(&p));
  EXPECT_EQ(p.x, 329 + 114);
  EXPECT_EQ(p.y, 470);
  EXPECT_EQ(gViewX, gViewMaxX);
  EXPECT_EQ(gViewY, 0);
  // Far below and left: the left edge, and the bottom limited to the maximum.
  Pointer(0, 599);
  MinimapDragFollow();
  EXPECT_EQ(gInputState.mouseX, 329);
  EXPECT_EQ(gInputState.mouseY, 470 + 114);
  EXPECT_EQ(gViewX, 0);
  EXPECT_EQ(gViewY, gViewMaxY);
  // Without the drag nothing moves.
  gMinimapDrag = 0;
  Pointer(0, 0);
  MinimapDragFollow();
  EXPECT_EQ(gInputState.mouseX, 0);
  EXPECT_EQ(gViewY, gViewMaxY);
}

TEST_F(MinimapMouseTest, DraggingOnAMapSmallerThanTheScreenKeepsTheViewAtTheOrigin) {
  Layout(20, 15);
  gMinimapDrag = 1;
  Pointer(799, 599);
  MinimapDragFollow();
  EXPECT_EQ(gViewX, 0);
  EXPECT_EQ(gViewY, 0);
}

TEST_F(MinimapMouseTest, OnlyOpaquePanelPixelsAreOnThePanel) {
  Layout(64, 64);  // panel at (0, 439)
  // A 4 x 2 panel picture with a hole at (1, 0).
  const std::string raw = RawPicture(4, 2, [](int32_t x, int32_t y) { return x == 1 && y == 0 ? 0 : 5; });
  PaletteAlloc();
  gSideInterface.panel = SpriteLoadRawFromMemory({reinterpret_cast<const uint8_t*>(raw.data()), raw.size()});
  ASSERT_GE(gSideInterface.panel, 0);
  EXPECT_TRUE(OverInterfacePanel(0, 439));
  EXPECT_FALSE(OverInterfacePanel(1, 439));
  EXPECT_TRUE(OverInterfacePanel(3, 440));
  EXPECT_FALSE(OverInterfacePanel(4, 440));   // right of the picture
  EXPECT_FALSE(OverInterfacePanel(0, 441));   // below it
  EXPECT_FALSE(OverInterfacePanel(0, 438));   // above the panel's top
  EXPECT_FALSE(OverInterfacePanel(-1, 440));
}

}  // namespace
