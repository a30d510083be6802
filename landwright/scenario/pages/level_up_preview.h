// What the level-up fields give at a chosen level: the experience needed and
// accumulated, the points each level-up hands out and how they fall to the
// five stats, and the per-level gains with their caps. The points are shared
// out with draws of the dialog's own generator, as the game does with its
// synchronised one; only the fields are ever stored.
#pragma once

#include <cstdint>

#include "landwright/scenario/pages/level_up_fields.h"

// Levels above this are not previewed.
inline constexpr int32_t LEVEL_UP_PREVIEW_MAX = 600;
// Draw rounds one level-up may take before its remaining points are split by
// share at once: large formula bytes would otherwise hand out billions of
// points one at a time.
inline constexpr int32_t LEVEL_UP_DRAW_ROUNDS = 256;

// The dialog's generator: numbers 0-32767 from a 32-bit linear congruence.
class LevelUpRandom {
 public:
  explicit LevelUpRandom(uint32_t seed) : state_(seed) {}
  int32_t Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int32_t>(state_ >> 16 & 0x7FFF);
  }

 private:
  uint32_t state_;
};

struct LevelUpPreview {
  int32_t expNeeded = 0;       // for the level-up from the level
  int32_t expAccumulated = 0;  // gained in total when the level is reached
  int32_t formulaValue = 0;    // points of the last level-up before the level
  int32_t points[LEVEL_UP_SHARE_COUNT] = {};  // HP, MP after the gain percents
  int32_t steps[LEVEL_UP_STEP_COUNT] = {};    // gains up to the level, capped
};

// The figures at `level` (1 and up); false, with `out` untouched, for a level
// above LEVEL_UP_PREVIEW_MAX. Shares are taken as the dialog's sliders hold
// them (0-10). Sums run in 64 bits and are shown wrapped to 32.
bool LevelUpPreviewAt(const LevelUpFields& fields, int32_t level, LevelUpRandom& random, LevelUpPreview& out);
