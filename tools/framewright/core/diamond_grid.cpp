/*
 * Maps between picture points and the cells of an isometric grid, and cuts marked diamonds out of
 * the picture as raw pixel runs. Layout fixes the origin and the cell counts the other methods
 * rely on; TopCorner places a cell, and the outline, the marking test and the writer start from
 * it. DiamondTileSave gathers the cells in memory before its single write.
 */
#include "tools/framewright/core/diamond_grid.h"

#include "tools/framewright/core/output_file.h"
#include "tools/framewright/core/picture_state.h"

bool DiamondGrid::Layout() {
  if (cellWidth_ < 2 || cellHeight_ <= 0 || cellWidth_ < cellHeight_) return false;
  spanWidth_ = width_ / 2 + height_;
  spanHeight_ = height_ / 2 + width_ / 4;
  originX_ = width_ / 2;
  // A 640 x 480 picture with 32 x 32 cells has spans of 800 and 400, so 12 + 12 + 1 = 25 columns
  // and rows.
  columns_ = rows_ = spanWidth_ / (2 * cellWidth_) + spanHeight_ / cellHeight_ + 1;
  return true;
}

void DiamondGrid::CellUnder(int32_t x, int32_t y, int32_t& column, int32_t& row) const {
  if (!valid_) {
    column = row = 0;
    return;
  }
  // The inverse of TopCorner: in a 640 x 480 picture with 32 x 32 cells, cell (10, 5) has its top
  // corner at (480, 80), and that point gives (240 + 80) / 32 = 10 and (320 + 80 - 240) / 32 = 5.
  column = (x / 2 + y) / cellWidth_;
  row = (originX_ + y - x / 2) / cellHeight_;
}

GridPoint DiamondGrid::TopCorner(int32_t column, int32_t row) const {
  return {column * cellWidth_ + originX_ - row * cellHeight_, (row * cellHeight_ + column * cellWidth_ - originX_) / 2};
}

std::array<GridPoint, 5> DiamondGrid::CellOutline(int32_t column, int32_t row) const {
  const GridPoint t = TopCorner(column, row);
  const int32_t w = cellWidth_, h = cellHeight_;
  // The first point is repeated at the end, which closes the outline.
  return {GridPoint{t.x, t.y + 1}, GridPoint{t.x + w - 1, t.y + h / 2}, GridPoint{t.x, t.y + h - 1},
          GridPoint{t.x - w + 1, t.y + h / 2}, GridPoint{t.x, t.y + 1}};
}

bool DiamondGrid::CanMark(int32_t column, int32_t row) const {
  const GridPoint t = TopCorner(column, row);
  return t.x - cellWidth_ >= 0 && t.x + cellWidth_ - 1 < width_ && t.y >= 0 && t.y + cellHeight_ - 1 < height_;
}

bool DiamondGrid::WriteCell(int32_t column, int32_t row, std::string& out) const {
  if (!valid_ || pixels_ == nullptr || !IsWritableDepth(depth_)) return false;
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return false;
  const GridPoint t = TopCorner(column, row);
  const int32_t w = cellWidth_, h = cellHeight_;
  // Each row of the upper half widens by `step` on both sides and each later row narrows again.
  // For 32 x 32 the step is 2: lengths run 4, 8, up to 64 and back down to 4, which is 31 rows and
  // 1024 pixels.
  const int32_t step = h / (w / 2);
  const size_t bytes = static_cast<size_t>(depth_ / 8);
  int32_t length = 0, x = t.x;
  // Collected apart from `out`, so a span that leaves the picture adds no part of the cell.
  std::string cell;
  for (int32_t i = 0; i <= h - 2; ++i) {
    if (i < h / 2) {
      x -= step;
      length += 2 * step;
    } else {
      x += step;
      length -= 2 * step;
    }
    const int32_t y = t.y + i;
    // An odd height narrows to nothing before the last row: 8 x 7 gives the lengths 2, 4, 6, 4, 2,
    // 0.
    if (length <= 0) continue;
    if (x < 0 || y < 0 || y >= height_ || x + length > width_) return false;
    cell.append(reinterpret_cast<const char*>(pixels_ + (static_cast<size_t>(y) * width_ + x) * bytes),
                static_cast<size_t>(length) * bytes);
  }
  out += cell;
  return true;
}

bool DiamondTileSave(const DiamondGrid& grid, std::string_view path, int32_t append, int32_t /*outputBits*/) {
  if (!grid.Valid()) return false;
  if (grid.AnyMarked() && !IsWritableDepth(grid.Depth())) return false;
  std::string bytes;
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    for (int32_t c = 0; c < grid.Columns(); ++c) {
      if (grid.Marked(c, r) && !grid.WriteCell(c, r, bytes)) return false;
    }
  }
  return WriteOutputFile(path, bytes, append == 1);
}
