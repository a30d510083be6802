// The cell-level edits behind the map editor's terrain and hill brushes: the
// four brush entries of a brush-layer word (slots 0-3, each a 6-bit code and
// a 2-bit mark), the terrain codes of a terrain word, and the passability,
// buildability and height they imply. Cells outside the 256 x 256 grid are
// left alone and read as 0.
#pragma once

#include <cstdint>

// The height level (0-7) that brush writes start from; the editor sets it.
extern int32_t gBrushLayer;

// What writing a code into slot 0 does to the terrain word. Codes 0-50 are
// the table's; 51-63 have code 0's properties. Code 0 leaves the height as
// it is.
struct BrushCodeProperties {
  int32_t heightChange;  // added to gBrushLayer
  bool keepsHeight;
  bool buildable;
  bool groundPassable;
};
inline constexpr int32_t BRUSH_CODE_TABLE_SIZE = 51;
BrushCodeProperties BrushCodePropertiesOf(int32_t code);

int32_t BrushGetCode(int32_t x, int32_t y, int32_t slot);
int32_t BrushGetMark(int32_t x, int32_t y, int32_t slot);
bool BrushCodeNonzero(int32_t x, int32_t y, int32_t slot);
// Writes the slot's code and mark, then sets the terrain word's ground
// passability, buildability and height from slot 0's code; water
// passability is cleared.
void BrushSetCode(int32_t x, int32_t y, int32_t slot, int32_t code, int32_t mark);
// Clears the slot's code (its mark stays). For slot 0 the passability then
// follows the terrain: water cells are water-passable only, others ground-
// passable and buildable.
void BrushClearCode(int32_t x, int32_t y, int32_t slot);
void BrushClearCell(int32_t x, int32_t y);
// Writes terrain code 0-7 into corner row `pair` (0 top, 1 middle, 2 bottom):
// its base slot, or with `cover` its cover slot. Without a slot-0 brush code
// the cell becomes water (code 6) or land.
void BrushPaint(bool cover, int32_t x, int32_t y, int32_t code, int32_t pair);
bool CellHasWater(int32_t x, int32_t y);

void MapSetGroundPassable(int32_t x, int32_t y, bool value);
void MapSetWaterPassable(int32_t x, int32_t y, bool value);
void MapSetBuildable(int32_t x, int32_t y, bool value);
void MapSetHeight(int32_t x, int32_t y, int32_t level);
// Height 0 and no brush codes in every cell of the map's size.
void MapClearHeightsAndBrush();
