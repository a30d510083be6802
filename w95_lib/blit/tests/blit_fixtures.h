// Small surfaces, sprites and blend tables shared by the blitter tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/golden.h"
#include "w95_lib/blit/blit_surface.h"
#include "w95_lib/sprite_format/sprite_rle.h"

namespace blit_test {

// A width x height buffer of 16-bit pixels filled with a pattern.
struct Canvas {
  int width;
  int height;
  std::vector<uint16_t> pixels;

  Canvas(int w, int h, uint16_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  static Canvas Pattern(int w, int h) {
    Canvas c(w, h);
    for (size_t i = 0; i < c.pixels.size(); ++i) c.pixels[i] = static_cast<uint16_t>(0x1111 * (i % 7 + 1) ^ (i * 0x0841));
    return c;
  }
  BlitSurface Surface() { return {pixels.data(), width, width, height}; }
  uint16_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A run-length sprite built from its picture of colour indexes.
struct TestSprite {
  SpriteHeader header{};
  std::vector<uint8_t> picture;
  std::string rle;

  TestSprite(int w, int h, std::vector<uint8_t> indexes, int rx = 0, int ry = 0, int vx = 0, int vy = 0)
      : picture(std::move(indexes)) {
    header.width = w;
    header.height = h;
    header.rx = rx;
    header.ry = ry;
    header.vx = vx;
    header.vy = vy;
    rle = *SpriteRleEncode(w, h, picture);
    header.dataSize = static_cast<int32_t>(rle.size());
  }
  SpriteView Rle(const uint16_t* colours) const {
    return {header, reinterpret_cast<const uint8_t*>(rle.data()), colours};
  }
  SpriteView Raw(const uint16_t* colours) const { return {header, picture.data(), colours}; }
};

// Colours whose channels differ from entry to entry; entry c of either layout.
inline std::vector<uint16_t> TestColours(bool is555) {
  std::vector<uint16_t> colours(256);
  for (int c = 0; c < 256; ++c) {
    const unsigned r = (c * 5 + 3) & 31, g = (c * 11 + 7) & (is555 ? 31 : 63), b = (c * 3 + 1) & 31;
    colours[c] = static_cast<uint16_t>(is555 ? (r << 10 | g << 5 | b) : (r << 11 | g << 5 | b));
  }
  return colours;
}

inline testsupport::PixelLayout LayoutOf(bool is555) {
  return is555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565;
}

// The blend value of a mode for levels d (destination) and s (source) with L levels.
inline int BlendLevel(int mode, int d, int s, int L) {
  auto dodge = [L](int v, int s2) { return std::min(v * L / (L - s2), L - 1); };
  switch (mode) {
    case 1: return dodge(d, s);
    case 2:
    case 3: return std::max(d, s);
    case 4: return std::max(s, dodge(d, s));
    case 5: return dodge(std::max(d, s), s);
    case 6: return d * (L - s) / L;
    case 7: return d > s ? d - s : s - d;
  }
  return 0;
}

// The per-pixel blend of source colour s over destination d, computed from
// the formulas directly rather than through tables.
inline uint16_t ReferenceBlend(int mode, uint16_t s, uint16_t d, bool is555) {
  const int rs = is555 ? 10 : 11, gl = is555 ? 32 : 64;
  const unsigned gm = is555 ? 0x03E0 : 0x07E0;
  const int r = BlendLevel(mode, (d >> rs) & 31, (s >> rs) & 31, 32);
  const int g = BlendLevel(mode, (d & gm) >> 5, (s & gm) >> 5, gl);
  const int b = BlendLevel(mode, d & 31, s & 31, 32);
  return static_cast<uint16_t>(r << rs | g << 5 | b);
}

}  // namespace blit_test

namespace blit_test {

// Blend tables made straight from the formulas, laid out as BlendModeTables expects.
struct FormulaBlendTables {
  std::vector<uint16_t> red, green, blue;  // 7 modes each
  explicit FormulaBlendTables(bool is555) : red(7 * 1024), green(7 * 4096), blue(7 * 1024) {
    const int rs = is555 ? 10 : 11, gl = is555 ? 32 : 64;
    for (int m = 1; m <= 7; ++m) {
      for (int d = 0; d < 32; ++d)
        for (int s = 0; s < 32; ++s) {
          red[(m - 1) * 1024 + d * 32 + s] = static_cast<uint16_t>(BlendLevel(m, d, s, 32) << rs);
          blue[(m - 1) * 1024 + d * 32 + s] = static_cast<uint16_t>(BlendLevel(m, d, s, 32));
        }
      for (int d = 0; d < gl; ++d)
        for (int s = 0; s < gl; ++s) green[(m - 1) * 4096 + d * 64 + s] = static_cast<uint16_t>(BlendLevel(m, d, s, gl) << 5);
    }
  }
  BlitFormat Format(bool is555) const {
    BlitFormat f = BlitFormatForLayout(is555);
    for (int m = 0; m < 7; ++m) f.blend[m] = {&red[m * 1024], &green[m * 4096], &blue[m * 1024]};
    return f;
  }
};

}  // namespace blit_test
