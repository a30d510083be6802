// The game's sprite blitters, each member on an opaque filled disc in its
// transparent square of 32, 64 or 128 pixels drawn wholly inside a 5-6-5
// surface, against the library's plain run-length blit (routine 0) of the
// same sprite measured in the same run. vs_ref = routine 0's time / ours;
// ns_per_px counts every pixel of the square.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/best_times.h"
#include "game/render/game_blitters.h"
#include "w95_lib/blit/sprite_blitters.h"
#include "w95_lib/display/blend_tables.h"
#include "w95_lib/sprite_format/sprite_rle.h"

namespace {

constexpr int kSurface = 256;
constexpr int kAt = 40;
constexpr int kBatch = 256;

struct Disc {
  std::vector<uint8_t> picture;
  std::string rle;
  SpriteHeader header{};

  explicit Disc(int s) : picture(static_cast<size_t>(s) * s, 0) {
    const double r = s / 2.0;
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) {
        const double dx = x + 0.5 - r, dy = y + 0.5 - r;
        if (dx * dx + dy * dy <= r * r)
          picture[static_cast<size_t>(y) * s + x] = static_cast<uint8_t>(2 + (x * 7 + y * 3) % 253);
      }
    rle = *SpriteRleEncode(s, s, picture);
    header.width = s;
    header.height = s;
    header.dataSize = static_cast<int32_t>(rle.size());
  }
};

struct Scene {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kSurface * kSurface);
  std::vector<uint16_t> colours = std::vector<uint16_t>(256);
  std::unique_ptr<BlendTables> tables = std::make_unique<BlendTables>();
  BlitFormat format = BlitFormatForLayout(false);
  GameBlitParams params;

  Scene() {
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
    for (int c = 0; c < 256; ++c) colours[c] = static_cast<uint16_t>(c * 0x0821 + 0x1234);
    BlendTablesBuild(*tables, false, 11, 5);
    for (int m = 1; m <= BLEND_MODES; ++m)
      format.blend[m - 1] = {&tables->red[m][0][0], &tables->green[m][0][0], &tables->blue[m][0][0]};
    params.alpha = 15;
    params.shift = 3;
    params.columnLimit = 1000;
    params.brightenRed = 4u << 11;
    params.brightenGreen = 6u << 5;
    params.brightenBlue = 4;
  }
  BlitSurface Surface() { return {pixels.data(), kSurface, kSurface, kSurface}; }
};

void BM_GameBlit(benchmark::State& state, GameBlitMember member, bool mirrored) {
  const int side = static_cast<int>(state.range(0));
  const Disc disc(side);
  Scene scene;
  const SpriteView view{disc.header, reinterpret_cast<const uint8_t*>(disc.rle.data()), scene.colours.data()};
  const BlitSurface surface = scene.Surface();
  auto ours = [&] {
    for (int i = 0; i < kBatch; ++i) GameBlitDraw(surface, scene.format, scene.params, member, mirrored, view, kAt, kAt);
  };
  auto ref = [&] {
    for (int i = 0; i < kBatch; ++i) BlitSprite(surface, scene.format, BLIT_PLAIN, view, kAt, kAt);
  };
  const auto [bestOurs, bestRef] = bench::BestTimes(ours, ref, 25);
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
  for (const auto& m : kMembers)
    benchmark::RegisterBenchmark((std::string("BM_GameBlit/") + m.name).c_str(), BM_GameBlit, m.member, m.mirrored)
        ->Arg(32)
        ->Arg(64)
        ->Arg(128);
  return true;
}();

}  // namespace
