// BM_StripDrawFrame: 38 x 38 portrait frames of a strip (rows padded to a
// stride of 40 on the way) drawn on a 5-6-5 device context, a row of 20
// frames a round. The reference draws the same frames with the device
// context's plain DIB blit from pixels already in colours, as a picture
// loaded from a file is drawn. vs_ref = the reference's time / ours.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/common/best_times.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_dib.h"
#include "w95_lib/gdi/strip_picture.h"
#include "w95_lib/sprites/palette_store.h"

namespace {

constexpr int kFrame = 38, kFrames = 20, kWidth = 800, kHeight = 64;

void BM_StripDrawFrame(benchmark::State& state) {
  PaletteStoreReset();
  PaletteFile palette{};
  for (int i = 0; i < 256; ++i)
    palette.entries[i] = PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 90, 0};
  const int32_t index = PaletteLoadFromMemory({reinterpret_cast<const uint8_t*>(&palette), sizeof palette});
  std::vector<uint8_t> strip(static_cast<size_t>(kFrame) * kFrame * kFrames);
  for (size_t i = 0; i < strip.size(); ++i) strip[i] = static_cast<uint8_t>(i * 7 + i / kFrame);
  StripPicture picture;
  picture.paletteIndex = index;
  if (!picture.Set(strip.data(), kFrame, -kFrame)) {
    state.SkipWithError("the strip cannot be set");
    return;
  }
  std::vector<uint32_t> colours(strip.size());
  for (size_t i = 0; i < strip.size(); ++i) colours[i] = picture.ColourAt(strip[i]);

  std::vector<uint16_t> surface(static_cast<size_t>(kWidth) * kHeight);
  plat::DcTarget target;
  target.pixels = surface.data();
  target.pitch = kWidth;
  target.width = kWidth;
  target.height = kHeight;
  const plat::HDC dc = plat::CreateSurfaceDC(target);
  const auto ours = [&] {
    for (int n = 0; n < kFrames; ++n) picture.DrawFrame(dc, n * kFrame, 4, n);
    benchmark::DoNotOptimize(surface.data());
  };
  const auto reference = [&] {
    for (int n = 0; n < kFrames; ++n) {
      const plat::DibPixels dib{kFrame, kFrame, false, colours.data() + static_cast<size_t>(n) * kFrame * kFrame};
      plat::StretchDIBits(dc, n * kFrame, 4, kFrame, kFrame, 0, 0, kFrame, kFrame, dib, plat::DIB_RGB_COLORS,
                          plat::SRCCOPY);
    }
    benchmark::DoNotOptimize(surface.data());
  };
  const auto [ourTime, refTime] = bench::BestTimes(ours, reference, 200);
  for (auto _ : state) ours();
  state.counters["vs_ref"] = refTime / ourTime;
  plat::DeleteDC(dc);
}
BENCHMARK(BM_StripDrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
