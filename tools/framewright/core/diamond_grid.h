// The diamond grid of kind Trq: the picture cut into the 2w x h diamonds of an
// isometric map (w x h is the cell size; 32 x 32 gives 64 x 32 diamonds).
// With all divisions truncating towards zero:
//   span width = W / 2 + H, span height = H / 2 + W / 4, origin x = W / 2;
//   columns = rows = span width / (2 w) + span height / h + 1;
//   cell (c, r) has its top corner at X = c w + origin x - r h,
//   Y = (r h + c w - origin x) / 2.
// A cell can be marked only when its diamond lies wholly in the picture. The
// grid takes cell sizes with w >= h and w >= 2 only: for those every span of
// a cell stays inside its diamond.
#pragma once

#include <string_view>

#include "tools/framewright/core/cell_grid.h"

class DiamondGrid : public GridPick {
 public:
  void CellUnder(int32_t x, int32_t y, int32_t& column, int32_t& row) const override;
  std::array<GridPoint, 5> CellOutline(int32_t column, int32_t row) const override;
  // The top corner of a cell.
  GridPoint TopCorner(int32_t column, int32_t row) const;
  // Appends the h - 1 spans of a cell in the picture's own depth; false when
  // the cell is not in the grid or a span would leave the picture.
  bool WriteCell(int32_t column, int32_t row, std::string& out) const;

  int32_t SpanWidth() const { return spanWidth_; }
  int32_t SpanHeight() const { return spanHeight_; }
  int32_t OriginX() const { return originX_; }

 protected:
  bool Layout() override;
  bool CanMark(int32_t column, int32_t row) const override;

 private:
  int32_t spanWidth_ = 0, spanHeight_ = 0, originX_ = 0;
};

// Writes every marked cell, row by row from the top and left to right, in the
// picture's own depth (`outputBits` is not applied); appends when `append` is 1.
// False, with the file untouched, when the grid is not set up, the picture's
// depth is not 8, 16, 24 or 32 while cells are marked, or the file cannot be
// written.
bool DiamondTileSave(const DiamondGrid& grid, std::string_view path, int32_t append, int32_t outputBits);
