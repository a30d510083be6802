// An empty map of the given size with both brush lattices reset to a base
// terrain, linked to each other, and the variant generator seeded.
#pragma once

#include <cstdint>
#include <cstring>

#include "landwright/editor/mapdata/brush_map.h"
#include "landwright/editor/mapdata/brush_variants.h"
#include "landwright/editor/mapdata/hill_brush_map.h"
#include "world/map/map_layers.h"
#include "world/terrain_edit/brush_cells.h"
#include "world/terrain_edit/brush_tables.h"
#include "world/testing/empty_world.h"

struct BrushWorld {
  BrushMap brush;
  HillBrushMap hill;

  BrushWorld(int32_t cells, int32_t baseTerrain, uint32_t seed = 1) {
    EmptyWorld(cells, cells);
    std::memset(gBrushTable, 0, sizeof gBrushTable);
    std::memset(gHillLattice, 0, sizeof gHillLattice);
    brush.LinkHill(&hill);
    hill.LinkBrush(&brush);
    brush.SetBaseTerrain(baseTerrain);
    const BrushPointPos grid = BrushMap::GridSizeFor(cells, cells);
    brush.ResetBrushMap(grid.x, grid.y);
    const HillPointPos hillGrid = HillBrushMap::GridSizeFor(cells, cells);
    hill.ResetHillMap(hillGrid.x, hillGrid.y);
    BrushVariantSeed(seed);
  }
  ~BrushWorld() { gBrushLayer = 0; }
};

// FNV-1a over a whole map layer, to compare the outcome of edit scripts.
inline uint64_t LayerHash(const uint32_t* words) {
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) {
    h ^= words[i];
    h *= 1099511628211ull;
  }
  return h;
}
