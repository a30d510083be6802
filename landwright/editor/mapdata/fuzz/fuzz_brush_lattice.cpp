// Brush lattices as a map file could carry them, then edits on them. A
// damaged lattice (any codes, levels and masks, any hill levels and cells)
// must never make an edit write outside the lattices' tables or outside the
// map's cells, nor run for ever.
//
// Each input starts from a new map's lattices of its size (made once per
// size: making them costs a large map some hundred inputs' time) and
// damages a window of them, where its edits then fall. A damaged lattice
// is repaired by the edits that meet it, so damage spread over the whole
// table made every input's first edit re-tile the whole map; a window
// reaches the same code, at any place up to the table's end.
//
// Byte 0: the map's width (bits 0-1) and height (bits 2-3) among 64, 96,
// 128 and 256 cells; bit 4 derives both lattices from the cells instead of
// taking the bytes, as for a map holding no lattices; bit 5 fills the
// window's terrain and brush-code cells from the same bytes. Bytes 1 and 2:
// where the window lies, from before the grid's first point to past its
// last. Byte 3: the length n of the fill; the next n bytes, repeated, fill
// the window's brush points and hill points. The rest: edit steps of four
// bytes each (strokes, raises, lowers, set levels, ramps) at points around
// the window, at most 3; strokes of sizes 3 and 5, hill edits of size 3
// (larger ones repeat the same edges at several times the cost).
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
constexpr size_t kMaxSteps = 3;
// The damaged window: brush points (a point is half a cell high), and the
// hill points and cells over the same ground.
constexpr int32_t kWindowColumns = 16, kWindowRows = 32;
constexpr size_t kRowBytes = BRUSH_TABLE_COLUMNS * sizeof(BrushPoint);

BrushMap gBrush;
HillBrushMap gHill;

// A new map's lattices, cells and hill table of one size.
struct Base {
  bool made = false;
  std::vector<uint8_t> brushTable, hillTable;
  std::vector<uint32_t> terrain, brushes;
  std::vector<HillPoint> hill;
};
Base gBases[32];

void SetSize(int32_t width, int32_t height) {
  gMapProperties = {};
  gMapProperties.width = width;
  gMapProperties.height = height;
  const BrushPointPos grid = BrushMap::GridSizeFor(width, height);
  const HillPointPos hillGrid = HillBrushMap::GridSizeFor(width, height);
  gBrush.SetBrushGridSize(grid.x, grid.y);
  gHill.SetHillGridSize(hillGrid.x, hillGrid.y);
}

void Restore(const Base& b) {
  std::memcpy(gBrushTable, b.brushTable.data(), BRUSH_TABLE_BYTES);
  std::memcpy(gHillBrushTable, b.hillTable.data(), HILL_BRUSH_TABLE_BYTES);
  std::memcpy(gMapTerrain, b.terrain.data(), sizeof gMapTerrain);
  std::memcpy(gMapBrushes, b.brushes.data(), sizeof gMapBrushes);
  std::memcpy(&gHillLattice[0][0], b.hill.data(), sizeof gHillLattice);
}

void Derive() {
  gBrush.DeriveBrushPointsFromCells();
  gHill.DeriveHillPointsFromCells(true);
}

