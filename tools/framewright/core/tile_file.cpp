#include "tools/framewright/core/cell_grid.h"
#include "tools/framewright/core/output_file.h"

bool TileSheetSave(const TileGrid& grid, std::string_view path, int32_t append, int32_t outputBits) {
  if (!grid.Valid()) return false;
  // Every cell has the picture's depth, so one check decides for all of them
  // before anything is written.
  if (grid.AnyMarked() && CellBytesPerPixel(grid.Depth(), outputBits) == 0) return false;
  std::string bytes;
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    for (int32_t c = 0; c < grid.Columns(); ++c) {
      if (grid.Marked(c, r) && !AppendRectCell(grid, c, r, outputBits, bytes)) return false;
    }
  }
  return WriteOutputFile(path, bytes, append == 1);
}
