/*
 * Works out where the map view may scroll and which part of a picture the map fills, and draws the
 * minimap bar. ScrollTarget only names the wanted position, which can lie off the map, and
 * ClampScroll brings a position back into range. MinimapScrollTarget does both steps itself for a
 * press on the minimap.
 */
#include "landwright/editor/app/view_geometry.h"

#include <algorithm>

#include "world/map/map_layers.h"
#include "world/map/terrain_tiles.h"
#include "world/state/map_properties_block.h"
#include "world/terrain_edit/minimap.h"

int32_t ClampScroll(int32_t position, int32_t mapCells, int32_t bufferExtent) {
  int32_t limit = mapCells * MAP_CELL_PIXELS - bufferExtent;
  // A map narrower than the buffer would give a negative limit. For 128 cells and a buffer of 804
  // the limit is 4096 - 804 = 3292.
  if (limit < 0) limit = 0;
  if (position > limit) position = limit;
  if (position < 0) position = 0;
  return position;
}

int32_t ScrollTarget(ScrollRequest request, int32_t current, int32_t thumb, int32_t page) {
  switch (request) {
    case ScrollRequest::LineBack: return current - MAP_CELL_PIXELS;
    case ScrollRequest::LineForward: return current + MAP_CELL_PIXELS;
    case ScrollRequest::PageBack: return current - page;
    case ScrollRequest::PageForward: return current + page;
    case ScrollRequest::Thumb: return thumb;
    case ScrollRequest::Other: break;
  }
  return current;
}

bool MinimapScrollTarget(int32_t x, int32_t y, int32_t extent, int32_t viewWidth, int32_t viewHeight, int32_t& mx,
                         int32_t& my) {
  // On false, mx and my stay as the caller set them.
  if (x < 0 || y < 0 || x >= extent || y >= extent) return false;
  const auto limit = [](int32_t v, int32_t cells, int32_t view) {
    v = std::max(v, 0);
    // For 128 cells and a view of 800, far is 3296, so a target of 3856 becomes 3295.
    const int32_t far = cells * MAP_CELL_PIXELS - view;
    // A map narrower than the view has no far limit above 0: it stays at 0.
    return std::max(v >= far ? far - 1 : v, 0);
  };
  mx = limit(MinimapScaleX(x) - viewWidth / 2, gMapProperties.width, viewWidth);
  my = limit(MinimapScaleY(y) - viewHeight / 2, gMapProperties.height, viewHeight);
  return true;
}

void MinimapBarDraw(uint16_t* pixels, int32_t pitch, int32_t viewX, int32_t viewY, int32_t viewWidth,
                    int32_t viewHeight) {
  constexpr int32_t kPicture = 128;
  MinimapBuild(pixels, 0, 0, pitch, kPicture, kPicture);
  // The calls that follow take no view size, so it has to be in gMinimap before them.
  gMinimap.viewWidth = viewWidth;
  gMinimap.viewHeight = viewHeight;
  MinimapDrawUnits();
  MinimapBlit();
  MinimapDrawView(viewX, viewY);
}

void ClearBeyondMap(uint16_t* pixels, int32_t pitch, int32_t width, int32_t height, int32_t viewX, int32_t viewY,
                    int32_t mapWidth, int32_t mapHeight, bool terrainDrawn) {
  if (!pixels || width <= 0 || height <= 0) return;
  // The map's part of the picture: [left, right) x [top, bottom), kept inside it.
  const auto span = [](int64_t view, int32_t cells, int32_t extent, int32_t& first, int32_t& end) {
    // 64 bits keep the differences below from overflowing at extreme view positions.
    const int64_t side = int64_t{std::clamp(cells, 0, MAP_MAX_CELLS)} * TILE_SIDE;
    first = static_cast<int32_t>(std::clamp<int64_t>(-view, 0, extent));
    // Clamping from first keeps the span from turning negative. At view 40, three cells end at 96
    // - 40 = 56; past the map, end equals first and the span is empty.
    end = static_cast<int32_t>(std::clamp<int64_t>(side - view, first, extent));
  };
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  span(viewX, mapWidth, width, left, right);
  span(viewY, mapHeight, height, top, bottom);
  if (!terrainDrawn) left = right = top = bottom = 0;
  for (int32_t y = 0; y < height; ++y) {
    uint16_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
    if (y < top || y >= bottom || left >= right) {
      std::fill(row, row + width, uint16_t{0});
      continue;
    }
    // Most views lie wholly on the map: no call for an empty side.
    if (left > 0) std::fill(row, row + left, uint16_t{0});
    // Only the first width pixels of a row are cleared; those between width and pitch stay as they
    // are.
    if (right < width) std::fill(row + right, row + width, uint16_t{0});
  }
}
