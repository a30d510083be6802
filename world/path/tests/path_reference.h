// A plain transcription of the path search for tests to compare against:
// the open set scanned whole on every pick, passability asked of
// CellPassableForUnit cell by cell, nothing kept between searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/path/path_search.h"

struct ReferencePathResult {
  PathCell next{};
  bool straight = false;
  bool goalReplaced = false;
  PathCell goal{};
  bool reached = false;
  std::vector<PathCell> path;
  int32_t tests = 0;
  std::vector<PathCell> picks;  // the flood's picked cells in order
  size_t mostOpen = 0;          // the open set's largest size
};

// The search on the grid of the last PathInit.
ReferencePathResult ReferencePathFind(uint32_t unit, PathCell start, PathCell goal);

// The outputs of the last PathFind in the same form (without picks).
ReferencePathResult LastPathSearch();
