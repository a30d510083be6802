/*
 * Paints a 16-bit picture in software and presents it in an endless loop. One function composes a
 * whole frame from nothing but its arguments; the other hands it the display's back surface,
 * raises the frame number by four and sleeps 16 ms each round. Later layers cover earlier ones:
 * bars and ramp, then the white frame, then the square.
 */
#include "game/shell/test_pattern.h"

#include <algorithm>

#include "game/shell/engine.h"
#include "w95_lib/display/display_state.h"
#include "platform/clock/clock.h"

namespace {

struct Rgb {
  uint32_t r, g, b;
};

constexpr Rgb kBars[8] = {
    {255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0}, {255, 0, 255}, {255, 0, 0}, {0, 0, 255}, {0, 0, 0},
};

}  // namespace

void DrawTestPattern(uint16_t* pixels, int32_t width, int32_t height, uint32_t frame, bool rgb555) {
  auto pixel = [rgb555](uint32_t r, uint32_t g, uint32_t b) {
    return rgb555 ? static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))
                  : static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  };
  uint16_t bars[8];
  for (int i = 0; i < 8; ++i) bars[i] = pixel(kBars[i].r, kBars[i].g, kBars[i].b);
  const int32_t barsBottom = height * 2 / 3;
  for (int32_t y = 0; y < height; ++y) {
    uint16_t* row = pixels + static_cast<size_t>(y) * width;
    for (int32_t x = 0; x < width; ++x) {
      if (y < barsBottom) {
        // At width 640, x = 79 gives bar 0 and x = 80 gives bar 1.
        row[x] = bars[std::min<int32_t>(7, x * 8 / width)];
      } else {
        // The ramp reaches 255 in the last column; the lower bound of 1 avoids dividing by zero at
        // width 1.
        uint32_t level = static_cast<uint32_t>(x) * 255 / static_cast<uint32_t>(std::max(1, width - 1));
        row[x] = pixel(level, level, level);
      }
    }
  }
  // A white frame around the whole picture shows its edges.
  const uint16_t white = bars[0];
  for (int32_t x = 0; x < width; ++x) {
    pixels[x] = white;
    pixels[static_cast<size_t>(height - 1) * width + x] = white;
  }
  for (int32_t y = 0; y < height; ++y) {
    pixels[static_cast<size_t>(y) * width] = white;
    pixels[static_cast<size_t>(y) * width + width - 1] = white;
  }
  // The moving square travels along the boundary of bars and ramp, back and forth.
  constexpr int32_t kSize = 32;
  const int32_t span = std::max(1, width - kSize - 2);
  // At width 640 the span is 606 and a round trip 1212 steps: step 606 puts the square at 607, its
  // last column at 638 just inside the frame, and step 1211 at 2.
  const int32_t step = static_cast<int32_t>(frame % static_cast<uint32_t>(2 * span));
  const int32_t left = 1 + (step < span ? step : 2 * span - step);
  const int32_t top = std::max(1, barsBottom - kSize / 2);
  const uint16_t orange = pixel(255, 128, 0);
  for (int32_t y = top; y < std::min(height - 1, top + kSize); ++y) {
    std::fill_n(pixels + static_cast<size_t>(y) * width + left, kSize, orange);
  }
}

void TestPatternProgram() {
  plat::Clock& clock = plat::ActiveClock();
  for (uint32_t frame = 0;; frame += 4) {
    const DisplayState& d = gDisplayState;
    // The back surface's rows lie one after the other (rowOffset[y] = y x width x 2).
    if (d.ready && d.backPixels) {
      DrawTestPattern(reinterpret_cast<uint16_t*>(d.backPixels), d.width, d.height, frame, d.is555 != 0);
    }
    EnginePresent();
    clock.Sleep(16);
  }
}
