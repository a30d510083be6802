#include "game/render/text_overlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/render/render_calls.h"
#include "platform/clock/manual_clock.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/gdi/tests/gdi_fixture.h"
#include "w95_lib/text/text_tables.h"
#include "world/state/map_header_block.h"

namespace {

constexpr int32_t kPanelTop = 500;
constexpr int32_t kTarget = kPanelTop - 20;

struct Calls {
  std::vector<std::string> log;
  ChatLineView chat;
};
Calls* gCalls = nullptr;

// Lines 0-299 read "line N" (line 94 + n is announcement n).
std::string MessageTable() {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

class TextOverlayTest : public gditest::GdiFixture {
 protected:
  void SetUp() override {
    GdiFixture::SetUp();
    previous_ = plat::SetActiveClock(&clock_);
    TextOverlayReset();
    RenderFrameCallsReset();
    gCalls = &calls_;
    gRenderFrameCalls.panelTop = [] { return kPanelTop; };
    gRenderFrameCalls.requestNoticeSound = [] { gCalls->log.push_back("notice"); };
    gRenderFrameCalls.chatLineClose = [] { gCalls->log.push_back("chat closed"); };
    gRenderFrameCalls.chatLine = [] { return gCalls->chat; };
    ASSERT_TRUE(gMessageLines.LoadText(MessageTable()));
    gMapHeaderBlock.tick = 0;
    AnnounceLayoutReset();
    calls_.log.clear();
  }
  void TearDown() override {
    gMessageLines.Free();
    TextOverlayReset();
    RenderFrameCallsReset();
    gCalls = nullptr;
    plat::SetActiveClock(previous_);
    GdiFixture::TearDown();
  }
  // One frame's text pass, `ms` after the last.
  void Frame(uint32_t ms) {
    clock_.Advance(ms);
    DrawTextOverlay();
  }
  // Pixels of text palette colour `index` in the rows y .. y + 19.
  static int Ink(int32_t y, int index) { return CountIn(0, y, 800, 20, Colour(index)); }
  static void Clear() { PaintBack([](int, int) { return kUntouched; }); }

  plat::ManualClock clock_{1000};
  plat::Clock* previous_ = nullptr;
  Calls calls_;
};

TEST_F(TextOverlayTest, AnAnnouncementSlidesHalfwayEveryTenMillisecondsThenRests) {
  AnnounceText("Hold the ford");
  ASSERT_TRUE(gAnnouncement.pending.active);
  EXPECT_EQ(gAnnouncement.pending.y, 600 - 2 * gTextState.measuredHeight);
  EXPECT_EQ(gAnnouncement.pending.x, (800 - gTextState.measuredWidth) / 2);
  gAnnouncement.pending.y = 576;
  // Less than 10 ms: drawn where it is, not moved.
  Frame(5);
  EXPECT_EQ(gAnnouncement.pending.y, 576);
  EXPECT_GT(Ink(576, 1), 0);
  // (y - target) / 2 + 1 up at each step: 96 -> 47 -> 23 -> 11 -> 5 -> 2 -> 0.
  for (int32_t y : {527, 503, 491, 485, 482, 480}) {
    Frame(10);
    EXPECT_EQ(gAnnouncement.pending.y, y);
  }
  EXPECT_FALSE(gAnnouncement.current.active);
  Clear();
  Frame(10);  // arrived: it rests from now on, at the target
  EXPECT_FALSE(gAnnouncement.pending.active);
  ASSERT_TRUE(gAnnouncement.current.active);
  EXPECT_GT(Ink(kTarget, 1), 0);
  Frame(4999);
  EXPECT_TRUE(gAnnouncement.current.active);
  Clear();
  Frame(1);
  EXPECT_FALSE(gAnnouncement.current.active);
  EXPECT_EQ(Ink(kTarget, 1), 0);
}

TEST_F(TextOverlayTest, AnAnnouncementSlidesAtItsPaceWhateverTheFrameRate) {
  // From 576 to 480 in 10 ms steps: 527, 503, 491, 485, 482, 480, whether
  // the frames come at a display's 16 ms or after a long wait.
  const struct {
    uint32_t frameMs;
    std::vector<int32_t> ys;
  } cases[] = {
      {16, {527, 491, 485, 480}},
      {1000, {480}},
  };
  for (const auto& c : cases) {
    AnnounceText("Hold the ford");
    gAnnouncement.pending.y = 576;
    std::vector<int32_t> ys;
    for (size_t i = 0; i < c.ys.size(); ++i) {
      Frame(c.frameMs);
      ys.push_back(gAnnouncement.pending.y);
    }
    EXPECT_EQ(ys, c.ys) << c.frameMs;
    Frame(c.frameMs);
    EXPECT_TRUE(gAnnouncement.current.active) << c.frameMs;
    gAnnouncement = AnnouncementState{};
    AnnounceLayoutReset();
  }
}

TEST_F(TextOverlayTest, ANewAnnouncementReplacesTheRestingOneOnceInPlace) {
  AnnounceText("first");
  gAnnouncement.pending.y = kTarget;
  Frame(0);
  ASSERT_TRUE(gAnnouncement.current.active);
  AnnounceText("second");
  gAnnouncement.pending.y = kTarget + 2;
  Frame(10);
  EXPECT_EQ(gAnnouncement.current.text, "first");  // still resting while the new one slides
  Frame(10);
  EXPECT_EQ(gAnnouncement.current.text, "second");
  // The text that rests, announced again, starts over from the bottom.
  AnnounceText("second");
  EXPECT_FALSE(gAnnouncement.current.active);
  EXPECT_TRUE(gAnnouncement.pending.active);
  EXPECT_GT(gAnnouncement.pending.y, kTarget);
}

TEST_F(TextOverlayTest, AnAnnouncementBelowNoPanelGoesStraightToItsTarget) {
  // Without a panel the target lies below the start: it must not drift away.
  gRenderFrameCalls.panelTop = nullptr;
  AnnounceLayoutReset();
  AnnounceText("edge");
  gAnnouncement.pending.y = 560;
  Frame(10);
  EXPECT_EQ(gAnnouncement.pending.y, 580);
  Frame(10);
  EXPECT_TRUE(gAnnouncement.current.active);
}

TEST_F(TextOverlayTest, AnnounceTextLineShowsLine94PlusNAndQueuesTheNoticeSound) {
  AnnounceTextLine(5);
  EXPECT_EQ(gAnnouncement.pending.text, "line 99");
  EXPECT_EQ(calls_.log, std::vector<std::string>{"notice"});
}

TEST_F(TextOverlayTest, LayoutResetReanchorsAndClosesTheChatLine) {
  AnnounceText("moved");
  gRenderFrameCalls.panelTop = [] { return 300; };
  AnnounceLayoutReset();
  EXPECT_EQ(gAnnouncement.targetY, 280);
  EXPECT_EQ(gAnnouncement.pending.y, 280);
  EXPECT_EQ(calls_.log, std::vector<std::string>{"chat closed"});
}

// Writes a line's two runs into slot i.
void SetLine(int i, uint32_t expiry, std::vector<uint8_t> data) {
  MessageLineSlot& slot = gMessageLineSlots[i];
  slot.active = 1;
  slot.expiry = expiry;
  std::memset(slot.data, 0, sizeof slot.data);
  std::memcpy(slot.data, data.data(), std::min(data.size(), sizeof slot.data));
}

TEST_F(TextOverlayTest, AnExpiredMessageLineIsDrawnOneLastTime) {
  // Run 1 "AB" in text palette 254's colour (set per run), run 2 empty.
  SetLine(2, 1000, {200, 10, 10, 3, 'A', 'B', 0, 1, 2, 3, 0});
  Frame(0);
  EXPECT_EQ(gMessageLineSlots[2].active, 0u);
  const uint16_t red = static_cast<uint16_t>((200 >> 3) << 11 | (10 >> 2) << 5 | (10 >> 3));
  EXPECT_GT(CountIn(0, kPanelTop - 110, 800, 20, red), 0);
  Clear();
  Frame(10);
  EXPECT_EQ(CountIn(0, kPanelTop - 110, 800, 20, red), 0);
}

TEST_F(TextOverlayTest, MessageRunsAreReadOnlyInsideTheirSlot) {
  // Lengths of 255 and 255 claim more than the 256 bytes of a slot: the
  // first run is cut at the slot's end and the second is not there.
  std::vector<uint8_t> data(256, 'x');
  data[0] = 0;
  data[1] = 200;
  data[2] = 0;
  data[3] = 255;
  SetLine(4, 5000, data);
  SetLine(0, 5000, {0, 0, 200, 0, 0, 200, 0, 255, 'y'});
  Frame(0);
  const uint16_t green = static_cast<uint16_t>((200 >> 2) << 5);
  EXPECT_GT(CountIn(0, kPanelTop - 70, 800, 20, green), 0);
  EXPECT_EQ(gMessageLineSlots[4].active, 1u);
}

TEST_F(TextOverlayTest, ChatLineShowsPrefixTextAndABlinkingCursor) {
  calls_.chat = {true, 1, "hi", ""};
  Frame(0);
  EXPECT_GT(Ink(kTarget, 0x41), 0);  // target 1's prefix colour
  EXPECT_GT(Ink(kTarget, 1), 0);
  const int withCursor = Ink(kTarget, 1);
  Clear();
  gMapHeaderBlock.tick = 4;  // bit 2 set: no cursor
  Frame(0);
  EXPECT_LT(Ink(kTarget, 1), withCursor);
  Clear();
  calls_.chat.target = 7;  // no such target: no prefix
  Frame(0);
  EXPECT_EQ(Ink(kTarget, 0x41), 0);
  Clear();
  calls_.chat.open = false;
  Frame(0);
  EXPECT_EQ(Ink(kTarget, 1), 0);
}

TEST_F(TextOverlayTest, FrameRateCountersShowTheLastWholeSecond) {
  // Off: nothing counts.
  FpsCountStep();
  DrawFpsText();
  EXPECT_FALSE(gFpsSteps.running);
  gShowFps = 1;
  // The first second shows 0 (the values left from before, at first use).
  for (int i = 0; i < 3; ++i) {
    FpsCountStep();
    FpsCountStep();
    DrawFpsText();
    clock_.Advance(100);
  }
  EXPECT_EQ(gFpsSteps.shown, 0u);
  EXPECT_EQ(gFpsFrames.shown, 0u);
  clock_.Advance(700);
  FpsCountStep();
  DrawFpsText();
  EXPECT_EQ(gFpsSteps.shown, 7u);
  EXPECT_EQ(gFpsFrames.shown, 4u);
  // Switched off and on again: the old values stay for the first second.
  gShowFps = 0;
  FpsCountStep();
  DrawFpsText();
  clock_.Advance(5000);
  gShowFps = 1;
  FpsCountStep();
  DrawFpsText();
  EXPECT_EQ(gFpsSteps.shown, 7u);
  EXPECT_EQ(gFpsFrames.shown, 4u);
  clock_.Advance(1000);
  DrawFpsText();
  EXPECT_EQ(gFpsFrames.shown, 2u);
}

}  // namespace
