// The mouse on the map.
//
// BM_BoxSelect: a drag box over the whole view (800 x 480 pixels) with 2,047
// live units of 8 owners spread by the synchronised generator over a map of
// 256 x 256 cells, the fog option on and every other cell in sight. One
// plain box selection.
// BM_MapMouseInput: a crowded view: the same pool with every unit inside the
// view, the pointer on bare ground among them. One frame's hover, tooltip and
// cursor step.
// The reference of both is one pass over the live list reading each unit's
// position, owner and type. vs_ref = the reference's time / ours.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/common/best_times.h"
#include "game/input/selection/input_calls.h"
#include "game/input/selection/map_mouse.h"
#include "game/input/selection/selection.h"
#include "game/interface/selection_state.h"
#include "world/fog/fog_grids.h"
#include "world/random/game_random.h"
#include "world/services/map_view.h"
#include "world/testing/empty_world.h"
#include "world/testing/fog_option.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

void Spread(int32_t width, int32_t height) {
  EmptyWorld(256, 256);
  SetFogOption(1);
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) gFogGrid1[i] = FOG_EXPLORED | (i % 2 ? FOG_VISIBLE : 0);
  for (uint32_t p = 0; p < 8; ++p) gPlayerSlots.visionMask[p] = 1u << p;
  for (int t = 0; t < 4; ++t) {
    gUnitTypes[t].selectRect[0] = gUnitTypes[t].selectRect[1] = -10;
    gUnitTypes[t].selectRect[2] = gUnitTypes[t].selectRect[3] = 20;
  }
  uint32_t n = 0;
  for (uint32_t u = UnitAlloc(); u != 0; u = UnitAlloc(), ++n) {
    UnitRecord& r = UnitAt(u);
    r.type = n % 4;
    r.owner = n % 8;
    r.life = LIFE_IN_PLAY;
    r.x = static_cast<int32_t>(GameRandom(static_cast<uint32_t>(width)));
    r.y = static_cast<int32_t>(GameRandom(static_cast<uint32_t>(height)));
    r.cellX = r.x & ~31;
    r.cellY = r.y & ~31;
    r.maxHp = static_cast<int32_t>(GameRandom(100));
  }
  gViewX = gViewY = 0;
  SelectionStateReset();
}

volatile int64_t gSink;

void ReferencePass() {
  int64_t sum = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    sum += r.x + r.y + r.owner + r.type;
  }
  gSink = sum;
}

void BoxOverTheView() {
  gDragBox.first = {gViewX, gViewY, 0, 0};
  gDragBox.second = {gViewX, gViewY, 799, 479};
  BoxSelect();
}

void BM_BoxSelect(benchmark::State& state) {
  Spread(256 * 32, 256 * 32);
  BoxOverTheView();
  const auto [ours, ref] = bench::BestTimes(BoxOverTheView, ReferencePass);
  for (auto _ : state) {
    BoxOverTheView();
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = ref / ours;
  state.counters["selected"] = gSelectedCount;
}
BENCHMARK(BM_BoxSelect)->Unit(benchmark::kMicrosecond);

void BM_MapMouseInput(benchmark::State& state) {
  Spread(800, 480);
  gPlayerSlots.userPlayer = 0;
  gSelectionInputCalls.pointer = [](int32_t* x, int32_t* y) { *x = 400, *y = 240; };
  BoxOverTheView();
  // The pointer on ground no unit covers.
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    if (UnitAt(u).x > 380 && UnitAt(u).x < 420 && UnitAt(u).y > 220 && UnitAt(u).y < 260) UnitAt(u).x += 100;
  const auto [ours, ref] = bench::BestTimes(MapMouseInput, ReferencePass);
  for (auto _ : state) {
    MapMouseInput();
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = ref / ours;
  state.counters["cursor"] = gCursorOrder.load();
}
BENCHMARK(BM_MapMouseInput)->Unit(benchmark::kMicrosecond);

}  // namespace
