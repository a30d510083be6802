// The size of the view the frame is drawn into: the display's back surface.
#pragma once

#include <cstdint>

#include "w95_lib/display/display_state.h"

inline int32_t RenderScreenWidth() { return gDisplayState.width; }
inline int32_t RenderScreenHeight() { return gDisplayState.height; }

// The view's size in cells (one more than fits, for the partial cells at the
// edges) and its half and quarter widths and half height in pixels.
struct ViewSpan {
  int32_t cellsWide, cellsHigh;
  int32_t halfWidth, quarterWidth, halfHeight;
};
extern ViewSpan gViewSpan;
// Recomputes the view span for the display's size.
void ViewComputeTileSpan();
