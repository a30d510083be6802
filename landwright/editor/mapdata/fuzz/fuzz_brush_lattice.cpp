// Brush lattices as a map file could carry them, then edits on them. A
// damaged lattice (any codes, levels and masks, any hill levels and cells)
// must never make an edit write outside the lattices' tables or outside the
// map's cells, nor run for ever.
//
// Byte 0: the map's width (bits 0-1) and height (bits 2-3) among 64, 96,
// 128 and 256 cells; bit 4 derives both lattices from the cells instead of
// taking the bytes, as for a map holding no lattices; bit 5 fills the map's
// terrain and brush-code cells from the same bytes. Byte 1: the length n of
// the fill; the next n bytes, repeated, fill the terrain brush table and the
// hill member. The rest: edit steps of four bytes each (strokes, raises,
// lowers, set levels, ramps), at most 8.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "landwright/editor/mapdata/brush_map.h"
#include "landwright/editor/mapdata/brush_variants.h"
#include "landwright/editor/mapdata/hill_brush_map.h"
#include "landwright/editor/mapdata/tests/brush_script.h"
#include "testsupport/fuzz_folder.h"
#include "world/map/map_layers.h"
#include "world/state/map_properties_block.h"
#include "world/terrain_edit/brush_tables.h"

namespace {

constexpr int32_t kSizes[4] = {64, 96, 128, 256};
constexpr size_t kMaxSteps = 8;

void Fill(uint8_t* out, size_t size, const uint8_t* pattern, size_t n) {
  if (n == 0) {
    std::memset(out, 0, size);
    return;
  }
  for (size_t i = 0; i < size; i += n) std::memcpy(out + i, pattern, std::min(n, size - i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t width = kSizes[data[0] & 3], height = kSizes[(data[0] >> 2) & 3];
  const size_t n = std::min<size_t>(data[1], size - 2);
  const uint8_t* pattern = data + 2;
  const uint8_t* script = pattern + n;
  const size_t scriptSize = std::min((size - 2 - n) / 4, kMaxSteps) * 4;

  static BrushMap brush;
  static HillBrushMap hill;
  brush.LinkHill(&hill);
  hill.LinkBrush(&brush);
  std::memset(gMapTerrain, 0, sizeof gMapTerrain);
  std::memset(gMapBrushes, 0, sizeof gMapBrushes);
  gMapProperties = {};
  gMapProperties.width = width;
  gMapProperties.height = height;
  if (data[0] & 0x20) {
    std::vector<uint8_t> cells(static_cast<size_t>(width) * 8);
    Fill(cells.data(), cells.size(), pattern, n);
    for (int32_t y = 0; y < height; ++y) {
      std::memcpy(&gMapTerrain[MapCellIndex(0, y)], cells.data(), width * 4);
      std::memcpy(&gMapBrushes[MapCellIndex(0, y)], cells.data() + width * 4, width * 4);
    }
  }
  const BrushPointPos grid = BrushMap::GridSizeFor(width, height);
  const HillPointPos hillGrid = HillBrushMap::GridSizeFor(width, height);
  brush.SetBrushGridSize(grid.x, grid.y);
  hill.SetHillGridSize(hillGrid.x, hillGrid.y);
  Fill(gBrushTable, BRUSH_TABLE_BYTES, pattern, n);
  Fill(gHillBrushTable, HILL_BRUSH_TABLE_BYTES, pattern, n);
  std::memset(gHillLattice, 0, sizeof gHillLattice);
  if (data[0] & 0x10) {
    brush.DeriveBrushPointsFromCells();
    hill.DeriveHillPointsFromCells(true);
  } else {
    hill.LoadHillTable();
    hill.DeriveHillPointsFromCells(false);
  }
  const std::vector<uint8_t> before(gBrushTable, gBrushTable + BRUSH_TABLE_BYTES);
  static HillPoint hillBefore[HILL_LATTICE_ROWS][HILL_LATTICE_COLUMNS];
  std::memcpy(hillBefore, gHillLattice, sizeof hillBefore);

  BrushVariantSeed(1);
  RunBrushScript(brush, hill, script, scriptSize);

  // Nothing past the grid in the table, nothing off the map in the layers.
  for (int32_t y = 0; y < BRUSH_TABLE_ROWS; ++y)
    for (int32_t x = 0; x < BRUSH_TABLE_COLUMNS; ++x) {
      if (brush.InBrushGrid(x, y)) continue;
      const size_t at = (static_cast<size_t>(y) * BRUSH_TABLE_COLUMNS + x) * sizeof(BrushPoint);
      testsupport::FuzzCheck(std::memcmp(gBrushTable + at, before.data() + at, sizeof(BrushPoint)) == 0);
    }
  for (int32_t y = 0; y < MAP_MAX_CELLS; ++y)
    for (int32_t x = 0; x < MAP_MAX_CELLS; ++x) {
      if (x < width && y < height) continue;
      testsupport::FuzzCheck(gMapTerrain[MapCellIndex(x, y)] == 0 && gMapBrushes[MapCellIndex(x, y)] == 0);
    }
  for (int32_t y = 0; y < HILL_LATTICE_ROWS; ++y)
    for (int32_t x = 0; x < HILL_LATTICE_COLUMNS; ++x)
      if (hill.HillPointAt(x, y) == nullptr) testsupport::FuzzCheck(gHillLattice[y][x] == hillBefore[y][x]);
  gBrushLayer = 0;
  return 0;
}
