#include "world/path/path_search.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"

PathSearchState gPathSearch;
void (*gPathPickObserver)(PathCell picked) = nullptr;

namespace {

// Neighbour order of every search: N, E, S, W, NW, NE, SE, SW.
constexpr int32_t kStepX[8] = {0, 1, 0, -1, -1, 1, 1, -1};
constexpr int32_t kStepY[8] = {-1, 0, 1, 0, -1, -1, 1, 1};

constexpr int kMaxH = 2 * (MAP_MAX_CELLS - 1);  // largest Manhattan distance on the grid
constexpr int kHWords = (kMaxH + 64) / 64;
constexpr int kIndexWords = PATH_OPEN_LIMIT / 64;

// The flood's distances, PATH_UNREACHED where it never came. Each flood
// sets only the cells it reaches, so the next one puts back just those
// (listed in gTouched) instead of clearing the whole grid; until the first
// flood, the whole grid is cleared once.
uint16_t gDistance[MAP_LAYER_WORDS];
uint32_t gTouched[MAP_LAYER_WORDS];
int32_t gTouchedCount = -1;  // -1: gDistance not yet cleared

void ClearDistances() {
  if (gTouchedCount < 0) {
    std::fill(std::begin(gDistance), std::end(gDistance), PATH_UNREACHED);
  } else {
    for (int32_t i = 0; i < gTouchedCount; ++i) gDistance[gTouched[i]] = PATH_UNREACHED;
  }
  gTouchedCount = 0;
}

void SetDistance(uint32_t cell, uint16_t d) {
  gDistance[cell] = d;
  gTouched[gTouchedCount++] = cell;
}

// The open set: an unordered array whose pick is the entry of smallest h,
// the lowest index on equal h, and whose removal moves the last entry into
// the freed index. Beside the array, one bit set of indexes per h value and a
// bit set of the h values in use find that entry in a few word scans instead
// of a pass over the array; they choose exactly the entry the plain scan
// would.
struct OpenSet {
  uint32_t cell[PATH_OPEN_LIMIT];
  uint16_t h[PATH_OPEN_LIMIT];
  int32_t size = 0;
  uint64_t indexBits[kMaxH + 1][kIndexWords] = {};
  uint16_t bucketSize[kMaxH + 1] = {};
  uint64_t hInUse[kHWords] = {};

  void Mark(int h, int i) {
    indexBits[h][i >> 6] |= uint64_t{1} << (i & 63);
    if (bucketSize[h]++ == 0) hInUse[h >> 6] |= uint64_t{1} << (h & 63);
  }
  void Unmark(int h, int i) {
    indexBits[h][i >> 6] &= ~(uint64_t{1} << (i & 63));
    if (--bucketSize[h] == 0) hInUse[h >> 6] &= ~(uint64_t{1} << (h & 63));
  }
  void Append(uint32_t c, uint16_t hc) {
    cell[size] = c;
    h[size] = hc;
    Mark(hc, size);
    ++size;
  }
  int Pick() const {
    int w = 0;
    while (hInUse[w] == 0) ++w;
    const int hv = w * 64 + __builtin_ctzll(hInUse[w]);
    int k = 0;
    while (indexBits[hv][k] == 0) ++k;
    return k * 64 + __builtin_ctzll(indexBits[hv][k]);
  }
  void Remove(int i) {
    Unmark(h[i], i);
    const int last = size - 1;
    if (i != last) {
      Unmark(h[last], last);
      cell[i] = cell[last];
      h[i] = h[last];
      Mark(h[i], i);
    }
    size = last;
  }
  void Clear() {
    while (size > 0) Remove(size - 1);
  }
};
OpenSet gOpen;

bool OnGrid(int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < gPathSearch.width && y < gPathSearch.height;
}

bool Passable(CellPassRule rule, PathCell c) {
  return CellPassable(rule, static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.y));
}

uint32_t Index(PathCell c) { return static_cast<uint32_t>(MapCellIndex(c.x, c.y)); }

uint16_t Manhattan(PathCell a, PathCell b) {
  return static_cast<uint16_t>(std::abs(a.x - b.x) + std::abs(a.y - b.y));
}

