#include "landwright/editor/mapdata/lattice_load.h"

#include <cstring>

#include "landwright/editor/mapdata/brush_map.h"
#include "landwright/editor/mapdata/hill_brush_map.h"
#include "world/terrain_edit/brush_cells.h"
#include "world/terrain_edit/brush_tables.h"

void BrushLatticesAfterLoad(BrushMap& brush, HillBrushMap& hill, int32_t width, int32_t height, bool brushRead,
                            bool hillRead) {
  const BrushPointPos grid = BrushMap::GridSizeFor(width, height);
  brush.SetBrushGridSize(grid.x, grid.y);
  const HillPointPos hillGrid = HillBrushMap::GridSizeFor(width, height);
  hill.SetHillGridSize(hillGrid.x, hillGrid.y);
  // Nothing of the map open before may stay in either lattice: points the
  // file does not give start empty, so derived hill points have variant 0
  // and points outside the grid are 0 in the next save. Work starts on
  // level 0, as on a new map.
  gBrushLayer = 0;
  if (!brushRead) {
    std::memset(gBrushTable, 0, sizeof gBrushTable);
    brush.DeriveBrushPointsFromCells();
  }
  std::memset(gHillLattice, 0, sizeof gHillLattice);
  if (hillRead) hill.LoadHillTable();
  hill.DeriveHillPointsFromCells(!hillRead);
}
