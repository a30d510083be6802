#include "landwright/editor/app/view_geometry.h"

#include "world/map/map_layers.h"

int32_t ClampScroll(int32_t position, int32_t mapCells, int32_t bufferExtent) {
  int32_t limit = mapCells * MAP_CELL_PIXELS - bufferExtent;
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
