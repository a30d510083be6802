// BM_WorldTick: one world update (every unit's tick) of a seeded scenario on
// a map of 128 x 128 cells with 2,047 units, walkers and fliers, every one of
// them given a far move order (again whenever it has stopped) and the sorted
// unit lists rebuilt before each update, both outside the timing. The
// reference makes one pass over the live list touching each record once.
// vs_ref = the reference's time / ours; ms_per_tick is the update's time,
// which must stay below 1 ms.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/common/tick_times.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/runner/scenario.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/units/sorted_unit_list.h"
#include "world/units/unit_pool.h"
#include "world/update/world_update.h"

namespace {

void SendEveryStoppedUnit(ScenarioRandom& r) {
  const uint32_t pixels = static_cast<uint32_t>(gMapProperties.width * 32);
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    if ((u.state & STATE_CODE_MASK) == STATE_IDLE && u.pending.code == 0 && u.owner < 8)
      UnitOrderMove(unit, static_cast<int32_t>(r.Below(pixels)), static_cast<int32_t>(r.Below(pixels)), false);
  }
}

uint64_t TouchEveryRecord() {
  uint64_t sum = 0;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    UnitRecord& u = UnitAt(unit);
    u.stateTimer += 1;
    sum += static_cast<uint32_t>(u.x + u.y);
  }
  return sum;
}

void BM_WorldTick(benchmark::State& state) {
  ScenarioRun run;
  run.options.seed = 11;
  run.options.units = 2047;
  run.options.size = 128;
  ScenarioBuild(run);
  // Owners 0-7 only, so that every unit takes orders.
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next)
    if (UnitAt(unit).owner >= 8) UnitAt(unit).owner = UnitAt(unit).owner % 8;
  bench::TickTimes(
      state,
      [&] {
        SendEveryStoppedUnit(run.random);
        gMapHeaderBlock.tick += 1;
        UnitListsRebuild();
      },
      WorldUpdate, [] { benchmark::DoNotOptimize(TouchEveryRecord()); });
  uint32_t walking = 0;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next)
    walking += (UnitAt(unit).state & STATE_CODE_MASK) == STATE_MOVE_WALK;
  state.counters["walking"] = walking;
}
BENCHMARK(BM_WorldTick)->Unit(benchmark::kMillisecond)->Iterations(400);

}  // namespace
