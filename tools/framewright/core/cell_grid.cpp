/*
 * Cuts a picture into equal cells, tracks which are marked, and copies a cell's pixels out as raw
 * bytes. Init stores the picture pointer and sizes the mark array, so it comes before the rest.
 * Press and Drag only move the cell positions; marks change when ApplyRange is given a range.
 * AppendRectCell reads the geometry through the grid's accessors and ignores the marks, leaving
 * the choice of cells to its caller.
 */
#include "tools/framewright/core/cell_grid.h"

#include <algorithm>
#include <cstring>
#include <utility>

bool GridPick::Init(const uint8_t* pixels, int32_t depth, int32_t width, int32_t height, int32_t cellWidth,
                    int32_t cellHeight) {
  pixels_ = pixels;
  depth_ = depth;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  select = 1;
  currentColumn_ = currentRow_ = anchorColumn_ = anchorRow_ = startColumn_ = startRow_ = 0;
  // Layout reads the sizes stored above. When it fails it leaves the counts of an earlier picture
  // in place, so they are zeroed before marks_ is sized from them.
  valid_ = Layout();
  if (!valid_) columns_ = rows_ = 0;
  marks_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
  // Runs last, so an override finds the counts and cleared marks ready, even when the grid is
  // invalid.
  OnInit();
  return valid_;
}

bool GridPick::Layout() {
  if (cellWidth_ <= 0 || cellHeight_ <= 0) return false;
  columns_ = width_ / cellWidth_;
  rows_ = height_ / cellHeight_;
  return true;
}

void GridPick::CellUnder(int32_t x, int32_t y, int32_t& column, int32_t& row) const {
  // The result is not cut to the grid: with 32-pixel cells, x = -40 gives column -1, while x = -5
  // truncates to column 0.
  column = cellWidth_ > 0 ? x / cellWidth_ : 0;
  row = cellHeight_ > 0 ? y / cellHeight_ : 0;
}

std::array<GridPoint, 5> GridPick::CellOutline(int32_t column, int32_t row) const {
  const int32_t x1 = column * cellWidth_, y1 = row * cellHeight_;
  // Corners are inclusive: 32x32 cell (1, 0) spans x 32 to 63 and y 0 to 31.
  const int32_t x2 = x1 + cellWidth_ - 1, y2 = y1 + cellHeight_ - 1;
  return {GridPoint{x1, y1}, GridPoint{x2, y1}, GridPoint{x2, y2}, GridPoint{x1, y2}, GridPoint{x1, y1}};
}

bool GridPick::CanMark(int32_t, int32_t) const { return true; }

void GridPick::Press(int32_t x, int32_t y) {
  CellUnder(x, y, currentColumn_, currentRow_);
  anchorColumn_ = startColumn_ = currentColumn_;
  anchorRow_ = startRow_ = currentRow_;
}

void GridPick::Drag(int32_t x, int32_t y) {
  CellUnder(x, y, currentColumn_, currentRow_);
  startColumn_ = anchorColumn_;
  startRow_ = anchorRow_;
  // After a backward drag current holds the larger end, not the cell under the pointer. Anchor 5
  // dragged to 2 gives start 2, current 5; dragging on to 7 restarts from the anchor and gives 5
  // to 7.
  if (startColumn_ > currentColumn_) std::swap(startColumn_, currentColumn_);
  if (startRow_ > currentRow_) std::swap(startRow_, currentRow_);
}

void GridPick::ApplyRange(int32_t startColumn, int32_t startRow, int32_t endColumn, int32_t endRow) {
  const int32_t c1 = std::max(startColumn, 0), r1 = std::max(startRow, 0);
  // With no columns or rows the end becomes -1 and the loops do not run.
  const int32_t c2 = std::min(endColumn, columns_ - 1), r2 = std::min(endRow, rows_ - 1);
  for (int32_t r = r1; r <= r2; ++r) {
    for (int32_t c = c1; c <= c2; ++c) {
      uint8_t& mark = marks_[static_cast<size_t>(r) * columns_ + c];
      // Unmarking skips CanMark; a cell that CanMark refuses keeps its present mark.
      if (select == 0) {
        mark = 0;
      } else if (CanMark(c, r)) {
        mark = 1;
      }
    }
  }
}

bool GridPick::Marked(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return false;
  return marks_[static_cast<size_t>(row) * columns_ + column] != 0;
}

bool GridPick::AnyMarked() const { return std::find(marks_.begin(), marks_.end(), 1) != marks_.end(); }

bool GridPick::Matches(const uint8_t* pixels, int32_t depth, int32_t width, int32_t height) const {
  // Compares the pointer, not the pixels, so edits in place still match.
  return pixels_ == pixels && depth_ == depth && width_ == width && height_ == height;
}

int CellBytesPerPixel(int32_t depth, int32_t outputBits) {
  if (!(depth == 8 || depth == 16 || depth == 24 || depth == 32)) return 0;
  if (outputBits == 0 || outputBits == depth) return depth / 8;
  if (depth == 24 && outputBits == 16) return 2;
  return 0;
}

int32_t EffectiveBits(int32_t depth, int32_t outputBits) { return outputBits != 0 ? outputBits : depth; }

uint16_t Rgb24To565(const uint8_t* pixel) {
  // Low bits are dropped, not rounded: bytes 255, 128, 64 give 8 << 11 | 32 << 5 | 31 = 0x441F.
  return static_cast<uint16_t>((pixel[2] >> 3) << 11 | (pixel[1] >> 2) << 5 | (pixel[0] >> 3));
}

bool AppendRectCell(const GridPick& grid, int32_t column, int32_t row, int32_t outputBits, std::string& out) {
  const int bytes = CellBytesPerPixel(grid.Depth(), outputBits);
  if (bytes == 0 || grid.PicturePixels() == nullptr) return false;
  if (column < 0 || row < 0 || column >= grid.Columns() || row >= grid.Rows()) return false;
  const int32_t cw = grid.CellWidth(), ch = grid.CellHeight();
  const size_t inBytes = static_cast<size_t>(grid.Depth() / 8);
  // Rows are taken as packed, with no padding between them.
  const size_t rowBytes = static_cast<size_t>(grid.PictureWidth()) * inBytes;
  const uint8_t* origin = grid.PicturePixels() + static_cast<size_t>(row) * ch * rowBytes +
                          static_cast<size_t>(column) * cw * inBytes;
  const bool convert = grid.Depth() == 24 && bytes == 2;
  for (int32_t y = 0; y < ch; ++y) {
    const uint8_t* line = origin + static_cast<size_t>(y) * rowBytes;
    if (!convert) {
      out.append(reinterpret_cast<const char*>(line), static_cast<size_t>(cw) * inBytes);
      continue;
    }
    for (int32_t x = 0; x < cw; ++x) {
      const uint16_t word = Rgb24To565(line + static_cast<size_t>(x) * 3);
      // Low byte first, whatever the host's byte order.
      out.push_back(static_cast<char>(word));
      out.push_back(static_cast<char>(word >> 8));
    }
  }
  return true;
}
