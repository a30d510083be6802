// BM_LevelUpPreview: the level-up dialog's preview at level 600 with the
// largest point formula (kind 4, every formula byte 255) and every share at
// 10, which hands out billions of points. The reference is the same preview
// with kind 0 (one more point a level-up), measured in the same run; vs_ref
// = the reference's time / ours, to stay above 0.1.
#include <benchmark/benchmark.h>

#include "bench/common/best_times.h"
#include "landwright/scenario/pages/level_up_preview.h"

namespace {

LevelUpFields PreviewFields(uint8_t kind) {
  LevelUpFields f;
  for (int32_t& s : f.shares) s = 10;
  f.formulaKind = kind;
  f.formulaBase = f.formulaValue1 = f.formulaValue2 = 255;
  f.hpGainPercent = f.mpGainPercent = 100;
  f.expBase = f.expStep = 255;
  for (uint8_t& s : f.steps) s = 255;
  for (uint16_t& c : f.caps) c = 255;
  return f;
}

int32_t Preview(const LevelUpFields& fields) {
  LevelUpRandom random(1);
  LevelUpPreview p;
  LevelUpPreviewAt(fields, LEVEL_UP_PREVIEW_MAX, random, p);
  return p.points[0];
}

void BM_LevelUpPreview(benchmark::State& state) {
  const LevelUpFields largest = PreviewFields(4), plain = PreviewFields(0);
  int32_t sink = 0;
  bench::ManualBestTimes(
      state, [&] { sink += Preview(largest); }, [&] { sink += Preview(plain); }, 5);
  benchmark::DoNotOptimize(sink);
  state.counters["level"] = LEVEL_UP_PREVIEW_MAX;
}
BENCHMARK(BM_LevelUpPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
