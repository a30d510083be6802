// BM_BattleTick: one world update of the runner's battle with 2,047 units in
// two close-combat armies on a map of 128 x 128 cells, fought for 600 ticks
// before the timing starts so that the armies are locked in melee (chasing,
// swinging, splashing, dying). The script's orders and the rebuild of the
// sorted unit lists happen outside the timing. The reference is the plain way
// to give every fighter a target: an all-pairs scan of the live units for each
// one's nearest enemy. vs_ref = the reference's time / ours.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/common/tick_times.h"
#include "world/runner/scenario.h"
#include "world/runner/scenario_kinds.h"
#include "world/runner/world_step.h"
#include "world/state/map_header_block.h"
#include "world/targeting/approx_distance.h"
#include "world/units/sorted_unit_list.h"
#include "world/units/unit_pool.h"
#include "world/update/world_update.h"

namespace {

constexpr int kWarmTicks = 600;

// For every live unit the nearest unit of another owner, by a walk over the
// whole live list for each (as the game's own scan for buildings walks it);
// the sum of their offsets keeps the work from being optimised away.
uint64_t NearestEnemyScan() {
  uint64_t sum = 0;
  for (uint32_t a = gMapHeaderBlock.unitLive; a != 0; a = UnitAt(a).next) {
    const UnitRecord& ua = UnitAt(a);
    int32_t best = INT32_MAX;
    uint32_t nearest = 0;
    for (uint32_t b = gMapHeaderBlock.unitLive; b != 0; b = UnitAt(b).next) {
      const UnitRecord& ub = UnitAt(b);
      if (ub.owner == ua.owner) continue;
      const int32_t d = ApproxDistance(ub.x - ua.x, ub.y - ua.y);
      if (d < best) best = d, nearest = b;
    }
    sum += nearest;
  }
  return sum;
}

void BM_BattleTick(benchmark::State& state) {
  ScenarioRun run;
  run.options.seed = 5;
  run.options.units = 2047;
  run.options.size = 128;
  ScenarioChoose(run.options, "battle");
  ScenarioBuild(run);
  // The beasts join the armies: two sides only.
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next)
    if (UnitAt(unit).owner > 1) UnitAt(unit).owner = unit / UNIT_RECORD_SIZE % 2;
  for (int t = 0; t < kWarmTicks; ++t) {
    ScenarioScriptTick(run);
    WorldStep();
  }
  bench::TickTimes(
      state,
      [&] {
        ScenarioScriptTick(run);
        gMapHeaderBlock.tick += 1;
        UnitListsRebuild();
      },
      WorldUpdate, [] { benchmark::DoNotOptimize(NearestEnemyScan()); });
  uint32_t live = 0;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) ++live;
  state.counters["live_units"] = live;
  state.counters["units_lost"] = gMapHeaderBlock.unitsLost[0] + gMapHeaderBlock.unitsLost[1];
}
BENCHMARK(BM_BattleTick)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
