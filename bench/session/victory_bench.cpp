// The victory check of a network game.
//
// BM_CheckVictory: 2,047 live units of 8 owners (a building of each owner
// among them, nobody allied), network rules, the game undecided. The
// reference makes one pass over the live list reading each unit's owner and
// type. vs_ref = the reference's time / ours.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/common/best_times.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_choices.h"
#include "game/session/victory_check.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"

namespace {

void FillWorld() {
  MapHeaderBlockReset();
  UnitPoolFresh();
  PlayerSlotsReset();
  gMultiplayer = 1;
  for (uint32_t s = 0; s < 8; ++s) {
    gPlayerSlots.types[s] = SLOT_HUMAN;
    gPlayerSlots.allianceMask[s] = 1u << s;
  }
  uint32_t seed = 7;
  for (uint32_t n = 0;; ++n) {
    const uint32_t unit = UnitAlloc();
    if (unit == 0) break;
    seed = seed * 1103515245u + 12345u;
    UnitRecord& u = UnitAt(unit);
    u.owner = n % 8;
    u.type = n < 8 ? 96 : (seed >> 16) % 96;
    u.state = 1;
  }
  gMapHeaderBlock.tick = 6400;
}

uint32_t OwnerTypePass() {
  uint32_t sum = 0;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    sum += u.owner ^ u.type;
  }
  return sum;
}

void Check() {
  gGameDecided = 0;
  CheckVictory();
}

void BM_CheckVictory(benchmark::State& state) {
  FillWorld();
  Check();
  if (gGameDecided != 0) state.SkipWithError("the game was decided");
  const auto [ours, ref] = bench::BestTimes(Check, [] { benchmark::DoNotOptimize(OwnerTypePass()); }, 50);
  for (auto _ : state) Check();
  state.counters["vs_ref"] = ref / ours;
}
BENCHMARK(BM_CheckVictory)->Unit(benchmark::kMicrosecond);

}  // namespace
