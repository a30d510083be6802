// The morale aura.
//
// BM_UpdateMoraleAura: 2,047 units of 8 owners (allied in pairs) spread by
// the synchronised generator over a map of 256 x 256 cells; every fourth
// unit's type has "Morale" with a range of 192 pixels, and every unit's type
// is raised by morale. One recomputation of the aura (a tick that is a
// multiple of 32). The reference recomputes it the long way, each morale
// unit walking the whole live list; both must leave the same bits.
// vs_ref = the reference's time / ours.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/common/best_times.h"
#include "world/random/game_random.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/support/morale_aura.h"
#include "world/support/support_abilities.h"
#include "world/support/tests/morale_reference.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kPlain = 0, kLeader = 1;
constexpr int32_t kRange = 192;

void SpreadUnits() {
  MapHeaderBlockNewMap(gMapHeaderBlock);
  UnitPoolFresh();
  UnitTypesReset();
  PlayerSlotsReset();
  for (uint32_t p = 0; p < 8; ++p) gPlayerSlots.allianceMask[p] = 3u << (p & ~1u);
  gUnitTypes[kPlain].targetFlags = TARGET_RAISED_BY_MORALE;
  gUnitTypes[kLeader].targetFlags = TARGET_RAISED_BY_MORALE;
  gUnitTypes[kLeader].abilityFlags = INNATE_MORALE;
  gUnitTypes[kLeader].detection = kRange;
  uint32_t n = 0;
  for (uint32_t u = UnitAlloc(); u != 0; u = UnitAlloc(), ++n) {
    UnitRecord& r = UnitAt(u);
    r.type = n % 4 == 0 ? kLeader : kPlain;
    r.owner = n % 8;
    r.state = 1;
    r.life = 1;
    r.x = static_cast<int32_t>(GameRandom(256 * 32));
    r.y = static_cast<int32_t>(GameRandom(256 * 32));
  }
  gMapHeaderBlock.tick = 0;
}

std::vector<uint32_t> LifeWords() {
  std::vector<uint32_t> words;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) words.push_back(UnitAt(u).life);
  return words;
}

void BM_UpdateMoraleAura(benchmark::State& state) {
  SpreadUnits();
  MoraleAuraByWalk();
  const std::vector<uint32_t> expected = LifeWords();
  UpdateMoraleAura();
  if (LifeWords() != expected) {
    state.SkipWithError("the aura and the walk raised different units");
    return;
  }
  int64_t raised = 0;
  for (uint32_t w : expected) raised += (w & LIFE_MORALE) != 0;
  const auto [ours, ref] = bench::BestTimes([] { UpdateMoraleAura(); }, [] { MoraleAuraByWalk(); });
  for (auto _ : state) {
    UpdateMoraleAura();
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = ref / ours;
  state.counters["raised"] = static_cast<double>(raised);
}
BENCHMARK(BM_UpdateMoraleAura)->Unit(benchmark::kMicrosecond);

}  // namespace
