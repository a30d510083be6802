/*
 * Answers a path query in stages, each of which can end it: a blocked goal is swapped for a
 * passable cell around it, a clear line returns at once, and otherwise a flood numbers cells
 * outward from the start and a walk back over falling numbers gives the path. The grid size comes
 * from gPathSearch, so PathInit must run first. LastPathSearch copies the global search's outputs
 * into the same result type, so the two can be compared field by field.
 */
#include "world/path/tests/path_reference.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "world/map/cell_passable.h"

namespace {

// The order matters: it decides the order of open entries and which of several equal neighbours
// the walk back takes.
constexpr int kDx[8] = {0, 1, 0, -1, -1, 1, 1, -1};
constexpr int kDy[8] = {-1, 0, 1, 0, -1, -1, 1, 1};

struct Search {
  uint32_t unit;
  int32_t w, h;
  bool On(PathCell c) const { return c.x >= 0 && c.y >= 0 && c.x < w && c.y < h; }
  bool Pass(PathCell c) const { return CellPassableForUnit(unit, {c.x * 32, c.y * 32}); }

  // From (0,0) to (5,2), e2 starts at 2 and gains 2 a step; above 5 it steps y and drops 5,
  // entering (1,0), (2,1), (3,1), (4,1), (5,2).
  bool Line(PathCell a, PathCell b) const {
    const int ax = std::abs(a.x - b.x), ay = std::abs(a.y - b.y);
    const int sx = ax == 0 ? 0 : (a.x > b.x ? -1 : 1), sy = ay == 0 ? 0 : (a.y > b.y ? -1 : 1);
    int e1 = ax, e2 = ay;
    PathCell c = a;
    while (!(c == b)) {
      if (ax > ay) {
        c.x += sx;
        e2 += ay;
        if (e2 > ax) c.y += sy, e2 -= ax;
      } else {
        c.y += sy;
        e1 += ax;
        if (e1 > ay) c.x += sx, e1 -= ay;
      }
      if (!Pass(c)) return false;
    }
    return true;
  }

  bool Substitute(PathCell s, PathCell g, PathCell* out) const {
    int x0 = g.x - 1, y0 = g.y - 1, x1 = g.x + 1, y1 = g.y + 1;
    for (;;) {
      bool have = false;
      PathCell best{};
      int bd = 0;
      auto consider = [&](int x, int y) {
        if (!Pass({x, y})) return;
        const int d = std::abs(x - s.x) + std::abs(y - s.y);
        // Strictly less, so the first cell found keeps a tie.
        if (!have || d < bd) have = true, best = {x, y}, bd = d;
      };
      for (int x = x0; x <= x1; ++x) consider(x, y0), consider(x, y1);
      for (int y = y0 + 1; y <= y1 - 1; ++y) consider(x0, y), consider(x1, y);
      if (have) return *out = best, true;
      if (x0 <= s.x && s.x <= x1 && y0 <= s.y && s.y <= y1) return false;
      if (x0 > 0) --x0;
      if (y0 > 0) --y0;
      if (x1 < w) ++x1;
      if (y1 < h) ++y1;
      if (x0 + y0 == 0 && x1 + y1 == w + h - 2) return false;
    }
  }
};

}  // namespace

ReferencePathResult ReferencePathFind(uint32_t unit, PathCell s, PathCell g) {
  const Search q{unit, gPathSearch.width, gPathSearch.height};
  ReferencePathResult r;
  if (!q.On(s)) return r.goalReplaced = true, r.goal = s, r.next = s, r;
  if (!q.Pass(g)) {
    PathCell sub;
    const bool inGrid = g.x >= 0 && g.y >= 0 && g.x < 256 && g.y < 256;
    if (!inGrid || !q.Substitute(s, g, &sub)) return r.goalReplaced = true, r.goal = s, r.next = s, r;
    g = sub;
    r.goalReplaced = true;
    if (g == s) return r.goal = g, r.next = s, r;
  }
  if (q.Line(s, g)) return r.goal = g, r.reached = true, r.next = g, r.straight = true, r;

  std::vector<uint16_t> dist(256 * 256, 0xBEEF);  // outside the area: never read
  for (int y = 0; y < q.h; ++y)
    for (int x = 0; x < q.w; ++x) dist[y * 256 + x] = 0xFFFF;
  auto d = [&](PathCell c) -> uint16_t& { return dist[c.y * 256 + c.x]; };
  auto hOf = [&](PathCell c) { return static_cast<uint16_t>(std::abs(c.x - g.x) + std::abs(c.y - g.y)); };
  struct Entry {
    PathCell c;
    uint16_t h;
  };
  std::vector<Entry> open{{s, hOf(s)}};
  d(s) = 1;
  uint32_t bestH = 0xFFFFFFFF;
  PathCell closest = s;
  for (;;) {
    size_t pick = 0;
    for (size_t i = 1; i < open.size(); ++i)
      if (open[i].h < open[pick].h) pick = i;
    const Entry e = open[pick];
    r.picks.push_back(e.c);
    if (e.h < bestH) closest = e.c, bestH = e.h;
    // The last entry fills the hole, which changes the indexes that settle later ties.
    open[pick] = open.back();
    open.pop_back();
    for (int k = 0; k < 8; ++k) {
      const PathCell m{e.c.x + kDx[k], e.c.y + kDy[k]};
      if (!q.On(m)) {
        ++r.tests;
        continue;
      }
      if (d(m) == 0xFFFF) {
        ++r.tests;
        if (q.Pass(m)) {
          d(m) = static_cast<uint16_t>(d(e.c) + 1);
          open.push_back({m, hOf(m)});
          r.mostOpen = std::max(r.mostOpen, open.size());
          // Leaves only the neighbour loop, before the goal test; the flood goes on with the next
          // pick.
          if (open.size() == 1024) break;
        }
      }
      if (m == g) {
        r.reached = true;
        break;
      }
    }
    // Checked once per pick, so tests can pass the limit by up to 8: on 40 x 30 cells, 408 against
    // 400.
    if (r.tests > q.w * q.h / 3 || r.reached || open.empty()) break;
  }
  if (!r.reached) r.goalReplaced = true, g = closest;
  r.goal = g;

  PathCell w = g, cand = g;
  // Kept across steps, so every move needs a strictly smaller distance, down to the start's 1.
  uint32_t v = 0xFFFF;
  while (!(w == s)) {
    for (int k = 0; k < 8; ++k) {
      const PathCell m{w.x + kDx[k], w.y + kDy[k]};
      if (q.On(m) && d(m) < v) cand = m, v = d(m);
    }
    r.path.push_back(cand);
    w = cand;
    // A path whose 512th cell is the start still counts; reached keeps its value here.
    if (!(w == s) && r.path.size() == 512) {
      r.goalReplaced = true, r.goal = s, r.next = s, r.straight = true, r.path.clear();
      return r;
    }
  }
  r.next = s;
  // Runs from the start's end and stops at the first blocked line, even if a later cell would be
  // in sight.
  for (size_t i = r.path.size(); i-- > 0;) {
    if (!q.Line(s, r.path[i])) break;
    r.next = r.path[i];
  }
  return r;
}

ReferencePathResult LastPathSearch() {
  ReferencePathResult r;
  r.next = gPathSearch.next;
  r.straight = gPathSearch.straight;
  r.goalReplaced = gPathSearch.goalReplaced;
  r.goal = gPathSearch.goal;
  r.reached = gPathSearch.reached;
  r.path.assign(gPathSearch.path, gPathSearch.path + gPathSearch.length);
  r.tests = gPathSearch.tests;
  return r;
}
