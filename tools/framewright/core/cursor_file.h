// The cursor grid of kind Mcs and its cursor files (".mcs"). A cursor file is
// a 16-byte header {u32 bits, u32 count, u32 cell width, u32 cell height},
// then `count` cells, each a 16-byte cell header {i32 hot x, i32 hot y, 0, 0}
// and cell height rows of cell width pixels. `bits` is the bits a pixel
// really takes in the file (8, 16, 24 or 32), so a reader can size the cells;
// an appending save is taken only when bits and cell size match the file's.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/records/packed.h"
#include "tools/framewright/core/cell_grid.h"

struct FEN_PACKED McsFileHeader {
  uint32_t bits;
  uint32_t count;
  uint32_t cellWidth;
  uint32_t cellHeight;
};
FEN_RECORD_SIZE(McsFileHeader, 16);

struct FEN_PACKED McsCellHeader {
  int32_t hotX;
  int32_t hotY;
  int32_t reserved1;
  int32_t reserved2;
};
FEN_RECORD_SIZE(McsCellHeader, 16);

class CursorGrid : public GridPick {
 public:
  // The cell under the picture point gets the hot spot (x mod cell width,
  // y mod cell height); a point in no cell changes nothing.
  void SetHotSpotAt(int32_t x, int32_t y);
  // Every marked cell gets the hot spot (hx, hy).
  void SetHotSpotAll(int32_t hx, int32_t hy);
  GridPoint HotSpot(int32_t column, int32_t row) const;

 protected:
  void OnInit() override;

 private:
  std::vector<GridPoint> hotSpots_;  // index row x columns + column
};

// Writes the marked cells, row by row from the top and left to right, with
// their hot spots; appends (raising the count) when `append` is 1. False,
// with the file untouched, when the grid is not set up, the depth pair is
// refused while cells are marked, an appended file's header does not match,
// or the file cannot be written. With nothing marked the header alone is
// written (or rewritten).
bool McsSave(const CursorGrid& grid, std::string_view path, int32_t append, int32_t outputBits);
