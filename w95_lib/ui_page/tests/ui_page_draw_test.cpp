/*
 * Draws the demo page and compares single pixels with the colours that its sprites, texts and
 * movie frames must leave there. The fixture loads a fresh page and fills the back surface with
 * one paper colour before each test, so a pixel still in that colour shows that nothing was drawn
 * on it. Tests of a single control change its fields and call DrawOnly, which silences the others.
 * The animation tests also move the clock by hand, because the frame on show depends on the time
 * passed between two draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/display_device.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/message_pump.h"
#include "platform/win/null_backend.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"

#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/screenshot/screen_shot.h"
#include "w95_lib/ui_page/tests/ui_page_fixtures.h"

namespace {

using namespace ui_page_test;

// The checks for undrawn pixels tell something only as long as no demo sprite has this colour.
constexpr uint16_t kPaper = 0x0841;

class UiPageDrawTest : public UiPageTest {
 protected:
  void SetUp() override {
    UiPageTest::SetUp();
    LoadDemo(page_);
    FillBack(kPaper);
  }
  void TearDown() override {
    UiPageFree(page_);
    UiPageTest::TearDown();
  }
  // The screen colour of a demo sprite (solid colour index 10 + its number).
  uint16_t SpriteColour(int32_t sprite) const {
    // paletteMark is the table of the page's first palette. Sprites from
    // kSpritesBeforeSecondPalette on were stored after the second one and take their colours from
    // the table behind it.
    const int32_t table = page_.paletteMark + (sprite < kSpritesBeforeSecondPalette ? 0 : 1);
    return Colour(table, 10 + sprite);
  }
  // Draws only the given control (the others are switched off).
  void DrawOnly(int32_t control) {
    // All controls are saved, but only the silenced ones are copied back, so whatever the draw
    // changes in the drawn control's own record stays there for the test to see.
    std::vector<UiControl> saved = page_.controls;
    for (size_t i = 0; i < page_.controls.size(); ++i) {
      if (static_cast<int32_t>(i) != control) page_.controls[i].flags = 0;
    }
    UiPageDraw(page_, nullptr);
    for (size_t i = 0; i < saved.size(); ++i) {
      if (static_cast<int32_t>(i) != control) page_.controls[i] = saved[i];
    }
  }

  // The movie frame shown in a control's middle, -1 for none.
  static int FrameOf(const UiControl& c) { return FrameAt(c.left + 16, c.top + 12); }

  UiPage page_;
};

TEST_F(UiPageDrawTest, StateSpritesFollowTheState) {
  struct Case {
    int32_t state;
    int32_t sprite;  // -1: nothing drawn
  } cases[] = {{UI_STATE_NORMAL, kSpriteNormal},
               {UI_STATE_HOVER, kSpriteHover},
               {UI_STATE_PRESSED, kSpritePressed},
               {UI_STATE_DISABLED, -1},
               {3, -1}};
  for (const Case& k : cases) {
    FillBack(kPaper);
    page_.controls[kButton].state = k.state;
    DrawOnly(kButton);
    const uint16_t expected = k.sprite < 0 ? kPaper : SpriteColour(k.sprite);
    // The button's sprite is 40 x 20 pixels at (20, 20), so its last pixel is (20 + 40 - 1, 20 +
    // 20 - 1) = (59, 39), and (60, 40) is the first one diagonally outside it.
    EXPECT_EQ(BackAt(20, 20), expected) << "state " << k.state;
    EXPECT_EQ(BackAt(59, 39), expected) << "state " << k.state;
    EXPECT_EQ(BackAt(60, 40), kPaper);
  }
  // The sprites of the two palettes differ in colour.
  EXPECT_NE(Colour(page_.paletteMark, 11), Colour(page_.paletteMark + 1, 11));
}

TEST_F(UiPageDrawTest, WholePageDrawsInControlOrder) {
  UiPageDraw(page_, nullptr);
  EXPECT_EQ(BackAt(0, 0), SpriteColour(kSpriteBackground));
  // The background and the button both cover (30, 30); the button comes later in the control
  // order, so its colour is the one that remains.
  EXPECT_EQ(BackAt(30, 30), SpriteColour(kSpriteNormal)) << "drawn over the background";
  EXPECT_EQ(BackAt(100, 100), kPaper);
}

TEST_F(UiPageDrawTest, HorizontalSliderLaysItsPartsAlongX) {
  UiControl& s = page_.controls[kSlider];
  s.sliderValue = 5;
  DrawOnly(kSlider);
  // Decrease arrow 20-29, track from 30, thumb at 30 + (100 - 10) x 5 / 10, increase arrow 130-139.
  EXPECT_EQ(BackAt(20, 80), SpriteColour(kSpriteDecrease));
  EXPECT_EQ(BackAt(30, 80), SpriteColour(kSpriteTrack));
  // Columns 74 and 75 are the two sides of the thumb's left edge: 90 x 5 / 10 = 45, and 30 + 45 =
  // 75. Ten columns wide, the thumb ends at 84 and the track shows again from 85.
  EXPECT_EQ(BackAt(74, 95), SpriteColour(kSpriteTrack));
  EXPECT_EQ(BackAt(75, 95), SpriteColour(kSpriteThumb));
  EXPECT_EQ(BackAt(84, 80), SpriteColour(kSpriteThumb));
  EXPECT_EQ(BackAt(85, 80), SpriteColour(kSpriteTrack));
  EXPECT_EQ(BackAt(130, 80), SpriteColour(kSpriteIncrease));

  // The action selects the held sprite of one arrow only; the pixel on the opposite arrow checks
  // that it keeps its normal sprite.
  s.sliderAction = UI_SLIDER_DECREASE;
  DrawOnly(kSlider);
  EXPECT_EQ(BackAt(20, 80), SpriteColour(kSpriteDecreaseHeld));
  EXPECT_EQ(BackAt(130, 80), SpriteColour(kSpriteIncrease));
  s.sliderAction = UI_SLIDER_INCREASE;
  s.sliderValue = 9;
  DrawOnly(kSlider);
  EXPECT_EQ(BackAt(20, 80), SpriteColour(kSpriteDecrease));
  EXPECT_EQ(BackAt(130, 80), SpriteColour(kSpriteIncreaseHeld));
  EXPECT_EQ(BackAt(111, 80), SpriteColour(kSpriteThumb)) << "30 + 90 x 9 / 10";
}

TEST_F(UiPageDrawTest, VerticalSliderLaysItsPartsAlongY) {
  page_.controls[kColumn].sliderValue = 2;
  DrawOnly(kColumn);
  // Decrease arrow 20-29, thumb at 30 + (100 - 10) x 2 / 5 = 66, increase arrow from 130.
  EXPECT_EQ(BackAt(160, 20), SpriteColour(kSpriteColumnDecrease));
  EXPECT_EQ(BackAt(165, 66), SpriteColour(kSpriteColumnThumb));
  EXPECT_EQ(BackAt(165, 75), SpriteColour(kSpriteColumnThumb));
  // The thumb is ten rows high and covers 66 to 75. Row 76 shows the paper, since this slider
  // draws no track behind its thumb.
  EXPECT_EQ(BackAt(165, 76), kPaper);
  EXPECT_EQ(BackAt(175, 130), SpriteColour(kSpriteColumnIncrease));
  EXPECT_EQ(BackAt(176, 30), kPaper) << "nothing laid out along x";
}

TEST_F(UiPageDrawTest, NumbersThePageDidNotLoadDrawNothing) {
  UiControl& c = page_.controls[kButton];
  // Sprite numbers count from the page's own first sprite, so kDemoSprites is the first number
  // past its last one. The others lie far above the range and below zero.
  for (int32_t n : {int32_t{kDemoSprites}, 5000, -2, INT32_MIN}) {
    FillBack(kPaper);
    c.spriteNormal = n;
    DrawOnly(kButton);
    EXPECT_EQ(BackAt(20, 20), kPaper) << n;
  }
  // A sprite loaded after the page is not the page's.
  ASSERT_EQ(SpriteLoadFromMemory(AsSpan(SolidSprite(40, 20, 99))), page_.spriteMark + kDemoSprites);
  // The store now holds a sprite at spriteMark + kDemoSprites, so a check against the store's
  // count alone would let this number through; the limit has to be the page's own sprite count.
  c.spriteNormal = kDemoSprites;
  DrawOnly(kButton);
  EXPECT_EQ(BackAt(20, 20), kPaper);
  // Removes the extra sprite, so the store is back at the end of the page's sprites before
  // TearDown frees the page.
  SpriteStoreTruncate(page_.spriteMark + kDemoSprites);

  // A slider without range or without room for its thumb draws it at the track start.
  UiControl& s = page_.controls[kSlider];
  // The range is the divisor of the thumb's offset, so with 0 the value 7 must have no effect and
  // the thumb stays at column 30.
  s.sliderRange = 0;
  s.sliderValue = 7;
  DrawOnly(kSlider);
  EXPECT_EQ(BackAt(30, 80), SpriteColour(kSpriteThumb));
}

TEST_F(UiPageDrawTest, FrameOutlinesTheRectangle) {
  // The assignment replaces all other flags, so the outline is the only thing drawn, and the paper
  // at (60, 60) shows that the inside is not filled.
  page_.controls[kField].flags = UI_CONTROL_FRAME;
  DrawOnly(kField);
  EXPECT_EQ(BackAt(20, 50), 0xFFFF);
  // DrawRect(left, top, right - left, bottom - top): the last column and row
  // inside the rectangle.
  EXPECT_EQ(BackAt(118, 50), 0xFFFF);
  EXPECT_EQ(BackAt(20, 68), 0xFFFF);
  EXPECT_EQ(BackAt(118, 68), 0xFFFF);
  EXPECT_EQ(BackAt(119, 69), kPaper);
  EXPECT_EQ(BackAt(60, 60), kPaper);
}

TEST_F(UiPageDrawTest, BitmapTextByStateAndLineByLine) {
  // A fixed narrow font of 4 x 5 cells, every pixel ink.
  static const std::vector<uint8_t> glyphs(256 * 4 * 5, 1);
  ASSERT_TRUE(FontRegister(1, FONT_TYPE_NARROW_FIXED, 4, 5, glyphs.data()));
  // Entry i holds 0x1000 + i, so a pixel read back tells which index was used: colourNormal 0x1234
  // is cut to its low byte 0x34 and appears as 0x1034.
  for (int i = 0; i < 256; ++i) gTextState.textColours[i] = static_cast<uint16_t>(0x1000 + i);
  UiControl& c = page_.controls[kField];
  c.flags = UI_CONTROL_TEXT;
  c.narrowFontSlot = 1;
  c.wideFontSlot = 1;
  c.textDx = 3;
  c.textDy = 2;
  c.colourNormal = 0x1234;  // low byte
  c.colourPressed = 0x40;
  c.colourHover = 0x41;
  c.colourDisabled = 0x42;
  std::strcpy(c.text, "AB\r\nC");

  // Without the switch the text goes to the device context, and there is none.
  DrawOnly(kField);
  EXPECT_EQ(BackAt(23, 52), kPaper);

  page_.bitmapText = 1;
  struct Case {
    int32_t state;
    uint16_t colour;
  } cases[] = {{UI_STATE_NORMAL, 0x1034}, {UI_STATE_PRESSED, 0x1040}, {UI_STATE_HOVER, 0x1041},
               {3, 0x1041}, {UI_STATE_DISABLED, 0x1042}};
  // State 3 takes the hover colour for text, although the same state draws no sprite in
  // StateSpritesFollowTheState.
  for (const Case& k : cases) {
    FillBack(kPaper);
    c.state = k.state;
    DrawOnly(kField);
    // The text starts at (20 + 3, 50 + 2) = (23, 52). A covers columns 23 to 26 and B 27 to 30, in
    // rows 52 to 56, so (30, 56) is the last pixel of B and column 31 is where a glyph for the CR
    // would begin.
    EXPECT_EQ(BackAt(23, 52), k.colour) << k.state;
    EXPECT_EQ(BackAt(30, 56), k.colour) << "second glyph of the first line";
    EXPECT_EQ(BackAt(31, 52), kPaper) << "the CR LF pair is not drawn";
    EXPECT_EQ(BackAt(23, 57), kPaper) << "two pixels between the lines";
    EXPECT_EQ(BackAt(23, 59), k.colour) << "second line at 2 + 5 + 2";
    EXPECT_EQ(BackAt(27, 59), kPaper);
  }
  // Without a CR the text is one string.
  FillBack(kPaper);
  c.state = UI_STATE_NORMAL;
  std::strcpy(c.text, "ABC");
  DrawOnly(kField);
  // C is now the third glyph of the first line, in columns 23 + 2 x 4 = 31 to 34.
  EXPECT_EQ(BackAt(34, 52), 0x1034);
  EXPECT_EQ(BackAt(23, 59), kPaper);
}

TEST_F(UiPageDrawTest, AnimationAdvancesAndStopsOnItsLastFrame) {
  const UiControl& c = page_.controls[kHeldMovie];
  DrawOnly(kHeldMovie);
  ASSERT_TRUE(page_.animations[kHeldMovie].movie);
  EXPECT_EQ(FrameOf(c), 0);
  EXPECT_EQ(c.animationData, 0u) << "the record keeps its file value";
  // Not yet due: the same frame is copied again.
  clock_->Advance(99);
  // Wiping the surface first shows that a draw before the frame is due still copies the frame, and
  // does not rely on the pixels of the previous draw.
  FillBack(kPaper);
  DrawOnly(kHeldMovie);
  EXPECT_EQ(FrameOf(c), 0);
  // 99 + 1 completes the 100 ms of the first frame, so this draw is the first to move on.
  clock_->Advance(1);
  DrawOnly(kHeldMovie);
  EXPECT_EQ(FrameOf(c), 1);
  clock_->Advance(100);
  DrawOnly(kHeldMovie);
  EXPECT_EQ(FrameOf(c), 2);
  for (int i = 0; i < 5; ++i) {
    clock_->Advance(100);
    DrawOnly(kHeldMovie);
    EXPECT_EQ(FrameOf(c), 2) << "stays on the last frame";
  }
  // FrameAt counts the frames from 0 while currentFrame() reads 3 with frame 2 on show, so the two
  // numbers differ by one here.
  EXPECT_EQ(page_.animations[kHeldMovie].movie->currentFrame(), 3u);
  // A page without its movie block draws no animation.
  page_.controls[kHeldMovie].animationBlock = 7;
  // With the open movie dropped, the next draw has to go back to the block number, and the page
  // has no block 7.
  page_.animations[kHeldMovie].movie.reset();
  FillBack(kPaper);
  DrawOnly(kHeldMovie);
  EXPECT_EQ(BackAt(216, 32), kPaper);
  EXPECT_FALSE(page_.animations[kHeldMovie].movie);
}

TEST_F(UiPageDrawTest, AnAnimationStepPaintsWhatTheMainWindowHasPendingBlack) {
  // This thread is the window thread; the page runs on a game thread.
  plat::NullBackend backend;
  plat::WindowSystemInit(backend);
  plat::WNDCLASS wc;
  wc.lpfnWndProc = plat::DefWindowProc;
  wc.lpszClassName = "Main";
  ASSERT_TRUE(plat::RegisterClass(wc));
  gAppContext.mainWindow =
      plat::CreateWindowEx(0, "Main", "", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, 800, 600, 0, 0, 0, nullptr);
  // Clears what creating the window left to be painted, so that the rectangle invalidated below is
  // the only pending region.
  plat::ValidateRect(gAppContext.mainWindow, nullptr);
  {
    plat::DesktopPaint paint;
    // White everywhere makes the pixels that the animation step paints black stand out.
    std::fill_n(paint.pixels(), paint.width() * paint.height(), uint16_t{0xFFFF});
  }
  const plat::Rect pending{10, 20, 50, 40};
  plat::InvalidateRect(gAppContext.mainWindow, &pending, true);

  std::atomic<bool> drawn{false};
  std::thread game([&] {
    DrawOnly(kHeldMovie);
    drawn = true;
  });
  // The window thread serves the page's request; it dispatches nothing
  // itself (its own paint would validate the window first).
  while (!drawn.load()) {
    plat::MSG msg;
    plat::PeekMessage(&msg, 0, plat::WM_USER, plat::WM_USER, plat::PM_NOREMOVE);
    std::this_thread::yield();
  }
  game.join();
  // The update region and the screen are read while the window system still runs, and the checks
  // work on these copies.
  const bool stillPending = plat::GetUpdateRect(gAppContext.mainWindow, nullptr);
  std::vector<uint16_t> screen;
  {
    plat::PrimaryFrame frame;
    screen.assign(frame.pixels(), frame.pixels() + frame.width() * frame.height());
  }
  // Comes before the pixel loop, because a failing ASSERT_EQ leaves the test at once and would
  // skip the shutdown.
  plat::WindowSystemShutdown();
  EXPECT_FALSE(stillPending) << "the region was validated";
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      // Right and bottom are exclusive: the black area is columns 10 to 49 and rows 20 to 39.
      const bool black = x >= pending.left && x < pending.right && y >= pending.top && y < pending.bottom;
      ASSERT_EQ(screen[y * 800 + x], black ? 0 : 0xFFFF) << x << "," << y;
    }
  EXPECT_EQ(FrameOf(page_.controls[kHeldMovie]), 0) << "and the frame was drawn";
}

TEST_F(UiPageDrawTest, LoopingAnimationStartsAgain) {
  const UiControl& c = page_.controls[kLoopMovie];
  std::vector<int> shown;
  for (int i = 0; i < 6; ++i) {
    DrawOnly(kLoopMovie);
    shown.push_back(FrameOf(c));
    clock_->Advance(100);
  }
  // The movie has two frames and the clock moves by one frame time after each draw, so every
  // second draw starts it again.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1, 0, 1}));
}

TEST_F(UiPageDrawTest, ModalRunDrawsAndPresentsUntilActivated) {
  // No cursor surfaces exist: the present is still the one that takes the
  // screen shot asked for.
  ScreenShotReset();
  gInputState.screenShotRequest = 1;
  // Both events are queued before the run, since UiPageRunModal keeps this thread until a control
  // is activated and the release could not be sent later.
  Button(kMouseLeftDown, 30, 30);
  Button(kMouseLeftUp, 30, 30);
  // The release ends the run without another present, so the count must grow by exactly one.
  const uint64_t before = plat::display_test::DesktopUpdateCount();
  int32_t index = -1, state = -9;
  UiPageRunModal(page_, index, state);
  EXPECT_EQ(index, kButton);
  EXPECT_EQ(state, UI_STATE_NORMAL);
  EXPECT_EQ(plat::display_test::DesktopUpdateCount(), before + 1) << "the press step drew and presented once";
  EXPECT_EQ(BackAt(0, 0), SpriteColour(kSpriteBackground));
  plat::PrimaryFrame frame;
  EXPECT_EQ(frame.pixels()[0], SpriteColour(kSpriteBackground)) << "on the screen";
  EXPECT_EQ(gInputState.screenShotRequest.load(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "00000000.jpg"));
}

}  // namespace
