#include "landwright/editor/mapdata/lattice_load.h"

#include "landwright/editor/mapdata/brush_map.h"
#include "landwright/editor/mapdata/hill_brush_map.h"

void BrushLatticesAfterLoad(BrushMap& brush, HillBrushMap& hill, int32_t width, int32_t height, bool brushRead,
                            bool hillRead) {
  const BrushPointPos grid = BrushMap::GridSizeFor(width, height);
  brush.SetBrushGridSize(grid.x, grid.y);
  const HillPointPos hillGrid = HillBrushMap::GridSizeFor(width, height);
  hill.SetHillGridSize(hillGrid.x, hillGrid.y);
  if (!brushRead) brush.DeriveBrushPointsFromCells();
  if (hillRead) hill.LoadHillTable();
  hill.DeriveHillPointsFromCells(!hillRead);
}
