// The part of the map a frame shows: the view position (the map pixel at the
// screen's top-left corner, moved by scrolling, centring and the minimap) and
// the cull rectangle that every producer of draw records tests positions
// against. The renderer rebuilds the rectangle at the start of every frame.
#pragma once

#include <cstdint>

extern int32_t gViewX;
extern int32_t gViewY;

// A point is inside when left <= x < right and top <= y < bottom.
struct ViewCullRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
extern ViewCullRect gViewCullRect;

// How far past the screen's edges objects still count as in view, so that
// sprites hanging over an edge are drawn (the blitters clip the rest).
inline constexpr int32_t VIEW_CULL_MARGIN = 128;

// The view position less the margin to the view position plus the screen
// size plus the margin.
void ViewCullRectBuild(int32_t screenWidth, int32_t screenHeight);

inline bool ViewCullRectContains(int32_t x, int32_t y) {
  const ViewCullRect& r = gViewCullRect;
  return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// View at 0, 0 and an empty rectangle (tests).
void MapViewReset();
