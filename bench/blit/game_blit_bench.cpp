// The game's sprite blitters, each member on an opaque filled disc in its
// transparent square of 32, 64 or 128 pixels drawn wholly inside a 5-6-5
// surface, against the library's plain run-length blit (routine 0) of the
// same sprite measured in the same run. vs_ref = routine 0's time / ours;
// ns_per_px counts every pixel of the square. BM_GameBlit runs the path the
// processor takes (AVX-512 BW where it has it); BM_GameBlitPortable runs
// both sides with AVX-512 turned off, as on a processor without it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "bench/blit/blit_scene.h"
#include "bench/common/best_times.h"
#include "game/render/game_blitters.h"

namespace {

using blit_bench::kAt;
using blit_bench::kBatch;
using blit_bench::kSurface;

// Colour indexes 2-254.
struct Disc : blit_bench::Disc {
  explicit Disc(int s) : blit_bench::Disc(s, 253) {}
};

struct Scene : blit_bench::Scene {
  GameBlitParams params;

  Scene() {
    params.alpha = 15;
    params.shift = 3;
    params.columnLimit = 1000;
    params.brightenRed = 4u << 11;
    params.brightenGreen = 6u << 5;
    params.brightenBlue = 4;
  }
};

void BM_GameBlit(benchmark::State& state, GameBlitMember member, bool mirrored, bool portable) {
  const bool wasWide = BlitAllowAvx512(!portable);
  const int side = static_cast<int>(state.range(0));
  const Disc disc(side);
  Scene scene;
  const SpriteView view{disc.header, reinterpret_cast<const uint8_t*>(disc.rle.data()), scene.colours.data()};
  const BlitSurface surface = scene.Surface();
  // Both sides draw at the eight columns kAt .. kAt + 7 in turn, so that the
  // figure is one of every alignment of the rows and not of a chance one.
  auto ours = [&] {
    for (int i = 0; i < kBatch; ++i)
      GameBlitDraw(surface, scene.format, scene.params, member, mirrored, view, kAt + i % 8, kAt);
  };
  auto ref = [&] {
    for (int i = 0; i < kBatch; ++i) BlitSprite(surface, scene.format, BLIT_PLAIN, view, kAt + i % 8, kAt);
  };
  const auto [bestOurs, bestRef] = bench::BestTimes(ours, ref, 75);
  for (auto _ : state) {
    GameBlitDraw(surface, scene.format, scene.params, member, mirrored, view, kAt, kAt);
    benchmark::DoNotOptimize(scene.pixels.data());
    benchmark::ClobberMemory();
  }
  const double pixels = static_cast<double>(side) * side * kBatch;
  state.counters["vs_ref"] = bestRef / bestOurs;
  state.counters["ns_per_px"] = bestOurs * 1e9 / pixels;
  state.counters["ref_ns_per_px"] = bestRef * 1e9 / pixels;
  state.SetItemsProcessed(state.iterations() * side * side);
  BlitAllowAvx512(wasWide);
}

const struct {
  const char* name;
  GameBlitMember member;
  bool mirrored;
} kMembers[] = {
    {"Team", GameBlitMember::kTeam, false},
    {"TeamMirrored", GameBlitMember::kTeam, true},
    {"Blend", GameBlitMember::kBlend, false},
    {"BlendMirrored", GameBlitMember::kBlend, true},
    {"ColumnLimit", GameBlitMember::kColumnLimit, false},
    {"Shifted", GameBlitMember::kShifted, false},
    {"OrBlue", GameBlitMember::kOrBlue, false},
    {"TintRed", GameBlitMember::kTintRed, false},
    {"TintRedMirrored", GameBlitMember::kTintRed, true},
    {"TintGreen", GameBlitMember::kTintGreen, false},
    {"TintBlue", GameBlitMember::kTintBlue, false},
    {"TeamTintBlue", GameBlitMember::kTeamTintBlue, false},
    {"Grey", GameBlitMember::kGrey, false},
    {"GreyMirrored", GameBlitMember::kGrey, true},
    {"Brighten", GameBlitMember::kBrighten, false},
    {"BrightenMirrored", GameBlitMember::kBrighten, true},
    {"BlendTable", GameBlitMember::kBlendTable, false},
};

const bool kRegistered = [] {
  for (const bool portable : {false, true})
    for (const auto& m : kMembers)
      benchmark::RegisterBenchmark((std::string(portable ? "BM_GameBlitPortable/" : "BM_GameBlit/") + m.name).c_str(),
                                   BM_GameBlit, m.member, m.mirrored, portable)
          ->Arg(32)
          ->Arg(64)
          ->Arg(128);
  return true;
}();

}  // namespace
