/*
 * Measures the glyphs of a font grid and writes them as a font block. FontSheetSave walks the
 * marked cells once, filling one buffer with widths from FontCellWidth and another with pixels,
 * and joins the two at the end because the widths come first in the file. Both buffers follow the
 * same cell order, which is what ties a width to its glyph.
 */
#include "tools/framewright/core/font_file.h"

#include <string>

#include "tools/framewright/core/output_file.h"
#include "w95_lib/fonts/font_format.h"

int32_t FontCellWidth(const FontGrid& grid, int32_t column, int32_t row) {
  if (grid.PicturePixels() == nullptr || column < 0 || row < 0 || column >= grid.Columns() || row >= grid.Rows()) {
    return 0;
  }
  const size_t bytes = static_cast<size_t>(grid.Depth() / 8);
  const size_t rowBytes = static_cast<size_t>(grid.PictureWidth()) * bytes;
  // The top left pixel of the cell; the rows below it are a whole picture row apart, not a cell
  // row.
  const uint8_t* cell = grid.PicturePixels() + static_cast<size_t>(row) * grid.CellHeight() * rowBytes +
                        static_cast<size_t>(column) * grid.CellWidth() * bytes;
  return FontCellInkWidth(cell, grid.CellWidth(), grid.CellHeight(), rowBytes, grid.Depth());
}

bool FontSheetSave(const FontGrid& grid, std::string_view path, int32_t append, int32_t outputBits, uint8_t noWidth) {
  if (!grid.Valid()) return false;
  // Comes before the depth check, so a grid without marks is not refused for its depth.
  if (!grid.AnyMarked()) return WriteOutputFile(path, {}, append == 1);
  if (CellBytesPerPixel(grid.Depth(), outputBits) == 0) return false;
  if (!noWidth && grid.CellWidth() > 255) return false;  // a width byte could not hold it
  std::string widths, glyphs;
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    for (int32_t c = 0; c < grid.Columns(); ++c) {
      if (!grid.Marked(c, r)) continue;
      // Measured on the picture's own pixels, so the output depth does not affect the width.
      if (!noWidth) widths.push_back(static_cast<char>(FontCellWidth(grid, c, r)));
      if (!AppendRectCell(grid, c, r, outputBits, glyphs)) return false;
    }
  }
  // Three 16 x 16 cells at one byte a pixel make 3 + 768 = 771 bytes. An appended font is a second
  // such block after the first, not merged with it.
  return WriteOutputFile(path, widths + glyphs, append == 1);
}
