// BM_EconomyTick: one world update of 400 workers, fifty for each of eight
// players, gathering from a field of 25 resource cells beside their main
// building on a map of 128 x 128 cells: walking out, queueing for held
// cells, harvesting, carrying loads home and walking back. The reference is
// the same workers shuttling the same routes on plain move orders between
// their resource cell and the building, given again whenever a worker has
// stopped. Both worlds start alike, warm up for 400 ticks and then run tick
// by tick in turns (each swapped in outside the timing); the orders of the
// reference and the rebuild of the sorted unit lists are also outside the
// timing. vs_ref = the reference's time / ours.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>

#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/map/resource_cells.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/path/path_search.h"
#include "world/runner/economy_scenario.h"
#include "world/services/direction_tables.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/testing/empty_world.h"
#include "world/units/sorted_unit_list.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"
#include "world/update/world_update.h"

namespace {

constexpr int32_t kCells = 128;
constexpr int32_t kPlayers = 8;
constexpr int32_t kWorkersPerPlayer = 50;
constexpr int32_t kFieldCells = 25;
constexpr int32_t kWorker = SCENARIO_WALKER;
constexpr int32_t kMainBuilding = 96;
constexpr int32_t kHarvestTicks = 20;
constexpr int kWarmTicks = 400;

struct Route {
  MapPoint resource;  // the work point of the worker's cell
  MapPoint home;      // the centre of the building's footprint cell nearest to it
  bool outward = true;
};

// The world blocks a worker's tick changes.
struct WorldCopy {
  UnitRecord pool[UNIT_POOL_SLOTS];
  MapHeaderBlock header;
  PlayerSetupBlock players;
  uint32_t objects[MAP_LAYER_WORDS];
  uint32_t footprints[MAP_LAYER_WORDS];

  void Save() {
    std::memcpy(pool, gUnitPool, sizeof pool);
    header = gMapHeaderBlock;
    players = gPlayerSlots;
    std::memcpy(objects, gMapObjects, sizeof objects);
    std::memcpy(footprints, gFogGrid1, sizeof footprints);
  }
  void Load() const {
    std::memcpy(gUnitPool, pool, sizeof pool);
    gMapHeaderBlock = header;
    gPlayerSlots = players;
    std::memcpy(gMapObjects, objects, sizeof objects);
    std::memcpy(gFogGrid1, footprints, sizeof footprints);
  }
};

MapPoint RegionOrigin(int32_t p) { return {(p % 4) * 32, (p / 4) * 64}; }

// The map, the types, the buildings, the field and the workers; each
// worker's route goes to `routes` by its slot.
void BuildEconomy(Route* routes) {
  EmptyWorld(kCells, kCells);
  DirectionTablesBuild(gDirectionTable16, gDirectionTable8);
  for (int32_t y = 0; y < kCells; ++y)
    for (int32_t x = 0; x < kCells; ++x) gMapTerrain[MapCellIndex(x, y)] = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE;
  PathInit(kCells, kCells);
  gMapHeaderBlock.gameRandom.seed = 2026;
  ScenarioWalkerType(kWorker, MOVE_CLASS_LAND, 3, 8, 8);
  gUnitTypes[kWorker].aniLength[4] = kHarvestTicks;
  EconomyBuildingType(kMainBuilding, 1000, 0, 0, 0);
  MapHeightProbe(0, 0);
  for (int32_t p = 0; p < kPlayers; ++p) {
    const MapPoint o = RegionOrigin(p);
    const uint32_t building = UnitCreate(kMainBuilding, p, (o.x + 4) * 32, (o.y + 26) * 32);
    UnitEnterWorld(building);
    const UnitRecord& b = UnitAt(building);
    for (int32_t k = 0; k < kFieldCells; ++k)
      gMapObjects[MapCellIndex(o.x + 18, o.y + 6 + 2 * k)] =
          (OBJECT_KIND_RESOURCE << 8) | (60000u << OBJECT_AMOUNT_SHIFT);
    for (int32_t i = 0; i < kWorkersPerPlayer; ++i) {
      const int32_t cx = o.x + 8 + (i % 5) * 2, cy = o.y + 6 + (i / 5) * 5;
      const uint32_t w = UnitCreate(kWorker, p, cx * 32 + 16, cy * 32 + 16);
      const int32_t field = o.y + 6 + 2 * (i % kFieldCells);
      Route& r = routes[UnitSlot(w)];
      r.resource = {(o.x + 18) * 32 + 31, field * 32 + 15};
      r.home = {b.x + 48, field * 32 + 15 < b.y + 32 ? b.y + 16 : b.y + 48};
      UnitIssueOrder07(w, (o.x + 18) * 32 + 4, field * 32 + 4, false);
    }
  }
}

// The reference: every stopped worker walks the other leg of its route.
void ShuttleStoppedWorkers(Route* routes) {
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    if (u.type != static_cast<uint32_t>(kWorker) || (u.state & STATE_CODE_MASK) != STATE_IDLE || u.pending.code != 0)
      continue;
    Route& r = routes[UnitSlot(unit)];
    const MapPoint to = r.outward ? r.resource : r.home;
    r.outward = !r.outward;
    UnitOrderMove(unit, to.x, to.y, false);
  }
}

void Tick() {
  gMapHeaderBlock.tick += 1;
  UnitListsRebuild();
  WorldUpdate();
}

void BM_EconomyTick(benchmark::State& state) {
  auto routes = std::make_unique<Route[]>(UNIT_POOL_SLOTS);
  auto gather = std::make_unique<WorldCopy>(), shuttle = std::make_unique<WorldCopy>();
  BuildEconomy(routes.get());
  for (int t = 0; t < kWarmTicks; ++t) Tick();
  gather->Save();
  BuildEconomy(routes.get());
  // The same workers on move orders: the gather orders give way to the routes.
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) UnitAt(unit).pending.code = 0;
  for (int t = 0; t < kWarmTicks; ++t) {
    ShuttleStoppedWorkers(routes.get());
    Tick();
  }
  shuttle->Save();

  using Clock = std::chrono::steady_clock;
  double ours = 0, ref = 0;
  int64_t ticks = 0;
  for (auto _ : state) {
    shuttle->Load();
    ShuttleStoppedWorkers(routes.get());
    gMapHeaderBlock.tick += 1;
    UnitListsRebuild();
    auto t0 = Clock::now();
    WorldUpdate();
    ref += std::chrono::duration<double>(Clock::now() - t0).count();
    shuttle->Save();

    gather->Load();
    gMapHeaderBlock.tick += 1;
    UnitListsRebuild();
    t0 = Clock::now();
    WorldUpdate();
    ours += std::chrono::duration<double>(Clock::now() - t0).count();
    gather->Save();
    ++ticks;
  }
  int64_t gathered = 0;
  int64_t harvesting = 0;
  for (int p = 0; p < kPlayers; ++p) gathered += gMapHeaderBlock.resourcesGathered[p];
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next)
    if ((UnitAt(unit).state & STATE_CODE_MASK) == STATE_GATHER_HARVEST) ++harvesting;
  state.counters["vs_ref"] = ref / ours;
  state.counters["ms_per_tick"] = ours * 1000 / static_cast<double>(ticks);
  state.counters["ref_ms_per_tick"] = ref * 1000 / static_cast<double>(ticks);
  state.counters["gathered"] = static_cast<double>(gathered);
  state.counters["harvesting"] = static_cast<double>(harvesting);
}
BENCHMARK(BM_EconomyTick)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
