// The brush lattices of a map file that has just been read. A map written by
// the editor carries both; one saved by the game carries 4-byte placeholders,
// which the readers refuse. What a lattice lacks is then taken from the map's
// cells, so editing goes on from what the map shows.
#pragma once

#include <cstdint>

class BrushMap;
class HillBrushMap;

// Sizes both grids for a map of width x height cells. `brushRead` and
// `hillRead` tell whether gBrushTable and gHillBrushTable took the file's
// members.
void BrushLatticesAfterLoad(BrushMap& brush, HillBrushMap& hill, int32_t width, int32_t height, bool brushRead,
                            bool hillRead);
