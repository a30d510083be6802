/*
 * Keeps a hot spot for each cell of the grid and writes the marked cells as cursors. The hot spots
 * lie in a flat array sized at setup and addressed by column and row, like the marks. McsSave
 * builds the complete file in memory, old contents included when appending, and hands it over in
 * one write, so a refusal on the way leaves the disk alone.
 */
#include "tools/framewright/core/cursor_file.h"

#include <optional>
#include <string>

#include "tools/framewright/core/output_file.h"

// Needs columns_ and rows_ already set; assign also drops the hot spots of an earlier setup.
void CursorGrid::OnInit() { hotSpots_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), GridPoint{}); }

void CursorGrid::SetHotSpotAt(int32_t x, int32_t y) {
  if (!valid_ || x < 0 || y < 0) return;
  // With 32 x 32 cells the point (70, 40) falls in column 2, row 1 and gives the hot spot (6, 8).
  const int32_t column = x / cellWidth_, row = y / cellHeight_;
  if (column >= columns_ || row >= rows_) return;
  hotSpots_[static_cast<size_t>(row) * columns_ + column] = {x % cellWidth_, y % cellHeight_};
}

void CursorGrid::SetHotSpotAll(int32_t hx, int32_t hy) {
  for (int32_t r = 0; r < rows_; ++r) {
    for (int32_t c = 0; c < columns_; ++c) {
      if (Marked(c, r)) hotSpots_[static_cast<size_t>(r) * columns_ + c] = {hx, hy};
    }
  }
}

GridPoint CursorGrid::HotSpot(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return {};
  return hotSpots_[static_cast<size_t>(row) * columns_ + column];
}

bool McsSave(const CursorGrid& grid, std::string_view path, int32_t append, int32_t outputBits) {
  if (!grid.Valid()) return false;
  if (grid.AnyMarked() && CellBytesPerPixel(grid.Depth(), outputBits) == 0) return false;
  McsFileHeader header{static_cast<uint32_t>(EffectiveBits(grid.Depth(), outputBits)), 0,
                       static_cast<uint32_t>(grid.CellWidth()), static_cast<uint32_t>(grid.CellHeight())};
  std::string file;
  if (append == 1) {
    bool readable = true;
    std::optional<std::string> old = ReadOutputFile(path, &readable);
    if (!readable) return false;
    // Having no old file is no error: the save then starts a new one with a count of 0.
    if (old) {
      McsFileHeader existing;
      if (!plat::LoadRecord(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(old->data()), old->size()),
                            existing)) {
        return false;
      }
      if (existing.bits != header.bits || existing.cellWidth != header.cellWidth ||
          existing.cellHeight != header.cellHeight) {
        return false;
      }
      header.count = existing.count;
      file = std::move(*old);
    }
  }
  if (file.empty()) file.assign(sizeof(McsFileHeader), '\0');
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    for (int32_t c = 0; c < grid.Columns(); ++c) {
      if (!grid.Marked(c, r)) continue;
      const GridPoint hot = grid.HotSpot(c, r);
      plat::AppendRecord(file, McsCellHeader{hot.x, hot.y, 0, 0});
      if (!AppendRectCell(grid, c, r, outputBits, file)) return false;
      ++header.count;
    }
  }
  // The header goes in last, over the first 16 bytes, because only now is the count known: 5 old
  // cells and 3 marked ones give 8.
  plat::StoreRecord(file.data(), header);
  // Not an appending write even when `append` is 1, since `file` already begins with the old
  // cells.
  return WriteOutputFile(path, file, false);
}