// Whether every cell a straight walk from `a` to `b` enters, `b` included,
// passes `passable`.
template <class Passes>
bool WalkClear(PathCell a, PathCell b, Passes passable) {
  const int32_t ax = std::abs(a.x - b.x), ay = std::abs(a.y - b.y);
  const int32_t sx = ax == 0 ? 0 : (a.x > b.x ? -1 : 1), sy = ay == 0 ? 0 : (a.y > b.y ? -1 : 1);
  int32_t e1 = ax, e2 = ay;
  PathCell c = a;
  while (!(c == b)) {
    if (ax > ay) {
      c.x += sx;
      e2 += ay;
      if (e2 > ax) {
        c.y += sy;
        e2 -= ax;
      }
    } else {
      c.y += sy;
      e1 += ax;
      if (e1 > ay) {
        c.x += sx;
        e1 -= ay;
      }
    }
    if (!passable(c)) return false;
  }
  return true;
}

bool LineClear(CellPassRule rule, PathCell a, PathCell b) {
  return WalkClear(a, b, [rule](PathCell c) { return Passable(rule, c); });
}

// The passability answers of one search's lines from its start to the cells
// of its path: those lines cross mostly the same cells, and nothing changes
// the map meanwhile. A stamp per cell tells this search's answers from
// older ones (bit 0: passable).
struct PassMemo {
  uint32_t stamp[MAP_LAYER_WORDS] = {};
  uint32_t current = 0;  // advances by 2
};
PassMemo gPassMemo;

// The farthest cell of the path (walked back from path[length - 1], next to
// the start) still in a straight clear line from the start; the start when
// there is none.
PathCell FarthestInLine(CellPassRule rule, PathCell start) {
  const PathSearchState& st = gPathSearch;
  PassMemo& memo = gPassMemo;
  memo.current += 2;
  if (memo.current == 0) {
    std::fill(std::begin(memo.stamp), std::end(memo.stamp), 0u);
    memo.current = 2;
  }
  const auto passable = [rule](PathCell c) {
    if (!MapInBounds(c.x, c.y)) return false;
    PassMemo& m = gPassMemo;
    uint32_t& s = m.stamp[Index(c)];
    if ((s & ~1u) != m.current) s = m.current | (Passable(rule, c) ? 1u : 0u);
    return (s & 1u) != 0;
  };
  PathCell next = start;
  for (int32_t i = st.length - 1; i >= 0; --i) {
    if (!WalkClear(start, st.path[i], passable)) break;
    next = st.path[i];
  }
  return next;
}

// Floods from the start toward the goal; false when the goal was not met,
// with `closest` the picked cell nearest to it.
bool Flood(CellPassRule rule, PathCell start, PathCell goal, PathCell* closest) {
  PathSearchState& st = gPathSearch;
  ClearDistances();
  SetDistance(Index(start), 1);
  gOpen.Clear();
  gOpen.Append(Index(start), Manhattan(start, goal));
  uint32_t bestH = 0xFFFFFFFF;
  bool reached = false;
  while (true) {
    const int pick = gOpen.Pick();
    const uint32_t q = gOpen.cell[pick];
    const PathCell qc{static_cast<int32_t>(q % MAP_MAX_CELLS), static_cast<int32_t>(q / MAP_MAX_CELLS)};
    if (gPathPickObserver) gPathPickObserver(qc);
    if (gOpen.h[pick] < bestH) {
      *closest = qc;
      bestH = gOpen.h[pick];
    }
    gOpen.Remove(pick);
    const uint16_t next = static_cast<uint16_t>(gDistance[q] + 1);
    for (int k = 0; k < 8; ++k) {
      const PathCell m{qc.x + kStepX[k], qc.y + kStepY[k]};
      // A neighbour off the map costs its test and is never passable; no
      // grid is read for it.
      if (!OnGrid(m.x, m.y)) {
        ++st.tests;
        continue;
      }
      const uint32_t mi = Index(m);
      if (gDistance[mi] == PATH_UNREACHED) {
        ++st.tests;
        if (Passable(rule, m)) {
          SetDistance(mi, next);
          gOpen.Append(mi, Manhattan(m, goal));
          if (gOpen.size == PATH_OPEN_LIMIT) break;
        }
      }
      if (m == goal) {
        reached = true;
        break;
      }
    }
    if (st.tests > st.testLimit || reached || gOpen.size == 0) break;
  }
  gOpen.Clear();
  return reached;
}

