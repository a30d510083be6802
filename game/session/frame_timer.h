// The frame timer: on every pass of the game loop it decides which of the
// four things are due (read input, synchronise, step the world one tick,
// draw), by the game speed's tick interval and the pacing mode. Quantised
// pacing (the default) drops the ticks that fall behind; catch-up pacing
// steps them without drawing, at most 50 in a row; replays have their own
// schedules. A frame the timer asks for is drawn when the pass stepped or
// read input, or when a display frame has passed since the last one drawn:
// a screen shows no more, so the passes between only wait.
#pragma once

#include <cstdint>

struct FrameDue {
  bool input = false, sync = false, step = false, draw = false;
};
extern FrameDue gFrameDue;

struct FramePacing {
  // Catch-up: the time the next tick is due, less one interval. Quantised:
  // the number of the last time slot stepped (at the loop's start: the time).
  uint32_t reference = 0;
  uint32_t catchUpCount = 0;  // ticks stepped since the last draw
  uint32_t replaySteps = 0;   // replay ticks stepped since the last draw
  bool fixedSchedule = false; // the fixed replay schedule has started
  uint32_t passTime = 0;      // the clock reading of this pass
  uint32_t lastDraw = 0;      // the pass time of the last frame drawn
};
extern FramePacing gFramePacing;

// A catch-up game draws after this many ticks stepped in a row.
inline constexpr uint32_t kCatchUpDrawEvery = 50;

// Replay speeds 0-3: milliseconds per tick and ticks per drawn frame.
inline constexpr uint32_t kReplayIntervals[4] = {2, 5, 11, 22};
inline constexpr uint32_t kReplayDrawEvery[4] = {200, 120, 60, 30};

// The length of a frame of a 60 Hz display in milliseconds.
inline constexpr uint32_t kDisplayFrameMs = 16;

// Sets gFrameDue for this pass.
void FrameTimer();
// The reference for a loop starting now (whose first frame is drawn at once).
void FramePacingStart(uint32_t now);

// Whether a pass at `now` draws: the timer asked for a frame (`drawDue`), and
// the pass stepped the world, read input, or a display frame has passed since
// the frame drawn at `lastDraw`.
bool FrameDrawPaced(bool drawDue, bool stepped, bool inputRead, uint32_t now, uint32_t lastDraw);
// After the pass at gFramePacing.passTime: the time of the next pass, when
// the next tick falls due or the next display frame, whichever comes first.
uint32_t FrameWakeTime();

// The in-game options' frame-skip switch: flips the local pacing mode and
// sends it to every machine through the catch-up command.
void FrameSkipToggle();
// Run by the catch-up command after it stored its argument in gCatchUp: a
// nonzero mode becomes 1 and the next tick is due one interval from now;
// either way the player is told by a message line.
void CatchUpApply();
// When play resumes in a game of this machine alone in catch-up mode, the
// next tick is due one interval from now: time spent in a menu is not made up.
void CatchUpResync();
