/*
 * Edits single cells for the map editor by packing small fields into the brush and terrain words.
 * A cell's passability comes from its slot 0 brush code when it has one and otherwise from its
 * terrain codes, so writing, clearing and painting each set it again. Height changes only through
 * a nonzero slot 0 code or a direct MapSetHeight.
 */
#include "world/terrain_edit/brush_cells.h"

#include "world/map/map_layers.h"
#include "world/state/map_properties_block.h"

int32_t gBrushLayer = 0;

namespace {

constexpr uint32_t kHeightBits = 7u << 26;

bool OnGrid(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < MAP_MAX_CELLS && y < MAP_MAX_CELLS; }
bool SlotValid(int32_t slot) { return slot >= 0 && slot < 4; }

// Passability and buildable writes all end here, so the grid check covers them and callers may
// pass any cell.
void SetBit(int32_t x, int32_t y, uint32_t bit, bool value) {
  if (!OnGrid(x, y)) return;
  uint32_t& w = gMapTerrain[MapCellIndex(x, y)];
  w = value ? w | bit : w & ~bit;
}

void SetPassability(int32_t x, int32_t y, bool ground, bool water, bool buildable) {
  MapSetGroundPassable(x, y, ground);
  MapSetWaterPassable(x, y, water);
  MapSetBuildable(x, y, buildable);
}

// Buildable: 0, 6-9, 13-16, 47-50. Ground-passable: 0, 7, 8, 13-16, 47-50.
// One step down: 27, 28, 33-46.
constexpr bool Buildable(int32_t c) {
  return c == 0 || (c >= 6 && c <= 9) || (c >= 13 && c <= 16) || (c >= 47 && c <= 50);
}
constexpr bool GroundPassable(int32_t c) {
  return c == 0 || c == 7 || c == 8 || (c >= 13 && c <= 16) || (c >= 47 && c <= 50);
}
constexpr bool StepsDown(int32_t c) { return c == 27 || c == 28 || (c >= 33 && c <= 46); }

}  // namespace

BrushCodeProperties BrushCodePropertiesOf(int32_t code) {
  // Codes outside the table, such as 51 to 63, which still fit the 6-bit field, are treated as
  // code 0.
  if (code < 0 || code >= BRUSH_CODE_TABLE_SIZE) code = 0;
  return {StepsDown(code) ? -1 : 0, code == 0, Buildable(code), GroundPassable(code)};
}

int32_t BrushGetCode(int32_t x, int32_t y, int32_t slot) {
  if (!OnGrid(x, y) || !SlotValid(slot)) return 0;
  // Each slot is one byte with the code in its low six bits: slot 2 is shifted down by 16, then
  // masked with 63.
  return static_cast<int32_t>(gMapBrushes[MapCellIndex(x, y)] >> (8 * slot)) & 63;
}

int32_t BrushGetMark(int32_t x, int32_t y, int32_t slot) {
  if (!OnGrid(x, y) || !SlotValid(slot)) return 0;
  return static_cast<int32_t>(gMapBrushes[MapCellIndex(x, y)] >> (8 * slot + 6)) & 3;
}

bool BrushCodeNonzero(int32_t x, int32_t y, int32_t slot) { return BrushGetCode(x, y, slot) != 0; }

