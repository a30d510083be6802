/*
 * Turns the first fog grid into one mask code per view cell, in two passes. The first stores a
 * state for each cell in gFogViewStates; the second builds codes from a cell's state and its
 * neighbours' and hands them to the drawing hook. The passes stay separate because a code also
 * depends on cells to the right and below.
 */
#include "world/fog/fog_layer.h"

#include <algorithm>

#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/services/game_hooks.h"
#include "world/state/map_properties_block.h"

uint8_t gFogViewStates[FOG_VIEW_ROWS][FOG_VIEW_COLUMNS];

namespace {

// Neighbour offsets in code bit order: up, up-right, right, down-right,
// down, down-left, left, up-left.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

struct MapSize {
  int32_t width, height;
  bool Inside(int32_t x, int32_t y) const {
    // A negative coordinate becomes a huge unsigned value, so one comparison rejects both sides.
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(width) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(height);
  }
};

// 2 visible, 1 explored, 0 unexplored, from the first grid.
int CellState(const MapSize& map, int32_t x, int32_t y) {
  if (!map.Inside(x, y)) return 0;
  const uint32_t word = gFogGrid1[MapCellIndex(x, y)];
  return word & FOG_VISIBLE ? 2 : word & FOG_EXPLORED ? 1 : 0;
}

}  // namespace

void DrawFogLayer(int32_t viewX, int32_t viewY, int32_t viewWidth, int32_t viewHeight) {
  const MapSize map{std::clamp(gMapProperties.width, 0, MAP_MAX_CELLS),
                    std::clamp(gMapProperties.height, 0, MAP_MAX_CELLS)};
  const int32_t col0 = viewX >> 5, row0 = viewY >> 5;
  // Counts partly shown cells at both ends: viewX 40 and width 640 give 21 - 1 + 1 = 21 columns.
  const int32_t cols = std::clamp(((viewX + std::max(viewWidth, 0)) >> 5) - col0 + 1, 0, FOG_VIEW_COLUMNS);
  const int32_t rows = std::clamp(((viewY + std::max(viewHeight, 0)) >> 5) - row0 + 1, 0, FOG_VIEW_ROWS);

  // States, a visible cell beside an unexplored one (on the map) shaded as
  // explored so that the black edge never meets full light.
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < cols; ++c) {
      const int32_t x = col0 + c, y = row0 + r;
      int state = CellState(map, x, y);
      // Neighbours are read from the grid, not from the states being written, so shading does not
      // spread from cell to cell.
      if (state == 2)
        for (int n = 0; n < 8; ++n)
          if (map.Inside(x + kDx[n], y + kDy[n]) && CellState(map, x + kDx[n], y + kDy[n]) == 0) {
            state = 1;
            break;
          }
      gFogViewStates[r][c] = static_cast<uint8_t>(state);
    }

  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < cols; ++c) {
      const int state = gFogViewStates[r][c];
      int visible = 0, explored = 0;
      for (int n = 0; n < 8; ++n) {
        const int32_t nc = c + kDx[n], nr = r + kDy[n];
        // Neighbours outside the view set no bit, even when the map continues there.
        if (nc < 0 || nc >= cols || nr < 0 || nr >= rows) continue;
        if (gFogViewStates[nr][nc] == 2) visible |= 1 << n;
        if (gFogViewStates[nr][nc] == 1) explored |= 1 << n;
      }
      int code;
      if (state == 2) {
        code = FOG_CODE_VISIBLE;
      } else if (visible != 0) {
        // Visible neighbours take precedence over explored ones; all eight give 255, the same code
        // as a visible cell.
        code = visible;
      } else if (state == 1) {
        code = FOG_CODE_EXPLORED;
      } else {
        // Explored neighbours above and to the right set bits 0 and 2, giving 256 + 5 = 261.
        code = FOG_CODE_UNEXPLORED + explored;
      }
      if (gWorldGameHooks.drawFogTileShade)
        gWorldGameHooks.drawFogTileShade(code, (col0 + c) * 32 - viewX, (row0 + r) * 32 - viewY);
    }
}
