// One simulation step's sounds in a crowded battle: 2,047 live units each
// request a sound placed at themselves (a few dozen sound numbers, so most
// requests meet a queued one), then the flush plays what stayed.
//
// The reference is the least such a step must do: one pass that reads each
// unit's position and the fog word of its cell and keeps the loudest per
// sound number in an 810-slot array. vs_ref = reference time / our time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bench/common/best_times.h"
#include "game/media/sound_effects.h"
#include "game/media/sound_requests.h"
#include "game/render/render_screen.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/wave_format/wave_format.h"
#include "world/fog/fog_grids.h"
#include "world/services/map_view.h"
#include "world/state/map_properties_block.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kUnits = UNIT_POOL_SLOTS - 1;
constexpr int32_t kSounds = 64;

int32_t SoundOf(uint32_t slot) { return static_cast<int32_t>(slot % kSounds); }

void Battle() {
  plat::SoundOptions options;
  options.output = plat::SoundOutput::kManual;
  if (!SoundInit(options)) std::abort();
  const std::string wave = WaveBuild(1, 22050, 16, std::string(2000, '\x10'));
  for (int32_t n = 0; n < kSounds; ++n) {
    if (WaveLoadFromMemory({reinterpret_cast<const uint8_t*>(wave.data()), wave.size()}) != n) std::abort();
  }
  gSoundEnabled = true;
  gSetupData.effectsAttenuation = 0;
  gMapProperties.width = gMapProperties.height = 128;
  gViewX = 1500;
  gViewY = 1500;
  gViewSpan.halfWidth = 400;
  gViewSpan.halfHeight = 300;
  for (int i = 0; i < MAP_LAYER_WORDS; i += 3) gFogGrid1[i] = FOG_VISIBLE;
  srand(5);
  for (uint32_t slot = 1; slot <= kUnits; ++slot) {
    gUnitPool[slot].x = rand() % (128 * 32);
    gUnitPool[slot].y = rand() % (128 * 32);
  }
}

void BM_SoundRequestsTick(benchmark::State& state) {
  Battle();
  const auto ours = [] {
    for (uint32_t slot = 1; slot <= kUnits; ++slot) RequestUnitSound(SoundOf(slot), slot * UNIT_RECORD_SIZE);
    FlushSoundRequests();
  };
  static int32_t loudest[SOUND_REQUEST_SLOTS];
  const auto reference = [] {
    std::fill(std::begin(loudest), std::end(loudest), SOUND_SILENT);
    for (uint32_t slot = 1; slot <= kUnits; ++slot) {
      const UnitRecord& u = gUnitPool[slot];
      const uint32_t fog = gFogGrid1[MapCellIndex(u.x / 32, u.y / 32)];
      const int32_t far = std::max(std::abs(u.x - gViewX), std::abs(u.y - gViewY));
      const int32_t a = fog & FOG_VISIBLE ? -far : SOUND_SILENT;
      int32_t& kept = loudest[SoundOf(slot)];
      kept = std::max(kept, a);
    }
    benchmark::DoNotOptimize(loudest);
  };
  bench::ManualBestTimes(state, ours, reference, 50);
  SoundShutdown();
  gSoundEnabled = false;
}
BENCHMARK(BM_SoundRequestsTick)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(5);

}  // namespace
