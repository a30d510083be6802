#include "game/session/frame_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/session/game_state_flags.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "platform/clock/manual_clock.h"

namespace {

class FrameTimerTest : public testing::Test {
 protected:
  void SetUp() override {
    GameStateFlagsReset();
    gSessionCalls = {};
    SetupDataReset();
    gSetupData.gameSpeed = 0;  // 45 ms a tick
  }
  void TearDown() override { gSessionCalls = {}; }

  // One pass at `now`: which of input, sync, step and draw are due.
  std::string PassAt(uint32_t now) {
    clock_->Set(now);
    FrameTimer();
    std::string due;
    if (gFrameDue.input) due += 'i';
    if (gFrameDue.sync) due += 's';
    if (gFrameDue.step) due += 'S';
    if (gFrameDue.draw) due += 'd';
    return due;
  }

  plat::ScopedManualClock clock_;
};

// Starts at points below and across the wrap of the millisecond clock.
constexpr uint32_t kStarts[] = {1000, 0xFFFFFFFFu - 300};

// Milliseconds a tick by game speed (16: replay speed 6), and the replay's
// fixed intervals and draw spacing of its speeds 0-3.
constexpr uint32_t kSpeedInterval[17] = {45, 47, 50, 52, 55, 58, 62, 66, 71, 76, 83, 90, 100, 111, 125, 142, 142};
constexpr uint32_t kReplayInterval[4] = {2, 5, 11, 22};
constexpr uint32_t kReplayDraws[4] = {200, 120, 60, 30};

TEST_F(FrameTimerTest, QuantisedStepsOncePerSlotOfEachSpeed) {
  for (uint32_t speed = 0; speed < 17; ++speed) {
    gSetupData.gameSpeed = speed;
    const uint32_t interval = kSpeedInterval[speed];
    const uint32_t base = 1000 * interval;  // a slot boundary
    FramePacingStart(base - 1);
    EXPECT_EQ(PassAt(base - 1), "isSd") << speed;  // the first pass: its slot is not the start time
    EXPECT_EQ(PassAt(base - 1), "d");
    EXPECT_EQ(PassAt(base), "isSd") << speed;
    EXPECT_EQ(PassAt(base + interval - 1), "d") << speed;
    // A pass after more than two intervals steps once: late ticks are dropped.
    EXPECT_EQ(PassAt(base + 3 * interval + 5), "isSd") << speed;
    EXPECT_EQ(PassAt(base + 3 * interval + 6), "d") << speed;
  }
  // Across the wrap the slot changes, so the next pass steps.
  gSetupData.gameSpeed = 0;
  FramePacingStart(0xFFFFFFF0u);
  PassAt(0xFFFFFFF0u);
  EXPECT_EQ(PassAt(0xFFFFFFFFu), "d");
  EXPECT_EQ(PassAt(3), "isSd");
}

TEST_F(FrameTimerTest, PausedPassesKeepInputSyncAndDrawing) {
  gPaused = 1;
  FramePacingStart(0);
  EXPECT_EQ(PassAt(45), "isd");
  gCatchUp = 1;
  FramePacingStart(0);
  EXPECT_EQ(PassAt(45), "isd");
  EXPECT_EQ(PassAt(46), "d");
}

TEST_F(FrameTimerTest, CatchUpStepsFiftyBehindTicksPerDraw) {
  gCatchUp = 1;
  for (uint32_t start : kStarts) {
    FramePacingStart(start);
    // A stall of 3 s: 66 ticks are due at once.
    const uint32_t now = start + 3000;
    std::string first49;
    for (int i = 0; i < 49; ++i) first49 += PassAt(now) == "isS" ? '.' : 'x';
    EXPECT_EQ(first49, std::string(49, '.')) << start;
    EXPECT_EQ(PassAt(now), "isSd") << start;  // the 50th draws
    for (int i = 0; i < 16; ++i) EXPECT_EQ(PassAt(now), "isS") << start << " " << i;
    EXPECT_EQ(PassAt(now), "d") << start;  // caught up
    EXPECT_EQ(PassAt(start + 67 * 45), "isS") << start;
  }
}

struct Line {
  static inline std::string text;
  static inline uint8_t colour[3];
};

TEST_F(FrameTimerTest, CatchUpApplyAndResyncScheduleFromNow) {
  gSessionCalls.messageLineAdd = [](const uint8_t colour[3], std::string_view text) {
    Line::text = std::string(text);
    std::copy(colour, colour + 3, Line::colour);
  };
  gCatchUp = 7;
  clock_->Set(5000);
  CatchUpApply();
  EXPECT_EQ(gCatchUp, 1u);
  EXPECT_EQ((std::vector<uint8_t>(Line::colour, Line::colour + 3)), (std::vector<uint8_t>{0, 255, 50}));
  EXPECT_EQ(PassAt(5044), "d");
  EXPECT_EQ(PassAt(5045), "isS");
  // A resync after time in a menu: the next tick is one interval away.
  clock_->Set(90000);
  CatchUpResync();
  EXPECT_EQ(PassAt(90044), "d");
  EXPECT_EQ(PassAt(90045), "isS");
  // Not in a multiplayer game.
  gMultiplayer = 1;
  clock_->Set(200000);
  CatchUpResync();
  EXPECT_EQ(PassAt(200001), "isS");

  static uint32_t sent = 99;
  gSessionCalls.issueCatchUpMode = [](uint32_t mode) { sent = mode; };
  FrameSkipToggle();
  EXPECT_EQ(gCatchUp, 0u);
  EXPECT_EQ(sent, 0u);
  FrameSkipToggle();
  EXPECT_EQ(sent, 1u);
}

struct Replay {
  static inline bool paused = false;
  static inline bool soundDraws = false;
};

TEST_F(FrameTimerTest, ReplaySpeedsFollowTheirSchedules) {
  gSessionCalls.replayPlaying = [] { return true; };
  gSessionCalls.replayPaused = [] { return Replay::paused; };
  for (uint32_t speed = 0; speed < 4; ++speed) {
    gReplaySpeed = speed;
    FramePacingStart(0);
    const uint32_t interval = kReplayInterval[speed], every = kReplayDraws[speed];
    // The first pass starts the schedule one interval on; the first tick is
    // due an interval after that.
    EXPECT_EQ(PassAt(100), "d");
    EXPECT_EQ(PassAt(100 + 2 * interval - 1), "d") << speed;
    uint32_t now = 100 + 2 * interval;
    for (uint32_t n = 1; n < every; ++n, now += interval) ASSERT_EQ(PassAt(now), "isS") << speed << " " << n;
    EXPECT_EQ(PassAt(now), "isSd") << speed;
    EXPECT_EQ(PassAt(now + interval), "isS") << speed;
  }
  // The replay panel's pause draws on every due tick and stops the schedule.
  Replay::paused = true;
  gReplaySpeed = 0;
  FramePacingStart(0);
  PassAt(0);
  EXPECT_EQ(PassAt(4), "id");
  EXPECT_EQ(gPaused, 1u);
  EXPECT_FALSE(gFramePacing.fixedSchedule);
  Replay::paused = false;
  // Speeds 4-6 are quantised at table entries 0, 8 and 16.
  for (uint32_t speed = 4; speed <= 6; ++speed) {
    gReplaySpeed = speed;
    FramePacingStart(1);
    EXPECT_EQ(PassAt(1000), "isSd");
    EXPECT_EQ(gSetupData.gameSpeed, (speed - 4) * 8);
  }
}

TEST_F(FrameTimerTest, AFrameAskedForIsDrawnOnATickOnInputOrAfterADisplayFrame) {
  const struct {
    const char* name;
    bool drawDue, stepped, inputRead;
    uint32_t now, lastDraw;
    bool draws;
  } cases[] = {
      {"a tick stepped", true, true, true, 1002, 1000, true},
      {"input read, the tick's commands missing", true, false, true, 1002, 1000, true},
      {"a display frame passed", true, false, false, 1016, 1000, true},
      {"more than one passed", true, false, false, 1400, 1000, true},
      {"nothing, within a display frame", true, false, false, 1015, 1000, false},
      {"nothing, the last draw this pass", true, false, false, 1000, 1000, false},
      {"a display frame passed across the wrap", true, false, false, 6, 0xFFFFFFF6u, true},
      {"nothing across the wrap", true, false, false, 5, 0xFFFFFFF6u, false},
      {"not asked for: catch-up steps behind", false, true, true, 1400, 1000, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FrameDrawPaced(c.drawDue, c.stepped, c.inputRead, c.now, c.lastDraw), c.draws) << c.name;
}

TEST_F(FrameTimerTest, ThePassAfterOneWakesAtTheNextTickOrDisplayFrame) {
  // Each mode after a pass at `now`, the last frame drawn at `drawn`.
  const struct {
    const char* name;
    uint32_t catchUp, replaySpeed;
    bool replay, soundTrack;
    uint32_t start, now, drawn, wake;
  } cases[] = {
      // Quantised, 45 ms: the next slot starts at 1035.
      {"quantised, a frame first", 0, 0, false, false, 1000, 1000, 1000, 1016},
      {"quantised, the tick first", 0, 0, false, false, 1000, 1030, 1030, 1035},
      {"quantised, drawn long ago", 0, 0, false, false, 1000, 1030, 900, 916},
      // Catch-up: one interval after the reference.
      {"catch-up, the tick first", 1, 0, false, false, 1000, 1040, 1040, 1045},
      {"catch-up, a frame first", 1, 0, false, false, 1000, 1001, 1000, 1016},
      {"catch-up, behind: no wait", 1, 0, false, false, 1000, 3000, 1000, 1016},
      // Replay speed 1: 5 ms ticks once its schedule runs.
      {"replay speed 1", 0, 1, true, false, 1000, 1000, 1000, 1010},
      {"replay with a sound track", 0, 4, true, true, 1000, 1000, 1000, 1001},
  };
  for (const auto& c : cases) {
    gCatchUp = c.catchUp;
    gReplaySpeed = c.replaySpeed;
    static bool replay, soundTrack;
    replay = c.replay;
    soundTrack = c.soundTrack;
    gSessionCalls.replayPlaying = [] { return replay; };
    gSessionCalls.replayHasSoundTrack = [] { return soundTrack; };
    gSessionCalls.replaySoundPacing = [] { return true; };
    FramePacingStart(c.start);
    if (!c.catchUp) PassAt(c.start);  // the loop's first pass takes the slot
    PassAt(c.now);
    gFramePacing.lastDraw = c.drawn;
    EXPECT_EQ(FrameWakeTime(), c.wake) << c.name;
  }
}

TEST_F(FrameTimerTest, ReplaySoundTrackPacesTheTicks) {
  gSessionCalls.replayPlaying = [] { return true; };
  gSessionCalls.replayHasSoundTrack = [] { return true; };
  gSessionCalls.replaySoundPacing = [] { return Replay::soundDraws; };
  Replay::soundDraws = true;
  EXPECT_EQ(PassAt(10), "d");
  Replay::soundDraws = false;
  EXPECT_EQ(PassAt(11), "isS");
  Replay::soundDraws = false;
}

}  // namespace
