// The computer players' script compiler and map analysis.
//
// BM_AiCompileScript compiles a 2,000-line script member; the reference
// reads the same member twice, once for each of the two passes, as a
// compiler that cuts its text up while reading it would have to. This one
// leaves the text whole, so it reads the member once and both passes read
// that.
//
// BM_AiAnalyseMap runs tick 1's base scan and map analysis of eight computer
// players on a 256 x 256 map with a lake in the middle and scattered
// obstacles; the reference runs the bare path searches the analyses make
// (from each enemy target to the base centre and from the base to the target)
// with the same searching unit type.
//
// BM_AiFindBaseSite searches a base site on a 256 x 256 map whose resource
// cells form 100 fields (more than the 52 clusters the search keeps) around
// one base; the reference runs the bare path searches from the base to the
// centre of every cluster no main building claims, which the search's first
// try probes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/bench_folder.h"
#include "bench/common/best_times.h"
#include "scripting/ai/ai_analysis.h"
#include "scripting/ai/ai_bases.h"
#include "scripting/ai/ai_sites.h"
#include "scripting/ai/ai_targets.h"
#include "scripting/ai_script/ai_script.h"
#include "scripting/ai_state/ai_state.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "world/abilities/building_placement_check.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/path/path_search.h"
#include "world/services/direction_tables.h"
#include "world/services/game_hooks.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"

namespace {

// vs_ref, and both best times in microseconds.
void ReportTimes(benchmark::State& state, double ours, double ref) {
  state.counters["vs_ref"] = ref / ours;
  state.counters["ours_us"] = ours * 1e6;
  state.counters["ref_us"] = ref * 1e6;
}

std::string LongScript() {
  std::string s = "; a long script\r\n";
  for (int i = 0; i < 2000; ++i) {
    if (i % 25 == 0) s += ":L" + std::to_string(i / 25) + "\r\n";
    switch (i % 5) {
      case 0: s += "SET_UNIT_MAKE " + std::to_string(i % 170) + " 4\r\n"; break;
      case 1: s += "ADD_ATTACK_WINABLE 10 200\r\n"; break;
      case 2: s += "GO_RANDOM L" + std::to_string((i / 25 + 1) % 80) + " 0 2\r\n"; break;
      case 3: s += "GO_IF_OVER_MY_UNIT L" + std::to_string(i / 50) + " 3 10\r\n"; break;
      default: s += "SUB_ATTACK_INTERVAL 10 60 ; a trailing note\r\n"; break;
    }
  }
  return s + "END\r\n";
}

void BM_AiCompileScript(benchmark::State& state) {
  bench::BenchFolder folder;
  const std::string text = LongScript();
  if (!ArchiveAddEntry("VK7_14.QVC", "s", text.data(), static_cast<uint32_t>(text.size()), 8, 2)) {
    state.SkipWithError("cannot write the archive");
    return;
  }
  double ours = 0, ref = 0;
  for (auto _ : state) {
    const auto [o, r] = bench::BestTimes(
        [] {
          if (!AiCompileScript("VK7_14.QVC", 0, 0)) std::abort();
        },
        [] {
          for (int pass = 0; pass < 2; ++pass) {
            std::unique_ptr<uint8_t[]> m = ArchiveLoadEntryAlloc("VK7_14.QVC", 0, 4);
            if (!m) std::abort();
            benchmark::DoNotOptimize(m.get());
          }
        });
    ours = o;
    ref = r;
  }
  ReportTimes(state, ours, ref);
  state.counters["records"] = gAiScripts[0].count;
}
BENCHMARK(BM_AiCompileScript)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int32_t kSize = 256;
constexpr int32_t kMain = 96;
constexpr uint32_t kHeight = 2u << 26;

// Types 0 and 7 walk; the main building is 4 x 4.
void UnitTypesForBases() {
  for (int32_t t : {0, 7}) {
    UnitTypeRecord& r = gUnitTypes[t];
    r.version = 100;
    r.hp = 40;
    r.moveType = MOVE_CLASS_LAND;
  }
  UnitTypeRecord& main = gUnitTypes[kMain];
  main.version = 100;
  main.unitKind = UNIT_KIND_BUILDING;
  main.moveType = MOVE_CLASS_BUILDING;
  main.gridWidth = main.gridHeight = 4;
}

// Eight starts on an octagon around a lake; outside the start areas one
// cell in thirteen holds a rock.
void OctagonWorld() {
  EmptyWorld(kSize, kSize);
  gMapHeaderBlock.gameRandom.seed = 5;
  const int32_t starts[8][2] = {{128, 20}, {204, 52}, {236, 128}, {204, 204}, {128, 236}, {52, 204}, {20, 128}, {52, 52}};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int dx = x - 128, dy = y - 128;
      const bool lake = dx * dx + dy * dy < 30 * 30;
      bool home = false;
      for (const auto& st : starts) home = home || (std::abs(x - st[0]) < 8 && std::abs(y - st[1]) < 8);
      const bool rock = !home && (x * 7 + y * 11) % 13 == 0;
      gMapTerrain[MapCellIndex(x, y)] = lake || rock ? 0 : TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE | kHeight;
    }
  gSpawnHeight = kHeight;
  gCurrentBuilder = 0;
  PathInit(kSize, kSize);
  DirectionTablesBuild(gDirectionTable16, gDirectionTable8);
  gWorldGameHooks.buildingPlacementCheckAny = [](uint32_t builder, int type, int x, int y, int* reason) {
    return BuildingPlacementCheckAny(builder, type, x, y, reason);
  };
  UnitTypesForBases();
  gUnitTypes[kMain].hp = 1000;
  AiStateClear();
  for (int p = 0; p < 8; ++p) {
    gPlayerSlots.types[p] = 1;
    gPlayerSlots.allianceMask[p] = 1u << p;
    gPlayerSlots.startLocations[p] = StartLocation{starts[p][0] * 32, starts[p][1] * 32};
    UnitCreate(kMain, p, starts[p][0] * 32, starts[p][1] * 32);
    UnitCreate(0, p, starts[p][0] * 32, (starts[p][1] + 6) * 32);
  }
  for (int p = 0; p < 8; ++p) {
    AiResetPlayer(p);
    gAiState.enemy[p] = (p + 4) % 8;  // across the lake
  }
}

