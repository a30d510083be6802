/*
 * Decides on each pass of the game loop what is due and when the next pass should come. FrameTimer
 * stores the clock reading, clears gFrameDue and lets one schedule fill it: Replay, CatchUp or
 * Quantised. Each keeps its place in gFramePacing.reference, as a slot number or as a time.
 * FrameWakeTime works from that same state, so it must follow FrameTimer within the pass.
 */
#include "game/session/frame_timer.h"

#include "game/session/game_state_flags.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "platform/clock/clock.h"
#include "w95_lib/services/timer.h"
#include "w95_lib/text/text_tables.h"

FrameDue gFrameDue;
FramePacing gFramePacing;

namespace {

uint32_t Interval() { return TickIntervalForSpeed(gSetupData.gameSpeed); }

// Whether the tick one interval after the reference is due at `now`, on the
// wrapping millisecond circle.
bool TickDue(uint32_t now, uint32_t interval) { return plat::TimeReached(now, gFramePacing.reference + interval); }

// With an interval of 20 ms, a pass at 105 is in slot 5 and steps; one at 119 is still in slot 5
// and only draws. If the next comes at 190, slot 9, it steps once and slots 6 to 8 are lost. The
// interval must not be zero.
void Quantised(uint32_t now) {
  const uint32_t slot = now / Interval();
  if (slot == gFramePacing.reference) {
    gFrameDue.draw = true;
    return;
  }
  gFramePacing.reference = slot;
  gFrameDue.input = gFrameDue.sync = gFrameDue.draw = true;
  gFrameDue.step = gPaused == 0;
}

void CatchUp(uint32_t now) {
  const uint32_t interval = Interval();
  if (!TickDue(now, interval)) {
    gFrameDue.draw = true;
    gFramePacing.catchUpCount = 0;
    return;
  }
  // Moves on by one interval, not to `now`, so late ticks stay owed. With reference 1000, interval
  // 20 and the clock at 1070, three passes step for 1020, 1040 and 1060; the next tick, 1080, is
  // not due, so the fourth pass draws.
  gFramePacing.reference += interval;
  gFramePacing.catchUpCount += 1;
  gFrameDue.input = gFrameDue.sync = true;
  if (gPaused != 0) {
    gFrameDue.draw = true;
    gFramePacing.catchUpCount = 0;
    return;
  }
  gFrameDue.step = true;
  if (gFramePacing.catchUpCount >= kCatchUpDrawEvery) {
    gFrameDue.draw = true;
    gFramePacing.catchUpCount = 0;
  }
}

// After a replay tick came due: input, then either the pause's draw or the
// step (drawn when `draw`).
void ReplayTickDue(bool draw) {
  gFrameDue.input = true;
  if (SessionReplayPaused()) {
    // Makes the schedule start afresh after the pause, so paused time is not made up. At speed 3 a
    // restart at 1000 sets the reference to 1022, and the first tick is due at 1044.
    gFramePacing.fixedSchedule = false;
    gFrameDue.draw = true;
    return;
  }
  gFrameDue.sync = gFrameDue.step = true;
  gFrameDue.draw = draw;
}

void Replay(uint32_t now) {
  gPaused = SessionReplayPaused() ? 1 : 0;
  if (SessionReplayHasSoundTrack()) {
    if (SessionReplaySoundPacing()) gFrameDue.draw = true;
    else ReplayTickDue(false);
    return;
  }
  if (gReplaySpeed <= 3) {
    const uint32_t interval = kReplayIntervals[gReplaySpeed];
    if (!gFramePacing.fixedSchedule) {
      gFramePacing.reference = now + interval;
      gFramePacing.fixedSchedule = true;
    }
    if (!TickDue(now, interval)) {
      gFrameDue.draw = true;
      return;
    }
    gFramePacing.reference += interval;
    gFramePacing.replaySteps += 1;
    const bool draw = gFramePacing.replaySteps >= kReplayDrawEvery[gReplaySpeed];
    ReplayTickDue(draw);
    // A pause keeps the count, so the first tick stepped after it is drawn.
    if (gFrameDue.step && draw) gFramePacing.replaySteps = 0;
    return;
  }
  gFramePacing.fixedSchedule = false;
  // Speeds from 4 up become ordinary game speeds: 4 gives 0, 5 gives 8, 6 gives 16. This
  // overwrites the setting that Interval() reads.
  gSetupData.gameSpeed = (gReplaySpeed - 4) * 8;
  Quantised(now);
}

// The time the next tick falls due (at or before `now`: due now).
uint32_t NextTickTime(uint32_t now) {
  if (SessionReplayPlaying()) {
    // The sound track's pacing says only when asked: look every millisecond.
    if (SessionReplayHasSoundTrack()) return now + 1;
    if (gReplaySpeed <= 3)
      return gFramePacing.fixedSchedule ? gFramePacing.reference + kReplayIntervals[gReplaySpeed] : now;
  } else if (gCatchUp != 0) {
    return gFramePacing.reference + Interval();
  }
  const uint32_t interval = Interval();
  if (now / interval != gFramePacing.reference) return now;
  return now + (interval - now % interval);  // the next slot's start
}

}  // namespace

void FrameTimer() {
  const uint32_t now = TimerNow();
  gFramePacing.passTime = now;
  gFrameDue = {};
  if (SessionReplayPlaying()) Replay(now);
  else if (gCatchUp != 0) CatchUp(now);
  else Quantised(now);
}

void FramePacingStart(uint32_t now) {
  gFramePacing = {};
  gFramePacing.reference = now;
  gFramePacing.passTime = now;
  gFramePacing.lastDraw = now - kDisplayFrameMs;
}

bool FrameDrawPaced(bool drawDue, bool stepped, bool inputRead, uint32_t now, uint32_t lastDraw) {
  return drawDue && (stepped || inputRead || plat::TimeReached(now, lastDraw + kDisplayFrameMs));
}

uint32_t FrameWakeTime() {
  const uint32_t now = gFramePacing.passTime;
  const uint32_t tick = NextTickTime(now), frame = gFramePacing.lastDraw + kDisplayFrameMs;
  // Both lie within half the clock's circle of the pass: the earlier one is
  // the one reached from the other.
  return plat::TimeReached(frame, tick) ? tick : frame;
}

void FrameSkipToggle() {
  gCatchUp = gCatchUp != 0 ? 0 : 1;
  SessionCall(gSessionCalls.issueCatchUpMode, gCatchUp);
}

void CatchUpApply() {
  // Switching off leaves a time in the reference, which as a rule matches no slot number, so the
  // next quantised pass steps at once.
  if (gCatchUp != 0) {
    gCatchUp = 1;
    gFramePacing.reference = TimerNow();
  }
  static constexpr uint8_t kColour[3] = {0, 255, 50};
  SessionCall(gSessionCalls.messageLineAdd, kColour, std::string_view(gMessageLines.Line(gCatchUp != 0 ? 255 : 256)));
}

void CatchUpResync() {
  if (gMultiplayer.load() == 0 && gCatchUp != 0) gFramePacing.reference = TimerNow();
}
