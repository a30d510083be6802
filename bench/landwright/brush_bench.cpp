// BM_TerrainStroke: a size-7 terrain stroke across a 256 x 256 map, one brush
// point a column, alternating water and grass so that every stroke changes
// the lattice. BM_HillStroke: the hill points under the same line raised a
// level with a size-7 brush (lowered again between rounds, untimed). The
// reference for both is drawing the terrain of an 800 x 600 view
// (DrawVisibleTiles, every cell a six-texture transition) once for every
// point of the stroke, measured in the same run. vs_ref = the reference's
// time / ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/common/terrain_scene.h"
#include "landwright/editor/mapdata/brush_map.h"
#include "landwright/editor/mapdata/brush_variants.h"
#include "landwright/editor/mapdata/hill_brush_map.h"
#include "world/map/terrain_draw.h"
#include "world/terrain_edit/brush_cells.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kViewWidth = 800, kViewHeight = 600, kMapCells = 256, kRounds = 7;
constexpr int kStrokeRow = 261;  // brush row through cell row 128
constexpr int kHillRow = 130;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct Scene {
  BrushMap brush;
  HillBrushMap hill;
  std::vector<uint16_t> frame = std::vector<uint16_t>(kViewWidth * kViewHeight);
  BlitSurface target{frame.data(), kViewWidth, kViewWidth, kViewHeight};
  bool ok = false;

  Scene() {
    if (!TilesetSetTiles(bench::GrainTiles(), false)) return;
    brush.LinkHill(&hill);
    hill.LinkBrush(&brush);
    gMapProperties.width = kMapCells;
    gMapProperties.height = kMapCells;
    brush.SetBaseTerrain(2);
    const BrushPointPos grid = BrushMap::GridSizeFor(kMapCells, kMapCells);
    brush.ResetBrushMap(grid.x, grid.y);
    const HillPointPos hillGrid = HillBrushMap::GridSizeFor(kMapCells, kMapCells);
    hill.ResetHillMap(hillGrid.x, hillGrid.y);
    // The view the reference draws lies in the top-left corner, far from the
    // stroke line, and holds only transition cells.
    bench::AllTransitionMap();
    gMapProperties.width = kMapCells;
    gMapProperties.height = kMapCells;
    BrushVariantSeed(1);
    ok = true;
  }
  ~Scene() {
    FreeTileset();
    MapLayersClear();
    gBrushLayer = 0;
  }

  double ViewDraw() {
    double best = 1e30;
    for (int i = 0; i < kRounds; ++i) {
      const auto t0 = Clock::now();
      DrawVisibleTilesTo(target, 37, 21);
      benchmark::ClobberMemory();
      best = std::min(best, Seconds(t0, Clock::now()));
    }
    return best;
  }
};

void BM_TerrainStroke(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("the tile set was refused");
    return;
  }
  const int points = scene.brush.GridWidth();
  int round = 0;
  double ours = 1e30;
  for (auto _ : state) {
    const int code = round++ % 2 ? 2 : 6;
    gBrushLayer = 0;
    const auto t0 = Clock::now();
    for (int x = 0; x < points; ++x) scene.brush.PaintBrush(x, kStrokeRow, code, 7);
    benchmark::ClobberMemory();
    ours = std::min(ours, Seconds(t0, Clock::now()));
  }
  state.counters["vs_ref"] = scene.ViewDraw() * points / ours;
  state.counters["points"] = points;
}
BENCHMARK(BM_TerrainStroke)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void BM_HillStroke(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("the tile set was refused");
    return;
  }
  std::vector<int> columns;
  for (int x = 0; x < scene.hill.GridWidth(); ++x)
    if ((x + kHillRow) % 2 == 0) columns.push_back(x);
  double ours = 1e30;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int x : columns) scene.hill.PaintHillLevel(x, kHillRow, HillPointLevel(*scene.hill.HillPointAt(x, kHillRow)) + 1, 7, true);
    benchmark::ClobberMemory();
    ours = std::min(ours, Seconds(t0, Clock::now()));
    state.PauseTiming();
    for (int x : columns) scene.hill.LowerHillArea(x, kHillRow, 7);
    state.ResumeTiming();
  }
  state.counters["vs_ref"] = scene.ViewDraw() * static_cast<double>(columns.size()) / ours;
  state.counters["points"] = static_cast<double>(columns.size());
}
BENCHMARK(BM_HillStroke)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

}  // namespace
