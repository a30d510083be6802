// The one path search of ground, fly and water units over the map's cells:
// which cell a unit should head for next on its way from a start cell to a
// goal cell. A goal the unit cannot stand on is first replaced by a passable
// cell nearby; a goal in plain sight is taken at once; otherwise the grid is
// flooded greedily (always from the open cell nearest the goal, Manhattan
// distance) within fixed bounds, the way back from the goal is walked, and
// the farthest path cell still in a straight line from the start is chosen.
// Passability is always CellPassableForUnit at the cell's origin pixel for
// the unit of the search.
//
// There is one search state for the whole game; each search overwrites it,
// and its outputs stay readable until the next search.
#pragma once

#include <cstdint>

struct PathCell {
  int32_t x;
  int32_t y;
  friend bool operator==(PathCell, PathCell) = default;
};

inline constexpr int PATH_OPEN_LIMIT = 1024;
inline constexpr int PATH_LENGTH_LIMIT = 512;
inline constexpr uint16_t PATH_UNREACHED = 0xFFFF;

struct PathSearchState {
  // Set by PathInit.
  int32_t width = 0, height = 0;
  int32_t testLimit = 0;  // width x height / 3
  // Inputs of the last search.
  uint32_t unit = 0;
  PathCell start{};
  // Outputs of the last search.
  PathCell next{};         // the cell to head for
  bool straight = false;   // the goal was in a straight line
  bool goalReplaced = false;
  PathCell goal{};         // the goal the search ended with
  bool reached = false;
  int32_t length = 0;      // cells in `path`
  PathCell path[PATH_LENGTH_LIMIT];  // path[0] next to the goal, path[length - 1] the start
  int32_t tests = 0;       // passability tests of the last flood
};
extern PathSearchState gPathSearch;

// Called with every cell the flood picks, in order, when set (tests).
extern void (*gPathPickObserver)(PathCell picked);

// Sets the grid to a map of width x height cells (1-256 each).
void PathInit(int32_t width, int32_t height);

// Runs a search for `unit` from cell `start` to cell `goal` (both on the map)
// and leaves its outputs in gPathSearch.
void PathFind(uint32_t unit, PathCell start, PathCell goal);

// True when every cell a straight walk from `a` toward `b` enters, `b`
// included and `a` not, is passable for the unit of the last search.
bool PathLineClear(PathCell a, PathCell b);

// The passable cell nearest to `start` (Manhattan distance) on the border of
// the smallest rectangle around `goal` that has one; false when the
// rectangle grows over `start` or over the whole map first.
bool PathFindSubstitute(PathCell start, PathCell goal, PathCell* found);
