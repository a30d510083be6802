#include "platform/win/desktop_scaler.h"

#include <algorithm>

namespace plat {
namespace {

// The 16-bit pixel as 8-bit channels, the top bits repeated in the low ones.
uint32_t Expand(uint16_t p, bool rgb555) {
  uint32_t r, g;
  if (rgb555) {
    r = (p >> 10) & 31;
    g = (p >> 5) & 31;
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

void DesktopScaler::Plan(Taps& taps, int32_t sourceSize, int32_t destSize) {
  if (taps.sourceSize == sourceSize && taps.destSize == destSize) return;
  taps.sourceSize = sourceSize;
  taps.destSize = destSize;
  // Source pixel i spans [i * destSize, (i + 1) * destSize); destination
  // pixel x spans [x * sourceSize, (x + 1) * sourceSize). Their overlaps sum
  // to sourceSize for every destination pixel.
  taps.stride = sourceSize / destSize + 2;
  taps.first.assign(static_cast<size_t>(destSize), 0);
  taps.count.assign(static_cast<size_t>(destSize), 0);
  taps.weights.assign(static_cast<size_t>(destSize) * static_cast<size_t>(taps.stride), 0);
  for (int32_t x = 0; x < destSize; ++x) {
    const int64_t begin = static_cast<int64_t>(x) * sourceSize;
    const int64_t end = begin + sourceSize;
    const int32_t first = static_cast<int32_t>(begin / destSize);
    int32_t n = 0;
    for (int32_t i = first; i < sourceSize && static_cast<int64_t>(i) * destSize < end; ++i) {
      const int64_t lo = std::max<int64_t>(begin, static_cast<int64_t>(i) * destSize);
      const int64_t hi = std::min<int64_t>(end, static_cast<int64_t>(i + 1) * destSize);
      taps.weights[static_cast<size_t>(x) * taps.stride + n++] = static_cast<int32_t>(hi - lo);
    }
    taps.first[static_cast<size_t>(x)] = first;
    taps.count[static_cast<size_t>(x)] = n;
  }
}

const std::vector<uint32_t>& DesktopScaler::Scale(const DesktopFrame& frame, const Letterbox& box) {
  const int32_t width = box.target.width();
  const int32_t height = box.target.height();
  out_.assign(static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)), 0xFF000000u);
  if (frame.width <= 0 || frame.height <= 0 || width <= 0 || height <= 0) return out_;
  rgb_.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
  for (size_t i = 0; i < rgb_.size(); ++i) rgb_[i] = Expand(frame.pixels[i], frame.rgb555);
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
    uint32_t* row = out_.data() + static_cast<size_t>(y) * factor * outWidth;
    const uint32_t* source = rgb_.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
    for (int32_t x = 0; x < frame.width; ++x) std::fill_n(row + static_cast<size_t>(x) * factor, factor, source[x] | 0xFF000000u);
    for (int32_t k = 1; k < factor; ++k) std::copy_n(row, outWidth, row + static_cast<size_t>(k) * outWidth);
  }
}

void DesktopScaler::ScaleSmooth(const DesktopFrame& frame, int32_t width, int32_t height) {
  Plan(across_, frame.width, width);
  Plan(down_, frame.height, height);
  // Across each source row: per destination column the three channel sums,
  // each at most 255 x the source width.
  rows_.resize(static_cast<size_t>(frame.height) * static_cast<size_t>(width) * 3);
  for (int32_t y = 0; y < frame.height; ++y) {
    const uint32_t* source = rgb_.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
    uint32_t* sums = rows_.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
    for (int32_t x = 0; x < width; ++x) {
      const int32_t* w = across_.weights.data() + static_cast<size_t>(x) * across_.stride;
      const uint32_t* s = source + across_.first[static_cast<size_t>(x)];
      uint32_t r = 0, g = 0, b = 0;
      for (int32_t k = 0; k < across_.count[static_cast<size_t>(x)]; ++k) {
        const uint32_t weight = static_cast<uint32_t>(w[k]);
        r += ((s[k] >> 16) & 0xFF) * weight;
        g += ((s[k] >> 8) & 0xFF) * weight;
        b += (s[k] & 0xFF) * weight;
      }
      sums[x * 3] = r;
      sums[x * 3 + 1] = g;
      sums[x * 3 + 2] = b;
    }
  }
  // Down each column, then the average with rounding: the weights of one
  // destination pixel sum to source width x source height.
  const uint64_t total = static_cast<uint64_t>(frame.width) * static_cast<uint64_t>(frame.height);
  std::vector<uint64_t> line(static_cast<size_t>(width) * 3);
  for (int32_t y = 0; y < height; ++y) {
    std::fill(line.begin(), line.end(), 0);
    const int32_t* w = down_.weights.data() + static_cast<size_t>(y) * down_.stride;
    const int32_t first = down_.first[static_cast<size_t>(y)];
    for (int32_t k = 0; k < down_.count[static_cast<size_t>(y)]; ++k) {
      const uint64_t weight = static_cast<uint64_t>(w[k]);
      const uint32_t* sums = rows_.data() + static_cast<size_t>(first + k) * static_cast<size_t>(width) * 3;
      for (size_t i = 0; i < line.size(); ++i) line[i] += sums[i] * weight;
    }
    uint32_t* out = out_.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t r = static_cast<uint32_t>((line[x * 3] + total / 2) / total);
      const uint32_t g = static_cast<uint32_t>((line[x * 3 + 1] + total / 2) / total);
      const uint32_t b = static_cast<uint32_t>((line[x * 3 + 2] + total / 2) / total);
      out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
}

}  // namespace plat
