/*
 * Derives the view's cell span and half sizes; 640 x 480 gives 21 x 16 cells.
 */
#include "game/render/render_screen.h"

ViewSpan gViewSpan;

void ViewComputeTileSpan() {
  const int32_t w = RenderScreenWidth(), h = RenderScreenHeight();
  gViewSpan = {w / 32 + 1, h / 32 + 1, w / 2, w / 4, h / 2};
}
