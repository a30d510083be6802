/*
 * Draws the editor's grid and diagonals straight into a 16-bit surface. The short forms pass the
 * screen surface to the ones ending in To, which do nothing when the surface has no pixels.
 */
#include "world/terrain_edit/editor_lines.h"

#include <cstdlib>
#include <utility>

#include "w95_lib/blit/blit_table.h"

namespace {

constexpr int32_t kCell = 32;

// The % operator keeps the sign of its left side, so -5 is brought to 27 by adding 32; a view
// scrolled to negative coordinates still lines up.
int32_t Mod32(int32_t v) { return ((v % kCell) + kCell) % kCell; }

void Put(const BlitSurface& t, int32_t x, int32_t y, uint16_t colour) {
  if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
  t.pixels[y * t.pitch + x] = colour;
}

}  // namespace

void DrawTileGrid(int32_t viewX, int32_t viewY) { DrawTileGridTo(ScreenSurface(), viewX, viewY); }

void DrawTileGridTo(const BlitSurface& target, int32_t viewX, int32_t viewY) {
  if (target.pixels == nullptr) return;
  // With viewY = 40 the first row is 31 - 8 = 23, then 55, 87 and so on. The start is always 0 to
  // 31, so no lower bound check is needed.
  for (int32_t y = kCell - 1 - Mod32(viewY); y < target.height; y += kCell)
    for (int32_t x = 0; x < target.width; ++x) target.pixels[y * target.pitch + x] = 0;
  for (int32_t x = kCell - 1 - Mod32(viewX); x < target.width; x += kCell)
    for (int32_t y = 0; y < target.height; ++y) target.pixels[y * target.pitch + x] = 0;
}

void DrawClippedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour, int32_t count) {
  DrawClippedLineTo(ScreenSurface(), x1, y1, x2, y2, colour, count);
}

void DrawClippedLineTo(const BlitSurface& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour,
                       int32_t count) {
  if (target.pixels == nullptr || x1 == x2 || y1 == y2) return;
  const int32_t w = target.width, h = target.height;
  if ((x1 < 0 && x2 < 0) || (x1 >= w && x2 >= w) || (y1 < 0 && y2 < 0) || (y1 >= h && y2 >= h)) return;
  // Ordering the ends left to right lets the loop only ever add to x; y is swapped along with x to
  // keep the slope.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int32_t step = y2 > y1 ? 1 : -1;  // falling: down the screen
  const int32_t rows = std::abs(y2 - y1);
  // From (10, 50) to (18, 46) the pairs start at x = 10, 12, 14, 16, 18 on rows 50 up to 46, and a
  // second copy starts on row 49. A count of 0 or less draws nothing.
  for (int32_t copy = 0; copy < count; ++copy)
    for (int32_t i = 0; i <= rows && x1 + 2 * i <= x2; ++i) {
      const int32_t x = x1 + 2 * i, y = y1 + step * (i + copy);
      // Put clips pixel by pixel, so a line that is partly off the target keeps its visible part.
      Put(target, x, y, colour);
      Put(target, x + 1, y, colour);
    }
}
