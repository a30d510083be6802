// The game loop: one game on the game thread as a loop of passes, each doing
// what the frame timer says is due (input, synchronisation, one world tick,
// a drawn frame) and then waiting for the next tick or display frame, until
// the game is decided, restarted or quit; and what follows each of those ends.
#pragma once

#include <array>
#include <cstdint>

// One call of a world tick: a name for tests and the call.
struct TickStep {
  const char* name;
  void (*call)();
};
inline constexpr int kTickStepCount = 17;
// The calls of one world tick after the tick counter's advance, in order.
// Tests may replace entries to watch the order.
extern std::array<TickStep, kTickStepCount> gTickSteps;
// Puts the table back to the game's own calls.
void TickStepsReset();

// One pass.
void StepFrame();
// Runs the game the caller has set up until it ends; returns to the caller
// (the front end) afterwards.
void RunGameLoop();
