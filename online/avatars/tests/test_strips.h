// Portrait and icon strips for the windows' pictures: frame n of 38 x 38 is
// filled with colour 2 + 3n (a ramp in the interface palettes), framed in
// colour 250 and crossed by a diagonal of colour 1 from its top-left corner,
// so a frame read from the wrong rows, at the wrong stride or upside down
// shows in the picture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "online/avatars/avatar_strips.h"

namespace avatartest {

inline std::vector<uint8_t> StripOfFrames(int32_t frames) {
  constexpr int32_t n = kAvatarFrameSize;
  std::vector<uint8_t> strip(static_cast<size_t>(frames * n * n));
  for (int32_t f = 0; f < frames; ++f)
    for (int32_t y = 0; y < n; ++y)
      for (int32_t x = 0; x < n; ++x) {
        const bool edge = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
        const uint8_t c = edge ? 250 : x == y ? 1 : static_cast<uint8_t>(2 + 3 * f);
        strip[static_cast<size_t>((f * n + y) * n + x)] = c;
      }
  return strip;
}

// Both windows' strips from StripOfFrames: ten portraits and six icons.
inline void UseTestStrips() {
  static const std::vector<uint8_t> portraits = StripOfFrames(10), icons = StripOfFrames(6);
  gAvatarStripCalls.portraitStrip = [] { return std::span<const uint8_t>(portraits); };
  gAvatarStripCalls.iconStrip = [] { return std::span<const uint8_t>(icons); };
}

}  // namespace avatartest
