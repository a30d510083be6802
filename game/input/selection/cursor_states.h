// The animated cursor: each cursor state's first image, frame count and
// period, and the step that shows a state for one frame.
#pragma once

#include <cstdint>

struct CursorStateInfo {
  int32_t firstImage;
  uint32_t frames;
  uint32_t period;  // milliseconds, 0 for a still image
};
// The state's entry; ability states 42-73 with the first of their two
// images (48), an unknown state as the arrow.
CursorStateInfo CursorStateOf(uint32_t state);

// Shows `state` (first image `firstImage`) at clock `now`: a state or first
// image other than the one shown before restarts at frame 0, otherwise the
// frame advances each time the period has passed (unsigned clock).
void CursorShowState(uint32_t state, int32_t firstImage, uint32_t now);
// The state's own first image.
void CursorShowState(uint32_t state, uint32_t now);