void BrushSetCode(int32_t x, int32_t y, int32_t slot, int32_t code, int32_t mark) {
  if (!OnGrid(x, y) || !SlotValid(slot)) return;
  uint32_t& b = gMapBrushes[MapCellIndex(x, y)];
  const int shift = 8 * slot;
  // Replaces the slot's whole byte. Code 27 with mark 2 is stored as 27 + 2 * 64 = 155; the masks
  // keep larger values from spilling into the next slot.
  b = (b & ~(0xFFu << shift)) | ((static_cast<uint32_t>(code) & 63) | (static_cast<uint32_t>(mark) & 3) << 6) << shift;
  // Slot 0 is read back whichever slot was written, since it alone decides the terrain properties.
  // Writing slot 2 of a cell with an empty slot 0 therefore applies code 0: passable ground,
  // buildable, height untouched.
  const BrushCodeProperties p = BrushCodePropertiesOf(BrushGetCode(x, y, 0));
  SetPassability(x, y, p.groundPassable, false, p.buildable);
  if (p.keepsHeight) return;
  const int32_t level = gBrushLayer + p.heightChange;
  // A code that steps down on layer 0 would give -1, so the level stops at 0; the remainder keeps
  // it within 0 to 7.
  MapSetHeight(x, y, (level < 0 ? 0 : level) % 8);
}

void BrushClearCode(int32_t x, int32_t y, int32_t slot) {
  if (!OnGrid(x, y) || !SlotValid(slot)) return;
  // The mask is 63 and not 255, so the two mark bits above the code survive.
  gMapBrushes[MapCellIndex(x, y)] &= ~(63u << (8 * slot));
  // The other slots have no say in passability, so clearing them ends here.
  if (slot != 0) return;
  const bool water = CellHasWater(x, y);
  SetPassability(x, y, !water, water, !water);
}

void BrushClearCell(int32_t x, int32_t y) {
  for (int32_t slot = 0; slot < 4; ++slot) BrushClearCode(x, y, slot);
}

void BrushPaint(bool cover, int32_t x, int32_t y, int32_t code, int32_t pair) {
  if (!OnGrid(x, y) || pair < 0 || pair > 2) return;
  // Each corner row takes six bits, base code first and cover code three bits higher: the cover of
  // row 2 is at bit 15.
  const int shift = 6 * pair + (cover ? 3 : 0);
  uint32_t& w = gMapTerrain[MapCellIndex(x, y)];
  w = (w & ~(7u << shift)) | (static_cast<uint32_t>(code) & 7) << shift;
  // A slot 0 brush code outranks the terrain, so the passability it set must stay.
  if (BrushCodeNonzero(x, y, 0)) return;
  const bool water = (code & 7) == TERRAIN_CODE_WATER;
  SetPassability(x, y, !water, water, !water);
}

bool CellHasWater(int32_t x, int32_t y) {
  if (!OnGrid(x, y)) return false;
  const uint32_t w = gMapTerrain[MapCellIndex(x, y)];
  // One water code among the six is enough to make the whole cell count as water.
  for (int i = 0; i < 6; ++i)
    if (TerrainCode(w, i) == TERRAIN_CODE_WATER) return true;
  return false;
}

void MapSetGroundPassable(int32_t x, int32_t y, bool value) { SetBit(x, y, TERRAIN_GROUND_PASSABLE, value); }
void MapSetWaterPassable(int32_t x, int32_t y, bool value) { SetBit(x, y, TERRAIN_WATER_PASSABLE, value); }
void MapSetBuildable(int32_t x, int32_t y, bool value) { SetBit(x, y, TERRAIN_BUILDABLE, value); }

void MapSetHeight(int32_t x, int32_t y, int32_t level) {
  if (!OnGrid(x, y)) return;
  uint32_t& w = gMapTerrain[MapCellIndex(x, y)];
  // The level fills bits 26 to 28, and only its low three bits are kept, so 8 would be stored as
  // 0.
  w = (w & ~kHeightBits) | (static_cast<uint32_t>(level) & 7) << 26;
}

void MapClearHeightsAndBrush() {
  // Bounded by the map's size and by the grid, so a larger stated size cannot run past the arrays.
  for (int32_t y = 0; y < gMapProperties.height && y < MAP_MAX_CELLS; ++y)
    for (int32_t x = 0; x < gMapProperties.width && x < MAP_MAX_CELLS; ++x) {
      MapSetHeight(x, y, 0);
      // Clearing slot 0 also resets passability from the terrain codes, so water cells stay water.
      BrushClearCell(x, y);
    }
}
