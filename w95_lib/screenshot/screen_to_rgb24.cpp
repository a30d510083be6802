/*
 * Widens 16-bit pixels to three bytes each by masking a channel and shifting its top bit to bit 7.
 */
#include "w95_lib/display/display_state.h"
#include "w95_lib/screenshot/screen_shot.h"

void ScreenToRgb24(uint8_t* buffer, const uint16_t* pixels, int width, int height) {
  const DisplayState& d = gDisplayState;
  const uint32_t redMask = d.redMask, greenMask = d.greenMask, blueMask = d.blueMask;
  // Red's top bit is bit 14 in 5-5-5 and bit 15 in 5-6-5, so 0xF800 >> 8 gives 0xF8.
  const int redDown = d.is555 ? 7 : 8;
  const int greenDown = d.is555 ? 2 : 3;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    buffer[3 * i] = static_cast<uint8_t>((p & blueMask) << 3);
    buffer[3 * i + 1] = static_cast<uint8_t>((p & greenMask) >> greenDown);
    buffer[3 * i + 2] = static_cast<uint8_t>((p & redMask) >> redDown);
  }
}
