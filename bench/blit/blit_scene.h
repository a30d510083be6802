// What the blit benchmarks draw and draw on: an opaque filled disc in its
// transparent square, run-length encoded, and a 256 x 256 5-6-5 surface with
// a colour table and the blend tables of every mode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "w95_lib/blit/blit_table.h"
#include "w95_lib/blit/sprite_blitters.h"
#include "w95_lib/display/blend_tables.h"
#include "w95_lib/sprite_format/sprite_rle.h"

namespace blit_bench {

inline constexpr int kSurface = 256;
inline constexpr int kAt = 40;  // where the sprites are drawn: wholly inside
inline constexpr int kBatch = 256;

struct Disc {
  int side;
  std::vector<uint8_t> picture;  // side x side colour indexes, 0 outside the disc
  std::string rle;
  SpriteHeader header{};

  // Colour indexes run from 2 through 1 + `colours`.
  Disc(int s, int colours) : side(s), picture(static_cast<size_t>(s) * s, 0) {
    const double r = s / 2.0;
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) {
        const double dx = x + 0.5 - r, dy = y + 0.5 - r;
        if (dx * dx + dy * dy <= r * r)
          picture[static_cast<size_t>(y) * s + x] = static_cast<uint8_t>(2 + (x * 7 + y * 3) % colours);
      }
    rle = *SpriteRleEncode(s, s, picture);
    header.width = s;
    header.height = s;
    header.dataSize = static_cast<int32_t>(rle.size());
  }
};

struct Scene {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kSurface * kSurface);
  std::vector<uint16_t> colours = std::vector<uint16_t>(256);
  std::unique_ptr<BlendTables> tables = std::make_unique<BlendTables>();
  BlitFormat format = BlitFormatForLayout(false);

  Scene() {
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
    for (int c = 0; c < 256; ++c) colours[c] = static_cast<uint16_t>(c * 0x0821 + 0x1234);
    BlendTablesBuild(*tables, false, 11, 5);
    BlitFormatUseBlendTables(format, *tables);
  }
  BlitSurface Surface() { return {pixels.data(), kSurface, kSurface, kSurface}; }
};

}  // namespace blit_bench