// Walks back from the goal over falling distances; false when 512 cells did
// not lead to the start.
bool WalkBack(PathCell start, PathCell goal) {
  PathSearchState& st = gPathSearch;
  PathCell w = goal, candidate = goal;
  uint32_t v = PATH_UNREACHED;
  while (!(w == start)) {
    for (int k = 0; k < 8; ++k) {
      const PathCell m{w.x + kStepX[k], w.y + kStepY[k]};
      if (!OnGrid(m.x, m.y)) continue;
      const uint16_t d = gDistance[Index(m)];
      if (d < v) {
        candidate = m;
        v = d;
      }
    }
    st.path[st.length++] = candidate;
    w = candidate;
    if (!(w == start) && st.length == PATH_LENGTH_LIMIT) return false;
  }
  return true;
}

}  // namespace

void PathInit(int32_t width, int32_t height) {
  gPathSearch.width = std::clamp(width, 0, MAP_MAX_CELLS);
  gPathSearch.height = std::clamp(height, 0, MAP_MAX_CELLS);
  gPathSearch.testLimit = gPathSearch.width * gPathSearch.height / 3;
}

bool PathLineClear(PathCell a, PathCell b) { return LineClear(CellPassRuleForUnit(gPathSearch.unit), a, b); }

bool PathFindSubstitute(PathCell start, PathCell goal, PathCell* found) {
  const CellPassRule rule = CellPassRuleForUnit(gPathSearch.unit);
  const int32_t w = gPathSearch.width, h = gPathSearch.height;
  // The rectangle grows until it holds the start, which must lie on the map;
  // a goal beyond the 256-cell grid has no rectangle worth growing.
  if (!OnGrid(start.x, start.y) || goal.x < 0 || goal.y < 0 || goal.x >= MAP_MAX_CELLS || goal.y >= MAP_MAX_CELLS)
    return false;
  int32_t x0 = goal.x - 1, y0 = goal.y - 1, x1 = goal.x + 1, y1 = goal.y + 1;
  while (true) {
    bool have = false;
    PathCell best{};
    uint32_t bestDistance = 0;
    const auto consider = [&](int32_t x, int32_t y) {
      const PathCell c{x, y};
      if (!Passable(rule, c)) return;
      const uint32_t d = static_cast<uint32_t>(std::abs(x - start.x) + std::abs(y - start.y));
      if (!have || d < bestDistance) {
        have = true;
        best = c;
        bestDistance = d;
      }
    };
    for (int32_t x = x0; x <= x1; ++x) {
      consider(x, y0);
      consider(x, y1);
    }
    for (int32_t y = y0 + 1; y <= y1 - 1; ++y) {
      consider(x0, y);
      consider(x1, y);
    }
    if (have) {
      *found = best;
      return true;
    }
    if (x0 <= start.x && start.x <= x1 && y0 <= start.y && start.y <= y1) return false;
    if (x0 > 0) --x0;
    if (y0 > 0) --y0;
    if (x1 < w) ++x1;
    if (y1 < h) ++y1;
    if (x0 + y0 == 0 && x1 + y1 == w + h - 2) return false;
  }
}

void PathFind(uint32_t unit, PathCell start, PathCell goal) {
  PathSearchState& st = gPathSearch;
  st.unit = unit;
  st.start = start;
  st.goalReplaced = false;
  st.reached = false;
  st.straight = false;
  st.length = 0;
  st.tests = 0;
  const auto stayAtStart = [&] {
    st.goalReplaced = true;
    st.goal = start;
    st.next = start;
  };
  // A start off the map has no distances to walk back over.
  if (!OnGrid(start.x, start.y)) {
    stayAtStart();
    return;
  }
  const CellPassRule rule = CellPassRuleForUnit(unit);
  if (!Passable(rule, goal)) {
    PathCell substitute;
    if (!PathFindSubstitute(start, goal, &substitute)) {
      stayAtStart();
      return;
    }
    goal = substitute;
    st.goalReplaced = true;
    if (goal == start) {
      st.goal = goal;
      st.next = start;
      return;
    }
  }
  if (LineClear(rule, start, goal)) {
    st.goal = goal;
    st.reached = true;
    st.next = goal;
    st.straight = true;
    return;
  }
  PathCell closest = start;
  if (Flood(rule, start, goal, &closest)) {
    st.reached = true;
  } else {
    st.goalReplaced = true;
    goal = closest;
  }
  st.goal = goal;
  if (!WalkBack(start, goal)) {
    st.goalReplaced = true;
    st.goal = start;
    st.next = start;
    st.straight = true;
    st.length = 0;
    return;
  }
  st.next = FarthestInLine(rule, start);
}
