// The fog's sight marking.
//
// BM_UpdateFog: 2,047 units of 8 owners, each seeing 256 pixels (8 cells),
// spread by a fixed generator over a flat map of 256 x 256 cells, with player
// 0 local; 64 ticks of UpdateFog (the first clears the current sight), timed
// per tick. The reference runs the same 64 ticks with the same clears but
// stamps each unit's sight as a plain filled circle over the square around
// it, with no heights, rays, rim or memory. vs_ref = the reference's time /
// ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>

#include "bench/common/best_times.h"
#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/fog/unit_visibility.h"
#include "world/map/map_layers.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/testing/fog_option.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int kTicks = 64;
constexpr int32_t kSight = 256;

void SpreadUnits() {
  MapHeaderBlockNewMap(gMapHeaderBlock);
  UnitPoolFresh();
  MapLayersClear();
  FogGridsClear();
  PlayerSlotsReset();
  UnitTypesReset();
  gMapProperties.width = MAP_MAX_CELLS;
  gMapProperties.height = MAP_MAX_CELLS;
  for (uint32_t p = 0; p < 8; ++p) gPlayerSlots.visionMask[p] = 1u << p;
  gPlayerSlots.userPlayer = 0;
  SetFogOption(1);
  gUnitTypes[0].sight = kSight;
  uint32_t seed = 2047;
  for (uint32_t u = UnitAlloc(), n = 0; u != 0; u = UnitAlloc(), ++n) {
    seed = seed * 1103515245u + 12345u;
    UnitRecord& r = UnitAt(u);
    r.type = 0;
    r.owner = n % 8;
    r.state = 1;
    r.x = static_cast<int32_t>((seed >> 8) % (MAP_MAX_CELLS * 32));
    r.y = static_cast<int32_t>((seed >> 4) * 7 % (MAP_MAX_CELLS * 32));
    r.cellX = r.x >> 5;
    r.cellY = r.y >> 5;
  }
}

void OurTicks() {
  for (int t = 0; t < kTicks; ++t) {
    gMapHeaderBlock.tick = static_cast<uint32_t>(t);
    UpdateFog();
  }
}

void PlainStamp(const UnitRecord& r) {
  const int32_t radius = kSight / 32;
  const uint32_t mask1 = SharesVisionWithLocal(r.owner) ? FOG_VISIBLE | FOG_EXPLORED : 0;
  const uint32_t vision = PlayerVisionMask(r.owner), mask3 = vision | vision << 16;
  const int32_t x0 = std::max(r.cellX - radius, 0), x1 = std::min(r.cellX + radius, MAP_MAX_CELLS - 1);
  const int32_t y0 = std::max(r.cellY - radius, 0), y1 = std::min(r.cellY + radius, MAP_MAX_CELLS - 1);
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) {
      const int32_t dx = std::abs(x - r.cellX), dy = std::abs(y - r.cellY);
      if (std::max(dx, dy) + std::min(dx, dy) / 2 >= radius) continue;
      const int i = MapCellIndex(x, y);
      gFogGrid1[i] |= mask1;
      gFogGrid3[i] |= mask3;
    }
}

void PlainTicks() {
  for (int t = 0; t < kTicks; ++t) {
    if (t % 64 == 0)
      for (int i = 0; i < MAP_LAYER_WORDS; ++i) {
        gFogGrid1[i] &= ~(FOG_DETECTION | FOG_VISIBLE);
        gFogGrid2[i] &= ~FOG_VISIBLE;
        gFogGrid3[i] &= ~FOG_SEEING;
      }
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) PlainStamp(UnitAt(u));
  }
}

void BM_UpdateFog(benchmark::State& state) {
  SpreadUnits();
  const auto [bestOurs, bestRef] = bench::BestTimes(OurTicks, PlainTicks, 10);
  for (auto _ : state) {
    OurTicks();
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = bestRef / bestOurs;
  state.counters["ms_per_tick"] = bestOurs * 1000.0 / kTicks;
  state.SetItemsProcessed(state.iterations() * kTicks);
}
BENCHMARK(BM_UpdateFog)->Unit(benchmark::kMillisecond);

}  // namespace
