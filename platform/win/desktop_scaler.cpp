/*
 * Converts a 16-bit frame to opaque 32-bit pixels at the size of the letterbox target. Scale sizes
 * the output buffer and picks the path: ScaleWhole for an exact whole factor, ScaleSmooth for the
 * rest. ScaleSmooth has Plan work out the weights for each axis, then sums source rows into one
 * line and scales that line across. Plans and buffers stay in the object between calls, so one
 * scaler must not be used by two threads at once.
 */
#include "platform/win/desktop_scaler.h"

#include <algorithm>

namespace plat {
namespace {

// A destination pixel's weights along one axis sum to this.
constexpr int32_t kWeightOne = 256;

// The 16-bit pixel as 8-bit channels, the top bits repeated in the low ones.
uint32_t Expand(uint16_t p, bool rgb555) {
  uint32_t r, g;
  if (rgb555) {
    r = (p >> 10) & 31;
    g = (p >> 5) & 31;
    // Repeating the top bits makes full intensity reach 255: 31 gives 248 | 7 = 255, where a plain
    // shift would stop at 248. 0 stays 0.
    g = (g << 3) | (g >> 2);
  } else {
    r = (p >> 11) & 31;
    g = (p >> 5) & 63;
    g = (g << 2) | (g >> 4);
  }
  uint32_t b = p & 31;
  r = (r << 3) | (r >> 2);
  b = (b << 3) | (b >> 2);
  return (r << 16) | (g << 8) | b;
}

}  // namespace

// Both sizes must be positive, which Scale checks first. Weights depend on the two sizes alone, so
// an unchanged pair keeps its plan. For 3 source pixels to 2, destination pixel 0 spans [0, 3) and
// overlaps source pixels 0 and 1 by 2 and 1, giving weights 171 and 85.
void DesktopScaler::Plan(Taps& taps, int32_t sourceSize, int32_t destSize) {
  if (taps.sourceSize == sourceSize && taps.destSize == destSize) return;
  taps.sourceSize = sourceSize;
  taps.destSize = destSize;
  // Source pixel i spans [i * destSize, (i + 1) * destSize); destination
  // pixel x spans [x * sourceSize, (x + 1) * sourceSize). Their overlaps,
  // which sum to sourceSize, become weights in 256ths that sum to exactly
  // 256 (the largest takes what rounding left over).
  taps.stride = sourceSize / destSize + 2;
  taps.first.assign(static_cast<size_t>(destSize), 0);
  taps.count.assign(static_cast<size_t>(destSize), 0);
  // A span of sourceSize units covers at most sourceSize / destSize whole source pixels and a cut
  // one at each end; hence the + 2 in the stride.
  taps.weights.assign(static_cast<size_t>(destSize) * static_cast<size_t>(taps.stride), 0);
  for (int32_t x = 0; x < destSize; ++x) {
    const int64_t begin = static_cast<int64_t>(x) * sourceSize;
    const int64_t end = begin + sourceSize;
    const int32_t first = static_cast<int32_t>(begin / destSize);
    int32_t* w = taps.weights.data() + static_cast<size_t>(x) * taps.stride;
    int32_t n = 0;
    int32_t sum = 0;
    int32_t largest = 0;
    for (int32_t i = first; i < sourceSize && static_cast<int64_t>(i) * destSize < end; ++i) {
      const int64_t lo = std::max<int64_t>(begin, static_cast<int64_t>(i) * destSize);
      const int64_t hi = std::min<int64_t>(end, static_cast<int64_t>(i + 1) * destSize);
      // Adding half the divisor rounds to the nearest 256th.
      w[n] = static_cast<int32_t>(((hi - lo) * kWeightOne + sourceSize / 2) / sourceSize);
      sum += w[n];
      if (w[n] > w[largest]) largest = n;
      ++n;
    }
    // With 3 source pixels to 1, each weight rounds to 85 and the sum is 255, so the first becomes
    // 86. An exact sum keeps a flat colour unchanged and the channel sums in ScaleSmooth within
    // their bounds.
    w[largest] += kWeightOne - sum;
    taps.first[static_cast<size_t>(x)] = first;
    taps.count[static_cast<size_t>(x)] = n;
  }
}

const std::vector<uint32_t>& DesktopScaler::Scale(const DesktopFrame& frame, const Letterbox& box) {
  const int32_t width = box.target.width();
  const int32_t height = box.target.height();
  // Opaque black is what the caller gets for an empty frame; a target without area gives an empty
  // vector.
  out_.assign(static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)), 0xFF000000u);
  if (frame.width <= 0 || frame.height <= 0 || width <= 0 || height <= 0) return out_;
  // The target must match exactly, because ScaleWhole writes frame size times factor pixels and
  // relies on out_ having just that many.
  if (box.factor > 0 && width == frame.width * box.factor && height == frame.height * box.factor) {
    ScaleWhole(frame, box.factor);
  } else {
    ScaleSmooth(frame, width, height);
  }
  return out_;
}

