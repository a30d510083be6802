// Scrolling: the step table, the edges and their cursor, the arrow keys'
// acceleration and the replay limiter.
#include "game/input/view_scroll.h"

#include "game/input/game_input.h"
#include "game/input/tests/input_fixture.h"

namespace inputtest {
namespace {

using ViewScrollTest = InputFixture;

TEST_F(ViewScrollTest, StepTableEntryByEntry) {
  const uint8_t expected[16][8] = {
      {64, 64, 64, 64, 64, 64, 64, 64}, {56, 56, 56, 56, 56, 56, 56, 56}, {48, 48, 48, 48, 48, 48, 48, 48},
      {32, 32, 32, 32, 32, 32, 32, 40}, {2, 4, 8, 16, 16, 32, 32, 32},    {1, 2, 4, 8, 16, 28, 28, 28},
      {1, 2, 4, 8, 16, 18, 19, 24},     {1, 2, 4, 8, 17, 18, 19, 20},     {1, 2, 4, 8, 13, 14, 15, 16},
      {1, 2, 4, 8, 11, 12, 13, 14},     {1, 2, 4, 8, 9, 10, 11, 12},      {1, 2, 4, 6, 7, 8, 9, 9},
      {1, 2, 3, 4, 5, 6, 6, 6},         {1, 2, 3, 4, 4, 4, 4, 4},         {1, 2, 2, 2, 2, 2, 2, 2},
      {1, 1, 1, 1, 1, 1, 1, 1},
  };
  for (uint32_t speed = 0; speed < 16; ++speed) {
    for (uint32_t accel = 0; accel < 8; ++accel) {
      gSetupData.scrollSpeed = speed;
      gScroll.accel = accel;
      EXPECT_EQ(ScrollStep(), expected[speed][accel]) << speed << " " << accel;
    }
  }
  // A speed outside the table reads its last row.
  gSetupData.scrollSpeed = 99;
  gScroll.accel = 0;
  EXPECT_EQ(ScrollStep(), 1);
}

TEST_F(ViewScrollTest, EdgesAndTheirCursorImages) {
  struct Case {
    int32_t x, y;
    int32_t image;
    int32_t dx, dy;
  };
  gSetupData.scrollSpeed = 0;  // 64 a step
  const Case cases[] = {
      {0, 0, 9, -64, -64},   {799, 0, 3, 64, -64}, {799, 599, 6, 64, 64}, {0, 599, 12, -64, 64},
      {0, 300, 8, -64, 0},   {400, 0, 1, 0, -64},  {799, 300, 2, 64, 0},  {400, 599, 4, 0, 64},
  };
  for (const Case& c : cases) {
    gViewX = gViewY = 1000;
    gScroll = {};
    gInputState.mouseX = static_cast<uint16_t>(c.x);
    gInputState.mouseY = static_cast<uint16_t>(c.y);
    GameInput();
    EXPECT_EQ(gSoftwareCursor.imageIndex.load(), c.image) << c.x << "," << c.y;
    EXPECT_EQ(gViewX, 1000 + c.dx);
    EXPECT_EQ(gViewY, 1000 + c.dy);
  }
}

TEST_F(ViewScrollTest, LimitsAtZeroAndTheMaximum) {
  gSetupData.scrollSpeed = 0;
  fakes.viewMaxX = 1000;
  gViewX = 30;
  ScrollLeft();  // would pass 0: lands on 0 and does not count as a scroll
  EXPECT_EQ(gViewX, 0);
  EXPECT_EQ(gScroll.scrolled, 0);
  ScrollLeft();
  EXPECT_EQ(gViewX, 0);
  gViewX = 980;
  ScrollRight();
  EXPECT_EQ(gViewX, 1000);
  EXPECT_EQ(gScroll.scrolled, 1);
  gScroll.scrolled = 0;
  gViewX = 1200;  // beyond a smaller map's limit
  ScrollRight();
  EXPECT_EQ(gViewX, 1000);
  EXPECT_EQ(gScroll.scrolled, 0);
}

TEST_F(ViewScrollTest, AHeldArrowClimbsItsRowThenFallsAStepAFrame) {
  gSetupData.scrollSpeed = 6;
  gViewX = 2000;
  HoldKey(0x4B, true);
  std::vector<int32_t> moved;
  for (int frame = 0; frame < 9; ++frame) {
    const int32_t before = gViewX;
    GameInput();
    moved.push_back(before - gViewX);
    EXPECT_EQ(gSoftwareCursor.imageIndex.load(), 0);  // keys show image 0
  }
  EXPECT_EQ(moved, (std::vector<int32_t>{1, 2, 4, 8, 16, 18, 19, 24, 24}));
  HoldKey(0x4B, false);
  std::vector<uint32_t> accel;
  for (int frame = 0; frame < 9; ++frame) {
    GameInput();
    accel.push_back(gScroll.accel);
  }
  EXPECT_EQ(accel, (std::vector<uint32_t>{6, 5, 4, 3, 2, 1, 0, 0, 0}));
  // An edge that scrolls keeps the arrows still.
  HoldKey(0x4D, true);
  gInputState.mouseX = 0;
  const int32_t before = gViewX;
  GameInput();
  EXPECT_EQ(gViewX, before - 1);
  HoldKey(0x4D, false);
}

// A tap released before the frame reads the keys scrolls once, by the
// step of the speed's row; the next frame does not scroll again.
TEST_F(ViewScrollTest, ATappedArrowScrollsOnceEvenWhenReleasedBeforeTheFrame) {
  struct Case {
    uint8_t scan;
    int32_t dx, dy;
  };
  gSetupData.scrollSpeed = 4;  // 2 at rest
  for (const Case& c : {Case{0x4B, -2, 0}, Case{0x4D, 2, 0}, Case{0x48, 0, -2}, Case{0x50, 0, 2}}) {
    SCOPED_TRACE(c.scan);
    gViewX = gViewY = 1000;
    gScroll = {};
    Key(c.scan);
    HoldKey(c.scan, false);
    GameInput();
    EXPECT_EQ(gViewX, 1000 + c.dx);
    EXPECT_EQ(gViewY, 1000 + c.dy);
    GameInput();
    EXPECT_EQ(gViewX, 1000 + c.dx);
    EXPECT_EQ(gViewY, 1000 + c.dy);
  }
}

TEST_F(ViewScrollTest, PlaybackStepsOncePerThirtyOneMsSlot) {
  fakes.replay = true;
  gSetupData.scrollSpeed = 0;
  clock.clock().Set(31 * 100);
  EXPECT_EQ(ScrollStep(), 64);
  EXPECT_EQ(ScrollStep(), 0);
  clock.clock().Advance(30);
  EXPECT_EQ(ScrollStep(), 0);
  clock.clock().Advance(1);
  EXPECT_EQ(ScrollStep(), 64);
  fakes.replay = false;
  EXPECT_EQ(ScrollStep(), 64);
  EXPECT_EQ(ScrollStep(), 64);
}

}  // namespace
}  // namespace inputtest
