// The frame timer: on every pass of the game loop it decides which of the
// four things are due (read input, synchronise, step the world one tick,
// draw), by the game speed's tick interval and the pacing mode. Quantised
// pacing (the default) drops the ticks that fall behind; catch-up pacing
// steps them without drawing, at most 50 in a row; replays have their own
// schedules.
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
};
extern FramePacing gFramePacing;

// A catch-up game draws after this many ticks stepped in a row.
inline constexpr uint32_t kCatchUpDrawEvery = 50;

// Replay speeds 0-3: milliseconds per tick and ticks per drawn frame.
inline constexpr uint32_t kReplayIntervals[4] = {2, 5, 11, 22};
inline constexpr uint32_t kReplayDrawEvery[4] = {200, 120, 60, 30};

// Sets gFrameDue for this pass.
void FrameTimer();
// The reference for a loop starting now.
void FramePacingStart(uint32_t now);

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
