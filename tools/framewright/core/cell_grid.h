// The grids of the tile, diamond tile, cursor and font kinds (GridPick): the
// current picture cut into equal cells, the cells the user or a script marked,
// and the press, drag and apply protocol that marks them. The grid does not own
// the picture; Init must follow every change of the current picture, and a
// writer refuses a grid that no longer matches it (GridPick::Matches).
//
// Rectangular grids (tile, cursor, font) have W / cell width columns and
// H / cell height rows; a partial cell at the right or bottom edge belongs to
// no cell. A cell is addressed by column and row from 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct GridPoint {
  int32_t x = 0;
  int32_t y = 0;
};

class GridPick {
 public:
  virtual ~GridPick() = default;

  // Takes the picture and the cell size, sets select to 1, works out the grid
  // and clears every mark. False, with a grid of no cells, for a cell size the
  // grid cannot use (0 or negative; see the diamond grid for its own limits).
  bool Init(const uint8_t* pixels, int32_t depth, int32_t width, int32_t height, int32_t cellWidth, int32_t cellHeight);
  // The cell under the point becomes the current, anchor and start cell.
  void Press(int32_t x, int32_t y);
  // The cell under the point becomes the current cell; start goes back to the
  // anchor, and start and current are put in order.
  void Drag(int32_t x, int32_t y);
  // Marks (select 1) or unmarks (select 0) the cells of the range, both ends
  // included, cut to the grid. A cell is marked only when it lies wholly in
  // the picture.
  void ApplyRange(int32_t startColumn, int32_t startRow, int32_t endColumn, int32_t endRow);

  virtual void CellUnder(int32_t x, int32_t y, int32_t& column, int32_t& row) const;
  // The closed outline of a cell in picture coordinates, for drawing.
  virtual std::array<GridPoint, 5> CellOutline(int32_t column, int32_t row) const;

  bool Valid() const { return valid_; }
  bool Marked(int32_t column, int32_t row) const;
  bool AnyMarked() const;
  // Whether the grid was set up over this picture.
  bool Matches(const uint8_t* pixels, int32_t depth, int32_t width, int32_t height) const;

  int32_t append = 0;  // the writer appends to the file instead of replacing it
  uint8_t select = 1;  // ApplyRange marks (1) or unmarks (0)

  int32_t Columns() const { return columns_; }
  int32_t Rows() const { return rows_; }
  int32_t CellWidth() const { return cellWidth_; }
  int32_t CellHeight() const { return cellHeight_; }
  int32_t Depth() const { return depth_; }
  int32_t PictureWidth() const { return width_; }
  int32_t PictureHeight() const { return height_; }
  const uint8_t* PicturePixels() const { return pixels_; }
  int32_t CurrentColumn() const { return currentColumn_; }
  int32_t CurrentRow() const { return currentRow_; }
  int32_t AnchorColumn() const { return anchorColumn_; }
  int32_t AnchorRow() const { return anchorRow_; }
  int32_t StartColumn() const { return startColumn_; }
  int32_t StartRow() const { return startRow_; }

 protected:
  // Works out columns_ and rows_ from the picture and the cell size; false
  // when the cell size is not usable.
  virtual bool Layout();
  virtual bool CanMark(int32_t column, int32_t row) const;
  virtual void OnInit() {}

  int32_t currentColumn_ = 0, currentRow_ = 0;
  int32_t anchorColumn_ = 0, anchorRow_ = 0;
  int32_t startColumn_ = 0, startRow_ = 0;
  std::vector<uint8_t> marks_;  // index row x columns + column
  int32_t columns_ = 0, rows_ = 0;
  int32_t cellWidth_ = 32, cellHeight_ = 32;
  const uint8_t* pixels_ = nullptr;
  int32_t width_ = 0, height_ = 0, depth_ = 0;
  bool valid_ = false;
};

// Bytes a pixel of a rectangular cell takes in a file, by the picture's depth
// and the requested output depth (0: the picture's own); 0 when the pair is
// refused. The one conversion is 24 bits to 16 (5-6-5).
int CellBytesPerPixel(int32_t depth, int32_t outputBits);

// The bits a pixel takes in a file: outputBits, or the picture's depth for 0.
int32_t EffectiveBits(int32_t depth, int32_t outputBits);

// Appends the pixels of rectangular cell (column, row), top row first, in the
// bytes a pixel that CellBytesPerPixel gives; false (nothing appended) when
// the pair is refused or the cell is not in the grid.
bool AppendRectCell(const GridPick& grid, int32_t column, int32_t row, int32_t outputBits, std::string& out);

// The 5-6-5 colour word of a 24-bit pixel stored as bytes 0, 1, 2 (blue,
// green, red).
uint16_t Rgb24To565(const uint8_t* pixel);

// Rectangular tiles (kind Trt).
class TileGrid : public GridPick {};

// Writes every marked cell, row by row from the top and left to right, as a
// file of cells with no header; appends when `append` is 1. False, with the
// file untouched, when the grid is not set up, a marked cell's depth pair is
// refused, or the file cannot be written. With nothing marked the file is
// created empty (or left as it is when appending).
bool TileSheetSave(const TileGrid& grid, std::string_view path, int32_t append, int32_t outputBits);