// Sizes 0-15 (byte 0's low bits); 16 on: the same lattices made again from
// the new map's cells.
const Base& BaseFor(int32_t index) {
  Base& b = gBases[index];
  if (b.made) return b;
  if (index >= 16) {
    Restore(BaseFor(index - 16));
    Derive();
  } else {
    std::memset(gMapTerrain, 0, sizeof gMapTerrain);
    std::memset(gMapBrushes, 0, sizeof gMapBrushes);
    std::memset(gBrushTable, 0, BRUSH_TABLE_BYTES);
    std::memset(gHillLattice, 0, sizeof gHillLattice);
    gBrush.ResetBrushMap(gBrush.GridWidth(), gBrush.GridHeight());
    gHill.ResetHillMap(gHill.GridWidth(), gHill.GridHeight());
    HillBrushMap::StoreHillTable();
  }
  gBrushLayer = 0;
  b.brushTable.assign(gBrushTable, gBrushTable + BRUSH_TABLE_BYTES);
  b.hillTable.assign(gHillBrushTable, gHillBrushTable + HILL_BRUSH_TABLE_BYTES);
  b.terrain.assign(gMapTerrain, gMapTerrain + MAP_LAYER_WORDS);
  b.brushes.assign(gMapBrushes, gMapBrushes + MAP_LAYER_WORDS);
  b.hill.assign(&gHillLattice[0][0], &gHillLattice[0][0] + HILL_LATTICE_ROWS * HILL_LATTICE_COLUMNS);
  b.made = true;
  return b;
}

// The fill's bytes, repeated, handed out in turn.
class Pattern {
 public:
  Pattern(const uint8_t* bytes, size_t n) : bytes_(bytes), n_(n) {}
  void Fill(uint8_t* out, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      out[i] = n_ == 0 ? 0 : bytes_[at_];
      if (n_ != 0) at_ = (at_ + 1) % n_;
    }
  }

 private:
  const uint8_t* bytes_;
  size_t n_, at_ = 0;
};

// Fills the part of a rectangle of a table (`columns` x `rows` items of
// `item` bytes) that lies inside it.
void FillWindow(Pattern& pattern, uint8_t* table, int32_t columns, int32_t rows, size_t item, int32_t x, int32_t y,
                int32_t width, int32_t height) {
  const int32_t x0 = std::max(x, 0), x1 = std::min(x + width, columns);
  for (int32_t r = std::max(y, 0); r < std::min(y + height, rows); ++r)
    if (x0 < x1) pattern.Fill(table + (static_cast<size_t>(r) * columns + x0) * item, (x1 - x0) * item);
}

// A step's position bytes moved to the ground around the window: the same
// fraction of the hill grid and of the map's pixels lies there too.
void Aim(uint8_t step[4], int32_t wx, int32_t wy) {
  const auto aim = [](uint8_t byte, int32_t centre, int32_t span, int32_t grid) {
    const int32_t point = centre + (static_cast<int32_t>(byte) - 128) * span / 128;
    return static_cast<uint8_t>(std::clamp(point * 256 / std::max(grid, 1), 0, 255));
  };
  step[1] = aim(step[1], wx + kWindowColumns / 2, kWindowColumns, gBrush.GridWidth());
  step[2] = aim(step[2], wy + kWindowRows / 2, kWindowRows, gBrush.GridHeight());
  // Strokes of sizes 3 and 5; raises, lowers and set levels of size 3.
  const bool hill = step[0] % 6 >= 2 && step[0] % 6 <= 4;
  step[3] = static_cast<uint8_t>(step[3] - (hill ? step[3] % 3 : step[3] % 3 / 2));
}

