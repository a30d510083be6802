// The sorted unit lists and the draw-list sort.
//
// BM_UnitListsRadius: 2,047 units spread by the synchronised generator over a
// map of 256 x 256 cells; one rebuild of the four lists and 1,000 radius
// queries of 256 pixels, each drained to its end. The reference answers the
// same queries by scanning every live unit with the same filters and the
// same sort of the results. vs_ref = the reference's time / ours.
//
// BM_ItemBonusSums: the seven carried-item sums of 2,047 units, each carrying
// six items whose type restriction lists 200 types. The reference makes the
// same seven sums, each over the same six slots, without testing whether each
// item counts.
//
// BM_DrawListSort: 3,000 records keyed y x 8192 + x + layer, with repeated
// keys, sorted through the order array. vs_ref = std::sort's time on the
// same order array / ours; for information only, since the world must use
// its own sort whatever the library's speed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "bench/common/best_times.h"
#include "world/items/item_rules.h"
#include "world/items/item_table.h"
#include "world/random/game_random.h"
#include "world/services/draw_list.h"
#include "world/state/map_header_block.h"
#include "world/state/quick_sort.h"
#include "world/types/unit_types.h"
#include "world/units/sorted_unit_list.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int kQueries = 1000;
constexpr int32_t kRadius = 256;

void SpreadUnits() {
  MapHeaderBlockNewMap(gMapHeaderBlock);
  UnitPoolFresh();
  for (uint32_t u = UnitAlloc(); u != 0; u = UnitAlloc()) {
    gMapHeaderBlock.tick += 1;
    UnitRecord& r = UnitAt(u);
    r.type = 0;
    r.state = 1;
    r.x = static_cast<int32_t>(GameRandom(256 * 32));
    r.y = static_cast<int32_t>(GameRandom(256 * 32));
  }
}

// The units the queries centre on: every second live unit, wrapping.
std::vector<uint32_t> QueryCentres() {
  std::vector<uint32_t> live;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) live.push_back(u);
  std::vector<uint32_t> centres;
  for (int q = 0; q < kQueries; ++q) centres.push_back(live[(q * 2) % live.size()]);
  return centres;
}

// Ours: rebuild, then each query drained. Returns the units found.
int64_t OurQueries(const std::vector<uint32_t>& centres) {
  UnitListsRebuild();
  int64_t found = 0;
  for (uint32_t c : centres)
    for (uint32_t u = UnitsInRadius(c, kRadius); u != 0; u = NextUnitInRadius()) found += u != 0;
  return found;
}

// The reference: every live unit tested against the same ranges and distance,
// the results sorted by the same sort, then drained.
int64_t ScanQueries(const std::vector<uint32_t>& centres) {
  static UnitQueryResult results[UNIT_POOL_SLOTS];
  int64_t found = 0;
  for (uint32_t c : centres) {
    const int32_t cx = UnitAt(c).x, cy = UnitAt(c).y;
    int32_t n = 0;
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
      const UnitRecord& r = UnitAt(u);
      if (r.x < cx - kRadius || r.x > cx + kRadius || r.y < cy - kRadius || r.y > cy + kRadius) continue;
      const int32_t d = UnitDistance(cx, cy, r.x, r.y);
      if (d <= kRadius) results[n++] = {d, u};
    }
    QuickSort(results, 0, n - 1, [](const UnitQueryResult& e) { return e.distance; });
    for (int32_t i = 0; i < n; ++i) found += results[i].unit != 0;
  }
  return found;
}

void BM_UnitListsRadius(benchmark::State& state) {
  SpreadUnits();
  const std::vector<uint32_t> centres = QueryCentres();
  const int64_t expected = ScanQueries(centres);
  if (OurQueries(centres) != expected) {
    state.SkipWithError("the lists and the scan found different units");
    return;
  }
  const auto [ours, ref] = bench::BestTimes([&] { benchmark::DoNotOptimize(OurQueries(centres)); },
                                     [&] { benchmark::DoNotOptimize(ScanQueries(centres)); });
  for (auto _ : state) benchmark::DoNotOptimize(OurQueries(centres));
  state.counters["vs_ref"] = ref / ours;
  state.counters["units_per_query"] = static_cast<double>(expected) / kQueries;
}
BENCHMARK(BM_UnitListsRadius)->Unit(benchmark::kMicrosecond);

