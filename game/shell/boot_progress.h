// The boot progress bar over the loading picture: 181 steps (eleven of boot
// loading and one per unit type), drawn as a bar sprite whose colour pixels
// are cut to counter x 333 / 181 columns at (239, 521). The bar's palette and sprite
// (members 12 and 13 of the system archive) load on the first step; when
// they cannot, the bar stays off for the rest of the run.
#pragma once

#include <cstdint>

inline constexpr int32_t BOOT_PROGRESS_TOTAL = 181;
inline constexpr int32_t BOOT_BAR_WIDTH = 333;
inline constexpr int32_t BOOT_BAR_X = 239;
inline constexpr int32_t BOOT_BAR_Y = 521;

struct BootProgress {
  int32_t counter = 0;
  int32_t barSprite = -1;
  bool loaded = false;    // the bar's members were tried
  bool disabled = false;  // and failed
};
extern BootProgress gBootProgress;

// The bar's width after `counter` steps: counter x 333 / 181, the counter
// clamped to 0 .. 181.
int32_t BootProgressWidth(int32_t counter);

// One step: the counter rises by one (at most to 181); while the bar is on,
// it is drawn cut to its width and the frame is presented. Also the unit
// type loader's callback.
void BootProgressStep();

// Counter 0, bar not loaded (boot, tests).
void BootProgressReset();
