// Run-length sprite blits against a straightforward colour-keyed blit of the
// same sprite stored unpacked (one colour index a byte, 0 transparent)
// through the same colour table. Each sprite is an opaque filled disc in its
// transparent square of 32, 64 or 128 pixels, drawn wholly inside a 5-6-5
// surface. vs_ref = the keyed blit's time / ours, measured in this run;
// ns_per_px and ref_ns_per_px count every pixel of the square.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/blit/blit_scene.h"

namespace {

using blit_bench::kAt;
using blit_bench::kBatch;
using blit_bench::kSurface;
using blit_bench::Scene;

// Colour indexes 2-251.
struct Disc : blit_bench::Disc {
  explicit Disc(int s) : blit_bench::Disc(s, 250) {}
};

// The reference: every pixel of the unpacked square tested against the key.
void KeyedBlit(Scene& scene, const Disc& disc) {
  const uint8_t* src = disc.picture.data();
  const uint16_t* colours = scene.colours.data();
  for (int y = 0; y < disc.side; ++y) {
    uint16_t* d = scene.pixels.data() + (kAt + y) * kSurface + kAt;
    for (int x = 0; x < disc.side; ++x) {
      const uint8_t b = src[x];
      if (b != 0) d[x] = colours[b];
    }
    src += disc.side;
  }
}

// The same for a blend mode: the keyed test, then the blend of the tables.
void KeyedBlend(Scene& scene, const Disc& disc, int mode) {
  const uint8_t* src = disc.picture.data();
  const uint16_t* colours = scene.colours.data();
  const BlendModeTables& t = scene.format.blend[mode - 1];
  for (int y = 0; y < disc.side; ++y) {
    uint16_t* d = scene.pixels.data() + (kAt + y) * kSurface + kAt;
    for (int x = 0; x < disc.side; ++x) {
      const uint8_t b = src[x];
      if (b == 0) continue;
      const unsigned s = colours[b], p = d[x];
      d[x] = static_cast<uint16_t>(t.red[(p >> 11) * 32 + (s >> 11)] | t.green[((p & 0x7E0) >> 5) * 64 + ((s & 0x7E0) >> 5)] |
                                   t.blue[(p & 31) * 32 + (s & 31)]);
    }
    src += disc.side;
  }
}

// Best time of one batch for each, over interleaved rounds, in seconds.
template <typename Ours, typename Ref>
std::pair<double, double> BestTimes(Ours ours, Ref ref) {
  using Clock = std::chrono::steady_clock;
  double bestOurs = 1e30, bestRef = 1e30;
  for (int round = 0; round < 25; ++round) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) ref();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) ours();
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    bestRef = std::min(bestRef, std::chrono::duration<double>(t1 - t0).count());
    bestOurs = std::min(bestOurs, std::chrono::duration<double>(t2 - t1).count());
  }
  return {bestOurs, bestRef};
}

template <typename Ours, typename Ref>
void Run(benchmark::State& state, const Disc& disc, Scene& scene, Ours ours, Ref ref) {
  const auto [bestOurs, bestRef] = BestTimes(ours, ref);
  for (auto _ : state) {
    ours();
    benchmark::DoNotOptimize(scene.pixels.data());
    benchmark::ClobberMemory();
  }
  const double pixels = static_cast<double>(disc.side) * disc.side * kBatch;
  state.counters["vs_ref"] = bestRef / bestOurs;
  state.counters["ns_per_px"] = bestOurs * 1e9 / pixels;
  state.counters["ref_ns_per_px"] = bestRef * 1e9 / pixels;
  state.SetItemsProcessed(state.iterations() * disc.side * disc.side);
}

bool SameResult(Scene& scene, const Disc& disc, int routine) {
  const std::vector<uint16_t> before = scene.pixels;
  if (routine == 0) KeyedBlit(scene, disc);
  else KeyedBlend(scene, disc, routine);
  const std::vector<uint16_t> expected = scene.pixels;
  scene.pixels = before;
  BlitSprite(scene.Surface(), scene.format, routine, {disc.header, reinterpret_cast<const uint8_t*>(disc.rle.data()), scene.colours.data()}, kAt, kAt);
  const bool same = scene.pixels == expected;
  scene.pixels = before;
  return same;
}

void BM_BlitRle(benchmark::State& state) {
  const Disc disc(static_cast<int>(state.range(0)));
  Scene scene;
  if (!SameResult(scene, disc, 0)) {
    state.SkipWithError("routine 0 differs from the keyed blit");
    return;
  }
  const SpriteView view{disc.header, reinterpret_cast<const uint8_t*>(disc.rle.data()), scene.colours.data()};
  const BlitSurface surface = scene.Surface();
  Run(
      state, disc, scene, [&] { BlitSprite(surface, scene.format, 0, view, kAt, kAt); },
      [&] { KeyedBlit(scene, disc); });
}
BENCHMARK(BM_BlitRle)->Arg(32)->Arg(64)->Arg(128);

// Blend mode 1 (colour dodge), against the keyed blit doing the same lookups.
void BM_BlitBlend(benchmark::State& state) {
  const Disc disc(static_cast<int>(state.range(0)));
  Scene scene;
  if (!SameResult(scene, disc, 1)) {
    state.SkipWithError("routine 1 differs from the keyed blend");
    return;
  }
  const SpriteView view{disc.header, reinterpret_cast<const uint8_t*>(disc.rle.data()), scene.colours.data()};
  const BlitSurface surface = scene.Surface();
  Run(
      state, disc, scene, [&] { BlitSprite(surface, scene.format, 1, view, kAt, kAt); },
      [&] { KeyedBlend(scene, disc, 1); });
}
BENCHMARK(BM_BlitBlend)->Arg(32)->Arg(64)->Arg(128);

}  // namespace
