// The path search on a map of 256 x 256 cells against a textbook A* (eight
// neighbours, octile distance, a binary heap, the same passability).
//
// BM_PathFind/0 open field: from one corner to the other over open ground.
// BM_PathFind/1 maze: a maze of one-cell corridors carved by a seeded
// depth-first walk, from its top-left room to its bottom-right room.
// BM_PathFind/2 unreachable goal: the goal stands in a walled-off pocket, so
// A* empties the start's whole region while ours stops at its test limit;
// the counter `tests` reports our passability tests.
// vs_ref = the A*'s time / ours, one search each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <random>
#include <vector>

#include "bench/common/best_times.h"
#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/path/path_search.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int kSide = 256;

struct Scene {
  PathCell start;
  PathCell goal;
};

void OpenMap() {
  MapLayersClear();
  FogGridsClear();
  gMapProperties.width = kSide;
  gMapProperties.height = kSide;
  PathInit(kSide, kSide);
}

void Ground(int x, int y, bool on) { gMapTerrain[MapCellIndex(x, y)] = on ? TERRAIN_GROUND_PASSABLE : 0; }

Scene OpenField() {
  OpenMap();
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) Ground(x, y, true);
  return {{0, 0}, {kSide - 1, kSide - 1}};
}

// Rooms at odd cells, joined by a depth-first walk in a seeded order.
Scene Maze() {
  OpenMap();
  std::mt19937 rng(7);
  constexpr int kRooms = (kSide - 1) / 2;
  std::vector<char> seen(kRooms * kRooms, 0);
  std::vector<std::pair<int, int>> stack{{0, 0}};
  seen[0] = 1;
  Ground(1, 1, true);
  const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
  while (!stack.empty()) {
    const auto [rx, ry] = stack.back();
    int options[4], n = 0;
    for (int k = 0; k < 4; ++k) {
      const int nx = rx + dx[k], ny = ry + dy[k];
      if (nx >= 0 && ny >= 0 && nx < kRooms && ny < kRooms && !seen[ny * kRooms + nx]) options[n++] = k;
    }
    if (n == 0) {
      stack.pop_back();
      continue;
    }
    const int k = options[rng() % n];
    const int nx = rx + dx[k], ny = ry + dy[k];
    seen[ny * kRooms + nx] = 1;
    Ground(2 * rx + 1 + dx[k], 2 * ry + 1 + dy[k], true);
    Ground(2 * nx + 1, 2 * ny + 1, true);
    stack.emplace_back(nx, ny);
  }
  return {{1, 1}, {2 * kRooms - 1, 2 * kRooms - 1}};
}

// Open ground with a walled 5 x 5 pocket around the goal, thick enough that
// no diagonal step passes its corners.
Scene Unreachable() {
  OpenField();
  const PathCell goal{200, 180};
  for (int y = goal.y - 3; y <= goal.y + 3; ++y)
    for (int x = goal.x - 3; x <= goal.x + 3; ++x)
      if (std::abs(x - goal.x) >= 2 || std::abs(y - goal.y) >= 2) Ground(x, y, false);
  return {{10, 20}, goal};
}

// The reference: A* with an octile heuristic and a binary heap. Returns the
// length of the path found in tenths of a cell, or -1.
struct AStar {
  std::vector<int32_t> g = std::vector<int32_t>(kSide * kSide);
  std::vector<char> closed = std::vector<char>(kSide * kSide);

  int32_t Run(CellPassRule rule, PathCell s, PathCell t) {
    std::fill(g.begin(), g.end(), INT32_MAX);
    std::fill(closed.begin(), closed.end(), 0);
    const auto h = [&](int x, int y) {
      const int ax = std::abs(x - t.x), ay = std::abs(y - t.y);
      return 10 * std::max(ax, ay) + 4 * std::min(ax, ay);
    };
    using Node = std::pair<int32_t, int32_t>;  // f, cell
    std::priority_queue<Node, std::vector<Node>, std::greater<Node>> open;
    const int si = s.y * kSide + s.x, ti = t.y * kSide + t.x;
    g[si] = 0;
    open.push({h(s.x, s.y), si});
    constexpr int dx[8] = {0, 1, 0, -1, -1, 1, 1, -1}, dy[8] = {-1, 0, 1, 0, -1, -1, 1, 1};
    while (!open.empty()) {
      const int c = open.top().second;
      open.pop();
      if (closed[c]) continue;
      if (c == ti) return g[c];
      closed[c] = 1;
      const int cx = c % kSide, cy = c / kSide;
      for (int k = 0; k < 8; ++k) {
        const int nx = cx + dx[k], ny = cy + dy[k];
        if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) continue;
        const int n = ny * kSide + nx;
        if (closed[n] || !CellPassable(rule, static_cast<uint32_t>(nx), static_cast<uint32_t>(ny))) continue;
        const int32_t cost = g[c] + (k < 4 ? 10 : 14);
        if (cost < g[n]) {
          g[n] = cost;
          open.push({cost + h(nx, ny), n});
        }
      }
    }
    return -1;
  }
};

void BM_PathFind(benchmark::State& state) {
  UnitPoolFresh();
  std::memset(gUnitTypes, 0, sizeof gUnitTypes);
  const uint32_t unit = UnitAlloc();
  UnitAt(unit).type = 0;  // Land
  Scene scene;
  switch (state.range(0)) {
    case 0: scene = OpenField(); state.SetLabel("open field"); break;
    case 1: scene = Maze(); state.SetLabel("maze"); break;
    default: scene = Unreachable(); state.SetLabel("unreachable goal"); break;
  }
  AStar astar;
  const CellPassRule rule = CellPassRuleForUnit(unit);
  const auto [ours, ref] = bench::BestTimes([&] { PathFind(unit, scene.start, scene.goal); },
                                            [&] { benchmark::DoNotOptimize(astar.Run(rule, scene.start, scene.goal)); });
  for (auto _ : state) PathFind(unit, scene.start, scene.goal);
  state.counters["vs_ref"] = ref / ours;
  state.counters["tests"] = gPathSearch.tests;
  state.counters["reached"] = gPathSearch.reached;
  state.counters["ref_found"] = astar.Run(rule, scene.start, scene.goal) >= 0;
}
BENCHMARK(BM_PathFind)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