void BM_AiAnalyseMap(benchmark::State& state) {
  OctagonWorld();
  for (int p = 0; p < 8; ++p) AiScanBases(p);
  uint32_t searcher = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    if (UnitAt(u).type == 0) searcher = u;
  const AiState fresh = gAiState;
  double ours = 0, ref = 0;
  for (auto _ : state) {
    const auto [o, r] = bench::BestTimes(
        [&] {
          gAiState = fresh;
          for (int p = 0; p < 8; ++p) {
            AiScanBases(p);
            AiAnalyseMap(p);
          }
        },
        [&] {
          for (int p = 0; p < 8; ++p) {
            if (!AiFindEnemyTarget(p)) std::abort();
            const UnitRecord& t = UnitAt(gAiState.enemyTarget[p]);
            const UnitRecord& b = UnitAt(gAiState.bases[p][0]);
            const PathCell target{t.x / 32, t.y / 32};
            PathFind(searcher, target, PathCell{b.x / 32 + 2, b.y / 32 + 2});
            PathFind(searcher, PathCell{b.x / 32, b.y / 32}, target);
          }
        },
        5);
    ours = o;
    ref = r;
  }
  ReportTimes(state, ours, ref);
  state.counters["island"] = gAiState.island[0];
}
BENCHMARK(BM_AiAnalyseMap)->Unit(benchmark::kMillisecond)->Iterations(1);

// Open ground with a field of four resource cells every 24 cells, and player
// 0's base near the top-left corner (the nearest field far enough for a main
// building to stand there); false when the base could not be made.
bool FieldsWorld() {
  EmptyWorld(kSize, kSize);
  gMapHeaderBlock.gameRandom.seed = 5;
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) gMapTerrain[i] = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE | kHeight;
  for (int fy = 0; fy < 10; ++fy)
    for (int fx = 0; fx < 10; ++fx)
      for (int k = 0; k < 4; ++k)
        gMapObjects[MapCellIndex(14 + fx * 24 + k % 2, 14 + fy * 24 + k / 2)] = (1u << 8) | (200u << 12);
  gSpawnHeight = kHeight;
  gCurrentBuilder = 0;
  PathInit(kSize, kSize);
  UnitTypesForBases();
  AiStateClear();
  gPlayerSlots.types[0] = 1;
  gPlayerSlots.allianceMask[0] = 1;
  const uint32_t base = UnitCreate(kMain, 0, 6 * 32, 6 * 32);
  UnitCreate(0, 0, 6 * 32, 12 * 32);
  AiResetPlayer(0);
  AiScanBases(0);
  return base != 0 && gAiState.baseCount[0] == 1;
}

void BM_AiFindBaseSite(benchmark::State& state) {
  if (!FieldsWorld()) {
    state.SkipWithError("no base");  // the search would start from the worker, the reference from the base
    return;
  }
  uint32_t searcher = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    if (UnitAt(u).type == 0) searcher = u;
  AiPoint site{};
  if (!AiFindBaseSite(0, &site)) {
    state.SkipWithError("no base site");
    return;
  }
  std::vector<PathCell> probed;
  for (int i = 0; i < gAiClusters.used; ++i) {
    const AiCluster& c = gAiClusters.clusters[i];
    if ((c.flags & 1) == 0) probed.push_back(PathCell{c.x, c.y});  // not claimed (the first try found the site)
  }
  double ours = 0, ref = 0;
  for (auto _ : state) {
    const auto [o, r] = bench::BestTimes(
        [&] {
          if (!AiFindBaseSite(0, &site)) std::abort();
        },
        [&] {
          for (const PathCell& c : probed) PathFind(searcher, PathCell{6, 6}, c);
        },
        5);
    ours = o;
    ref = r;
  }
  ReportTimes(state, ours, ref);
  state.counters["clusters"] = gAiClusters.used;
  state.counters["probed"] = static_cast<double>(probed.size());
  const uint64_t before = gAiAnalysisCounts.pathSearches;
  AiFindBaseSite(0, &site);
  state.counters["searches"] = static_cast<double>(gAiAnalysisCounts.pathSearches - before);
}
BENCHMARK(BM_AiFindBaseSite)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
