#include <cstddef>
#include <cstdint>

#include "w95_lib/display/display.h"

namespace {

struct FadeChannels {
  uint16_t redMask, redUnit;
  uint16_t greenMask, greenUnit;
  uint16_t blueMask, blueUnit;
};

// One step of the fade: every channel that is not yet 0 drops by one unit.
// Written without branches so that the compiler processes many pixels at
// once; on x86-64 a second copy for processors with AVX2 is chosen at load
// time (not under the thread sanitizer, whose runtime is not ready when the
// loader runs the copy's chooser). The channel values are copied to locals first: stores to the pixels
// could otherwise alias them and force a reload per pixel.
#if defined(__SANITIZE_THREAD__)   // GCC's name for the thread sanitizer
#define FEN_FADE_TSAN 1
#elif defined(__has_feature)   // clang's
#if __has_feature(thread_sanitizer)
#define FEN_FADE_TSAN 1
#endif
#endif
#if defined(__x86_64__) && !defined(FEN_FADE_TSAN)
__attribute__((target_clones("avx2", "default")))
#endif
void FadeStep(uint16_t* pixels, size_t count, const FadeChannels& c) {
  const uint16_t redMask = c.redMask, redUnit = c.redUnit;
  const uint16_t greenMask = c.greenMask, greenUnit = c.greenUnit;
  const uint16_t blueMask = c.blueMask, blueUnit = c.blueUnit;
  for (size_t i = 0; i < count; ++i) {
    const uint16_t p = pixels[i];
    uint16_t r = p & redMask, g = p & greenMask, b = p & blueMask;
    // A channel that is not 0 holds at least one unit.
    r = r >= redUnit ? static_cast<uint16_t>(r - redUnit) : 0;
    g = g >= greenUnit ? static_cast<uint16_t>(g - greenUnit) : 0;
    b = b >= blueUnit ? static_cast<uint16_t>(b - blueUnit) : 0;
    pixels[i] = static_cast<uint16_t>(r | g | b);
  }
}

}  // namespace

void ScreenFadeOut() {
  DisplayState& d = gDisplayState;
  auto* pixels = reinterpret_cast<uint16_t*>(d.backPixels);
  if (pixels == nullptr) return;
  const size_t count = static_cast<size_t>(d.width) * static_cast<size_t>(d.height);
  // In 5-6-5 only the upper five green bits take part, stepping by 0x40, so
  // that all three channels reach 0 after 32 steps; the lowest green bit is
  // dropped by the first step.
  const FadeChannels channels{
      static_cast<uint16_t>(d.redMask),
      static_cast<uint16_t>(d.redUnit),
      static_cast<uint16_t>(d.is555 ? d.greenMask : 0x07C0),
      static_cast<uint16_t>(d.is555 ? d.greenUnit : 0x40),
      static_cast<uint16_t>(d.blueMask),
      static_cast<uint16_t>(d.blueUnit),
  };
  for (int step = 0; step < 32; ++step) {
    FadeStep(pixels, count, channels);
    DisplayFlip();
  }
}
