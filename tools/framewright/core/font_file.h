// The font grid of kind Fnt and its font files (".fnt"), in the bitmap font
// format the game reads (w95_lib/fonts/font_format.h): one advance-width byte
// per marked cell (left out with the no-width flag), then the cells' pixels,
// each cell height rows of cell width pixels. There is no header: a reader
// must know the glyph count, the cell size and the depth.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/framewright/core/cell_grid.h"

class FontGrid : public GridPick {
 public:
  uint8_t noWidth = 0;  // write no width bytes ("/unusefntrel")
};

// The advance width of a cell: 1 + its rightmost inked column, half the cell
// width for a cell without ink.
int32_t FontCellWidth(const FontGrid& grid, int32_t column, int32_t row);

// Writes the widths and then the glyphs of the marked cells, row by row from
// the top and left to right; appends when `append` is 1. Every cell is checked
// before anything is written, so a refused font leaves the file as it was:
// false when the grid is not set up, the depth pair is refused while cells are
// marked, widths are wanted for cells wider than 255 pixels, or the file
// cannot be written. With nothing marked no cell is written: the file is created empty
// (or left as it is when appending).
bool FontSheetSave(const FontGrid& grid, std::string_view path, int32_t append, int32_t outputBits, uint8_t noWidth);