void DesktopScaler::ScaleWhole(const DesktopFrame& frame, int32_t factor) {
  const size_t outWidth = static_cast<size_t>(frame.width) * static_cast<size_t>(factor);
  for (int32_t y = 0; y < frame.height; ++y) {
    // Source row y starts at output row y * factor: with factor 2 and a frame 400 wide, row 1
    // starts at pixel 2 * 800 = 1600.
    uint32_t* row = out_.data() + static_cast<size_t>(y) * factor * outWidth;
    const uint16_t* source = frame.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
    for (int32_t x = 0; x < frame.width; ++x) {
      std::fill_n(row + static_cast<size_t>(x) * factor, factor, Expand(source[x], frame.rgb555) | 0xFF000000u);
    }
    // The first output row is complete by now and is copied to the factor - 1 rows below it.
    for (int32_t k = 1; k < factor; ++k) std::copy_n(row, outWidth, row + static_cast<size_t>(k) * outWidth);
  }
}

void DesktopScaler::ScaleSmooth(const DesktopFrame& frame, int32_t width, int32_t height) {
  Plan(across_, frame.width, width);
  Plan(down_, frame.height, height);
  // Down first: each destination row from the source rows it covers, as
  // three channel sums a pixel (at most 255 x 256).
  const size_t sourceWidth = static_cast<size_t>(frame.width);
  channels_.resize(static_cast<size_t>(frame.height) * sourceWidth * 3);
  // Every source pixel is expanded once up front, since a source row can count towards several
  // destination rows.
  for (size_t i = 0; i < sourceWidth * static_cast<size_t>(frame.height); ++i) {
    const uint32_t p = Expand(frame.pixels[i], frame.rgb555);
    channels_[i * 3] = static_cast<uint16_t>(p >> 16);
    channels_[i * 3 + 1] = static_cast<uint16_t>((p >> 8) & 0xFF);
    channels_[i * 3 + 2] = static_cast<uint16_t>(p & 0xFF);
  }
  line_.resize(sourceWidth * 3);
  constexpr uint32_t kHalf = kWeightOne * kWeightOne / 2;
  for (int32_t y = 0; y < height; ++y) {
    uint32_t* __restrict acc = line_.data();
    // The sums build up in the line, so it has to start at zero for each destination row.
    std::fill(line_.begin(), line_.end(), 0u);
    const int32_t* w = down_.weights.data() + static_cast<size_t>(y) * down_.stride;
    const int32_t first = down_.first[static_cast<size_t>(y)];
    for (int32_t k = 0; k < down_.count[static_cast<size_t>(y)]; ++k) {
      const uint32_t weight = static_cast<uint32_t>(w[k]);
      const uint16_t* __restrict row = channels_.data() + static_cast<size_t>(first + k) * sourceWidth * 3;
      for (size_t i = 0; i < sourceWidth * 3; ++i) acc[i] += row[i] * weight;
    }
    // Then across, and back to 8 bits with rounding (at most 255 x 256 x 256).
    uint32_t* out = out_.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int32_t x = 0; x < width; ++x) {
      const int32_t* wx = across_.weights.data() + static_cast<size_t>(x) * across_.stride;
      const uint32_t* s = acc + static_cast<size_t>(across_.first[static_cast<size_t>(x)]) * 3;
      // Starting at one half makes the shift by 16 round to nearest: equal parts of 0 and 255 give
      // 127.5, which becomes 128.
      uint32_t r = kHalf, g = kHalf, b = kHalf;
      for (int32_t k = 0; k < across_.count[static_cast<size_t>(x)]; ++k) {
        const uint32_t weight = static_cast<uint32_t>(wx[k]);
        r += s[k * 3] * weight;
        g += s[k * 3 + 1] * weight;
        b += s[k * 3 + 2] * weight;
      }
      // Weights sum to 256 on both axes, so no channel exceeds 255 after the shift and none spills
      // into its neighbour.
      out[x] = 0xFF000000u | ((r >> 16) << 16) | ((g >> 16) << 8) | (b >> 16);
    }
  }
}

}  // namespace plat
