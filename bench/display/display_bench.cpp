// The display's per-frame work: the copy of the back surface to the screen,
// and one step of the fade to black, each against a plain reference measured
// in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/display/display_device.h"
#include "w95_lib/display/display.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void StartDisplay(bool windowed, plat::PixelLayout layout) {
  DisplayStateReset();
  plat::DisplaySelectPixelLayout(layout);
  gDisplayState.windowed = windowed ? 1 : 0;
  gDisplayState.width = 800;
  gDisplayState.height = 600;
  gDisplayState.bitsPerPixel = 16;
  DisplayInit(1);
}

void FillPicture(uint16_t* pixels, size_t count) {
  for (size_t i = 0; i < count; ++i) pixels[i] = static_cast<uint16_t>(i * 40503u);
}

// An 800 x 600 flip (back surface to the primary under its lock) against a
// memcpy of the same 960,000 bytes. Argument: 1 windowed, 0 full screen.
void BM_DisplayFlip(benchmark::State& state) {
  StartDisplay(state.range(0) != 0, plat::PixelLayout::Rgb565);
  if (!gDisplayState.ready) {
    state.SkipWithError("no display");
    return;
  }
  constexpr size_t kBytes = 800 * 600 * 2;
  FillPicture(reinterpret_cast<uint16_t*>(gDisplayState.backPixels), 800 * 600);
  std::vector<uint8_t> from(gDisplayState.backPixels, gDisplayState.backPixels + kBytes), to(kBytes);
  double ours = 0, reference = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::memcpy(to.data(), from.data(), kBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    DisplayFlip();
    const auto t2 = Clock::now();
    reference += Seconds(t1 - t0);
    ours += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  state.counters["vs_ref"] = reference / ours;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
  DisplayStateReset();
}
BENCHMARK(BM_DisplayFlip)->Arg(0)->Arg(1)->UseManualTime();

// The fade's rule written plainly, pixel by pixel with branches, and a memcpy
// standing for the present.
void ReferenceFadeStep(uint16_t* pixels, uint16_t* screen, size_t count, bool is555) {
  const uint16_t redMask = is555 ? 0x7C00 : 0xF800, redUnit = is555 ? 0x400 : 0x800;
  const uint16_t greenMask = is555 ? 0x03E0 : 0x07C0, greenUnit = is555 ? 0x20 : 0x40;
  for (size_t i = 0; i < count; ++i) {
    uint16_t r = pixels[i] & redMask, g = pixels[i] & greenMask, b = pixels[i] & 0x1F;
    if (r) r -= redUnit;
    if (g) g -= greenUnit;
    if (b) b -= 1;
    pixels[i] = r | g | b;
  }
  std::memcpy(screen, pixels, count * 2);
}

// One presented step of ScreenFadeOut; each iteration runs the whole fade of
// 32 steps from a fresh picture and counts a 32nd of its time.
void BM_ScreenFadeStep(benchmark::State& state) {
  const bool is555 = state.range(0) != 0;
  StartDisplay(false, is555 ? plat::PixelLayout::Rgb555 : plat::PixelLayout::Rgb565);
  if (!gDisplayState.ready) {
    state.SkipWithError("no display");
    return;
  }
  constexpr size_t kCount = 800 * 600;
  auto* back = reinterpret_cast<uint16_t*>(gDisplayState.backPixels);
  std::vector<uint16_t> picture(kCount), reference(kCount), screen(kCount);
  FillPicture(picture.data(), kCount);
  double ours = 0, ref = 0;
  for (auto _ : state) {
    // Each side starts from a freshly copied picture, so both find it in the
    // cache alike.
    std::memcpy(reference.data(), picture.data(), kCount * 2);
    const auto t0 = Clock::now();
    for (int step = 0; step < 32; ++step) ReferenceFadeStep(reference.data(), screen.data(), kCount, is555);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(back, picture.data(), kCount * 2);
    const auto t2 = Clock::now();
    ScreenFadeOut();
    const auto t3 = Clock::now();
    ref += Seconds(t1 - t0);
    ours += Seconds(t3 - t2);
    state.SetIterationTime(Seconds(t3 - t2) / 32);
  }
  state.counters["vs_ref"] = ref / ours;
  DisplayStateReset();
}
BENCHMARK(BM_ScreenFadeStep)->ArgName("is555")->Arg(0)->Arg(1)->UseManualTime();

}  // namespace
