// Edit scripts for the brushes: every four bytes are one editing step as the
// map view would make it, so tests, the fuzzer and the benchmarks drive the
// same sequences. Byte 0 picks the tool, bytes 1 and 2 the position within
// the grid, byte 3 the terrain, level or brush size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "landwright/editor/mapdata/brush_map.h"
#include "landwright/editor/mapdata/hill_brush_map.h"
#include "world/state/map_properties_block.h"
#include "world/terrain_edit/brush_cells.h"

inline void RunBrushStep(BrushMap& brush, HillBrushMap& hill, const uint8_t step[4]) {
  const int32_t size = 3 + 2 * (step[3] % 3);
  switch (step[0] % 6) {
    case 0:
    case 1: {  // a terrain stroke at a brush point, on the level under it
      const int32_t x = step[1] * brush.GridWidth() / 256, y = step[2] * brush.GridHeight() / 256;
      if (step[0] % 6 == 0) gBrushLayer = brush.PointLayer(x, y);
      brush.PaintBrush(x, y, (step[3] / 3) % 7, size);
      break;
    }
    case 2: {  // raise
      const int32_t x = step[1] * hill.GridWidth() / 256, y = step[2] * hill.GridHeight() / 256;
      if (const HillPoint* p = hill.HillPointAt(x, y)) hill.PaintHillLevel(x, y, HillPointLevel(*p) + 1, size, true);
      break;
    }
    case 3: {  // lower
      hill.LowerHillArea(step[1] * hill.GridWidth() / 256, step[2] * hill.GridHeight() / 256, size);
      break;
    }
    case 4: {  // set a level
      hill.SetHillLevelTo(step[1] * hill.GridWidth() / 256, step[2] * hill.GridHeight() / 256, (step[3] / 3) % 4,
                          size);
      break;
    }
    default: {  // a ramp at a map pixel
      const int32_t px = step[1] * gMapProperties.width * 32 / 256, py = step[2] * gMapProperties.height * 32 / 256;
      hill.PlaceRamp(px, py);
      break;
    }
  }
}

inline void RunBrushScript(BrushMap& brush, HillBrushMap& hill, const uint8_t* data, size_t size) {
  for (size_t i = 0; i + 4 <= size; i += 4) RunBrushStep(brush, hill, data + i);
}
