/*
 * Picks four numbers by the core's output kind and formats them padded to three places.
 */
#include "tools/framewright/app/clipboard_text.h"

#include <cstdio>

std::string ClipboardText(FramewrightCore& core, bool size) {
  int32_t a = 0, b = 0, c = 0, d = 0;
  const int32_t kind = core.outputKind;
  if (kind == kOutputSpr || kind == kOutputSpa || kind == kOutputSpz) {
    a = core.sprite.Left(), b = core.sprite.Top(), c = core.sprite.Right(), d = core.sprite.Bottom();
  } else if (const GridPick* grid = core.GridOfKind(kind)) {
    a = grid->AnchorColumn(), b = grid->AnchorRow(), c = grid->StartColumn(), d = grid->StartRow();
  } else if (kind == kOutputBmp) {
    const FrameRect& r = core.frame.bitmapRect;
    a = r.x1, b = r.y1, c = r.x2, d = r.y2;
  } else {
    return "None position ";
  }
  // Both corners are inclusive: 10 to 19 gives 19 - 10 + 1 = 10. For a grid the result counts
  // cells, not pixels.
  if (size) c = c - a + 1, d = d - b + 1;
  char text[64];
  std::snprintf(text, sizeof text, "%3d, %3d, %3d, %3d ", a, b, c, d);
  return text;
}
