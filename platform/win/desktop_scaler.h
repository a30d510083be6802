// Scales the desktop's 16-bit picture to its place in the window (letterbox.h)
// as 32-bit pixels (0xFFRRGGBB) for the window to show unscaled. A whole
// factor repeats every pixel (nearest neighbour, sharp); any other size
// averages the areas each window pixel covers (a box filter in integers,
// weights in 256ths along each axis), so
// thin Hangul strokes and gradients stay even instead of doubling some
// columns and rows and not others. The result is the same on every machine.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/frame_source.h"
#include "platform/win/letterbox.h"

namespace plat {

class DesktopScaler {
 public:
  // Scales `frame` to the size of `box.target`; `frame` must be the desktop
  // the box was fitted to. The pixels stay valid until the next call.
  const std::vector<uint32_t>& Scale(const DesktopFrame& frame, const Letterbox& box);

 private:
  // How one destination pixel along an axis covers the source pixels: the
  // first source pixel and the share of each, in 256ths.
  struct Taps {
    int32_t sourceSize = 0;
    int32_t destSize = 0;
    std::vector<int32_t> first;    // per destination pixel
    std::vector<int32_t> count;    // per destination pixel
    std::vector<int32_t> weights;  // `stride` per destination pixel
    int32_t stride = 0;
  };
  static void Plan(Taps& taps, int32_t sourceSize, int32_t destSize);
  void ScaleWhole(const DesktopFrame& frame, int32_t factor);
  void ScaleSmooth(const DesktopFrame& frame, int32_t width, int32_t height);

  Taps across_;
  Taps down_;
  std::vector<uint16_t> channels_;  // the frame as 8-bit red, green and blue
  std::vector<uint32_t> line_;      // one destination row before it is scaled across
  std::vector<uint32_t> out_;
};

}  // namespace plat