void CarryItems() {
  ItemTableReset();
  UnitTypesReset();
  UnitPoolFresh();
  gItemCount = ITEM_TABLE_CAPACITY;
  for (int32_t i = 1; i < ITEM_TABLE_CAPACITY; ++i) {
    ItemRecord& r = gItemTable[i];
    r.unitMode = 1;
    r.unitCount = 200;
    for (int32_t t = 0; t < 200; ++t) r.unitTypes[t] = static_cast<uint8_t>((t * 7 + i) % 256);
    r.attackSpeed = i, r.attackRange = i + 1, r.moveSpeed = i + 2, r.sight = i + 3;
    r.special = i + 4, r.detection = i + 5, r.cloaking = i + 6;
  }
  ItemSumRulesBuild();
  uint32_t seed = 99;
  for (int32_t n = 0; n < 2047; ++n) {
    UnitRecord& u = UnitAt(UnitAlloc());
    seed = seed * 1103515245u + 12345u;
    u.type = (seed >> 8) % 96;
    u.owner = (seed >> 16) % 8;
    u.weaponItem = 1 + static_cast<int32_t>((seed >> 4) % 149);
    u.armourItem = 1 + static_cast<int32_t>((seed >> 12) % 149);
    for (int k = 0; k < 4; ++k) u.bag[k] = 1 + static_cast<int32_t>((seed >> (k * 5)) % 149);
  }
}

int64_t SumsOurs() {
  int64_t total = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    total += UnitItemAttackDelay(u) + UnitItemRange(u) + UnitItemSpeed(u) + UnitItemSight(u) + UnitItemSpecial(u) +
             UnitItemDetect(u) + UnitItemCloak(u);
  }
  return total;
}

// One field summed over the unit's six carried slots, with no activity test.
template <int32_t ItemRecord::*Field>
int32_t PlainSum(const UnitRecord& r) {
  const int32_t slots[] = {r.weaponItem, r.armourItem, r.bag[0], r.bag[1], r.bag[2], r.bag[3]};
  int32_t sum = 0;
  for (int32_t item : slots) sum += gItemTable[item].*Field;
  return sum;
}

int64_t SumsPlain() {
  int64_t total = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    total += PlainSum<&ItemRecord::attackSpeed>(r) + PlainSum<&ItemRecord::attackRange>(r) +
             PlainSum<&ItemRecord::moveSpeed>(r) + PlainSum<&ItemRecord::sight>(r) +
             PlainSum<&ItemRecord::special>(r) + PlainSum<&ItemRecord::detection>(r) +
             PlainSum<&ItemRecord::cloaking>(r);
  }
  return total;
}

void BM_ItemBonusSums(benchmark::State& state) {
  CarryItems();
  const auto [ours, ref] = bench::BestTimes([] { benchmark::DoNotOptimize(SumsOurs()); },
                                     [] { benchmark::DoNotOptimize(SumsPlain()); });
  for (auto _ : state) benchmark::DoNotOptimize(SumsOurs());
  state.counters["vs_ref"] = ref / ours;
}
BENCHMARK(BM_ItemBonusSums)->Unit(benchmark::kMicrosecond);

void FillDrawList() {
  DrawListReset();
  uint32_t seed = 12345;
  const uint32_t layers[] = {0x10000000u, 0x50000000u, 0x90000000u};
  for (int i = 0; i < DRAW_LIST_SIZE; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Coarse positions so that some keys repeat.
    const uint32_t x = (seed >> 8) % 100 * 8, y = (seed >> 20) % 75 * 8;
    DrawListAdd(9, i, y * 8192 + x + layers[seed % 3], 0, 0, 0, 0);
  }
}

void SortOurs() {
  std::iota(gDrawOrder, gDrawOrder + gDrawListCount, 0);
  gDrawListSorted = 0;
  DrawListSort();
}

void SortLibrary() {
  std::iota(gDrawOrder, gDrawOrder + gDrawListCount, 0);
  std::sort(gDrawOrder, gDrawOrder + gDrawListCount,
            [](int32_t a, int32_t b) { return gDrawList[a].key < gDrawList[b].key; });
}

void BM_DrawListSort(benchmark::State& state) {
  FillDrawList();
  const auto [ours, ref] = bench::BestTimes(SortOurs, SortLibrary);
  for (auto _ : state) {
    SortOurs();
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = ref / ours;
  state.SetItemsProcessed(state.iterations() * gDrawListCount);
}
BENCHMARK(BM_DrawListSort)->Unit(benchmark::kMicrosecond);

}  // namespace