bool RowHolds(const uint8_t* row, const uint8_t* before, size_t from, size_t to) {
  return from >= to || std::memcmp(row + from, before + from, to - from) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const bool linked = (gBrush.LinkHill(&gHill), gHill.LinkBrush(&gBrush), true);
  (void)linked;
  const int32_t width = kSizes[data[0] & 3], height = kSizes[(data[0] >> 2) & 3];
  SetSize(width, height);
  // Lattices made from the new map's own cells are those of every such input.
  const bool derived = (data[0] & 0x30) == 0x10;
  Restore(BaseFor((data[0] & 15) + (derived ? 16 : 0)));

  const int32_t gw = gBrush.GridWidth(), gh = gBrush.GridHeight();
  const int32_t wx = data[1] * (gw + kWindowColumns) / 256 - kWindowColumns / 2;
  const int32_t wy = data[2] * (gh + kWindowRows) / 256 - kWindowRows / 2;
  const size_t n = std::min<size_t>(data[3], size - 4);
  Pattern pattern(data + 4, n);
  const uint8_t* script = data + 4 + n;
  const size_t steps = std::min((size - 4 - n) / 4, kMaxSteps);

  if (data[0] & 0x20) {
    // Cells are those the window's points paint: a point's cells start six
    // columns left of it and at half its row less three.
    for (uint32_t* layer : {gMapTerrain, gMapBrushes})
      FillWindow(pattern, reinterpret_cast<uint8_t*>(layer), MAP_MAX_CELLS, MAP_MAX_CELLS, sizeof(uint32_t), wx - 6,
                 wy / 2 - 3, std::min(kWindowColumns, width - (wx - 6)), std::min(kWindowRows / 2, height - (wy / 2 - 3)));
  }
  // Lattices made from the cells take nothing of the bytes in the grids.
  if ((data[0] & 0x10) == 0) {
    FillWindow(pattern, gBrushTable, BRUSH_TABLE_COLUMNS, BRUSH_TABLE_ROWS, sizeof(BrushPoint), wx, wy,
               kWindowColumns, kWindowRows);
    FillWindow(pattern, gHillBrushTable, HILL_TABLE_COLUMNS, HILL_TABLE_ROWS, sizeof(HillPoint), wx / 2 - 1,
               wy / 2 - 1, kWindowColumns / 2, kWindowRows / 2);
    gHill.LoadHillTable();
    gHill.DeriveHillPointsFromCells(false);
  } else if (!derived) {
    Derive();
  }
  static std::vector<uint8_t> before(BRUSH_TABLE_BYTES);
  std::memcpy(before.data(), gBrushTable, BRUSH_TABLE_BYTES);
  static HillPoint hillBefore[HILL_LATTICE_ROWS][HILL_LATTICE_COLUMNS];
  std::memcpy(hillBefore, gHillLattice, sizeof hillBefore);

  BrushVariantSeed(1);
  for (size_t i = 0; i < steps; ++i) {
    uint8_t step[4];
    std::memcpy(step, script + 4 * i, 4);
    Aim(step, wx, wy);
    RunBrushStep(gBrush, gHill, step);
  }

  // Nothing past the grid in the table, nothing off the map in the layers,
  // no hill point past the hill grid changed.
  const size_t gridEnd = static_cast<size_t>(std::clamp(gw, 0, BRUSH_TABLE_COLUMNS)) * sizeof(BrushPoint);
  for (int32_t y = 0; y < BRUSH_TABLE_ROWS; ++y) {
    const size_t at = static_cast<size_t>(y) * kRowBytes;
    testsupport::FuzzCheck(RowHolds(gBrushTable + at, before.data() + at, y < gh ? gridEnd : 0, kRowBytes));
  }
  static const uint32_t kZeros[MAP_MAX_CELLS] = {};
  for (int32_t y = 0; y < MAP_MAX_CELLS; ++y) {
    const int32_t from = y < height ? width : 0;
    for (const uint32_t* layer : {gMapTerrain, gMapBrushes})
      testsupport::FuzzCheck(
          std::memcmp(layer + MapCellIndex(from, y), kZeros, (MAP_MAX_CELLS - from) * sizeof(uint32_t)) == 0);
  }
  const int32_t hw = std::clamp(gHill.GridWidth(), 0, HILL_LATTICE_COLUMNS), hh = gHill.GridHeight();
  for (int32_t y = 0; y < HILL_LATTICE_ROWS; ++y) {
    const auto* row = reinterpret_cast<const uint8_t*>(gHillLattice[y]);
    testsupport::FuzzCheck(RowHolds(row, reinterpret_cast<const uint8_t*>(hillBefore[y]),
                                    y < hh ? hw * sizeof(HillPoint) : 0, sizeof gHillLattice[y]));
  }
  gBrushLayer = 0;
  return 0;
}
