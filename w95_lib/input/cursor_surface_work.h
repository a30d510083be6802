// Inside the cursor module: the three surface operations of the cursor
// (save what lies under it, restore that, draw the image), each limited to
// the part of the 32 x 32 square that lies on the screen.
#pragma once

#include <cstdint>

#include "platform/display/surface.h"
#include "platform/win/win_types.h"

namespace cursor_detail {

// The part of the square at (x, y) that lies on a screen of `width` x
// `height` pixels: where it is on the screen and which part of the image it
// shows. Empty when the square is off the screen.
struct CursorOnScreen {
  plat::Point screen;
  plat::Rect image;
  bool Empty() const { return image.Empty(); }
};
CursorOnScreen CursorClip(int32_t x, int32_t y, int32_t width, int32_t height);

// Copies the screen's pixels under the cursor at (x, y) into `store` at (0, 0).
void SaveUnder(plat::DirectDrawSurface& screen, plat::DirectDrawSurface& store, int32_t x, int32_t y);
// Copies them back from `store` to the screen.
void RestoreUnder(plat::DirectDrawSurface& screen, plat::DirectDrawSurface& store, int32_t x, int32_t y);
// Draws the image at (x, y) with its colour key.
void DrawImage(plat::DirectDrawSurface& screen, plat::DirectDrawSurface& image, int32_t x, int32_t y);

}  // namespace cursor_detail
