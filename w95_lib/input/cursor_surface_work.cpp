/*
 * Copies the visible part of a square cursor between the screen and other surfaces, clipped to the
 * display. SaveUnder has to run before DrawImage, or the store would hold the cursor itself;
 * RestoreUnder needs the same position as the save. The result of a copy goes to the shared
 * display state, which a wholly hidden cursor leaves unchanged.
 */
#include "w95_lib/input/cursor_surface_work.h"

#include <algorithm>

#include "platform/display/dd_types.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/software_cursor.h"

namespace cursor_detail {

CursorOnScreen CursorClip(int32_t x, int32_t y, int32_t width, int32_t height) {
  CursorOnScreen part;
  const int32_t left = std::max(x, 0);
  const int32_t top = std::max(y, 0);
  // 64-bit sums: a position near the end of the range must not wrap.
  const int32_t right = static_cast<int32_t>(std::min<int64_t>(int64_t{x} + kCursorSide, width));
  const int32_t bottom = static_cast<int32_t>(std::min<int64_t>(int64_t{y} + kCursorSide, height));
  if (right <= left || bottom <= top) return part;
  part.screen = plat::Point{left, top};
  // The same part counted from the cursor's own corner: at x = -5 the screen part starts at 0 and
  // the image part at 5.
  part.image = plat::Rect{left - x, top - y, right - x, bottom - y};
  return part;
}

namespace {
CursorOnScreen ClipToDisplay(int32_t x, int32_t y) {
  return CursorClip(x, y, gDisplayState.width, gDisplayState.height);
}
}  // namespace

void SaveUnder(plat::DirectDrawSurface& screen, plat::DirectDrawSurface& store, int32_t x, int32_t y) {
  const CursorOnScreen part = ClipToDisplay(x, y);
  if (part.Empty()) return;
  const plat::Rect from{part.screen.x, part.screen.y, part.screen.x + part.image.width(),
                        part.screen.y + part.image.height()};
  // The saved part goes to the store's corner, whatever was clipped off, and RestoreUnder reads it
  // from there.
  gDisplayState.lastResult = store.BltFast(0, 0, &screen, &from, plat::DDBLTFAST_NOCOLORKEY);
}

void RestoreUnder(plat::DirectDrawSurface& screen, plat::DirectDrawSurface& store, int32_t x, int32_t y) {
  const CursorOnScreen part = ClipToDisplay(x, y);
  if (part.Empty()) return;
  const plat::Rect from{0, 0, part.image.width(), part.image.height()};
  gDisplayState.lastResult = screen.BltFast(part.screen.x, part.screen.y, &store, &from, plat::DDBLTFAST_NOCOLORKEY);
}

void DrawImage(plat::DirectDrawSurface& screen, plat::DirectDrawSurface& image, int32_t x, int32_t y) {
  const CursorOnScreen part = ClipToDisplay(x, y);
  if (part.Empty()) return;
  // The source colour key leaves the screen showing through the image's key-coloured pixels.
  gDisplayState.lastResult =
      screen.BltFast(part.screen.x, part.screen.y, &image, &part.image, plat::DDBLTFAST_SRCCOLORKEY);
}

}  // namespace cursor_detail
