#include "w95_lib/blit/sprite_blitters.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "w95_lib/blit/code_runs.h"
#include "w95_lib/blit/sprite_rows.h"

namespace {

// The per-pixel rules. Each takes the destination pixel and a non-zero code.
struct PlainRule {
  static constexpr int32_t kRightMargin = 0;
  const uint16_t* colours;
  void operator()(uint16_t* d, uint8_t c) const { *d = colours[c]; }
};

// PlainRule on CPUs with AVX-512 BW and VL: the colour table held in
// registers and 32 codes looked up at a time.
struct PlainRuleAvx512 : PlainRule {
  // Draws the n non-zero codes at `run` to `d`.
  [[gnu::target(FEN_BLIT_AVX512)]] void Run(uint16_t* d, const uint8_t* run, size_t n) const {
    ColourRegisters table;
    table.Load(colours);
    for (size_t i = 0; i < n; i += 32) {
      const __mmask32 keep = FirstLanes32(n - i);
      _mm512_mask_storeu_epi16(d + i, keep, table.Lookup(LoadCodes32(run + i, keep)));
    }
  }
};

// Whether plain blits use PlainRuleAvx512: the CPU has it, unless a test
// turned it off to check the portable path.
bool CpuHasAvx512Bw() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl");
  return has;
}
bool& Avx512Allowed() {
  static bool allowed = CpuHasAvx512Bw();
  return allowed;
}

// The layout's shifts and masks are constants of the rule, so that a blended
// pixel costs its six table lookups and little else.
template <bool Is555>
struct BlendRule {
  static constexpr int32_t kRightMargin = 0;
  static constexpr unsigned kRedShift = Is555 ? 10 : 11;
  static constexpr unsigned kGreenMask = Is555 ? 0x03E0 : 0x07E0;
  const uint16_t* colours;
  const uint16_t* red;
  const uint16_t* green;
  const uint16_t* blue;
  void operator()(uint16_t* d, uint8_t c) const {
    const unsigned s = colours[c];
    const unsigned t = *d;
    // Levels are masked to the table rows, so a pixel with bits outside the
    // layout (bit 15 in 5-5-5) cannot index past them.
    const unsigned sr = (s >> kRedShift) & 31, tr = (t >> kRedShift) & 31;
    const unsigned sg = (s & kGreenMask) >> 5, tg = (t & kGreenMask) >> 5;
    const unsigned sb = s & 31, tb = t & 31;
    *d = static_cast<uint16_t>(red[tr * 32 + sr] | green[tg * 64 + sg] | blue[tb * 32 + sb]);
  }
};

struct HazeRule {
  static constexpr int32_t kRightMargin = 2;
  void operator()(uint16_t* d, uint8_t c) const {
    if (c != 1) *d = d[1];
  }
};

struct ShadowRule {
  static constexpr int32_t kRightMargin = 0;
  const uint16_t* colours;
  uint16_t shadowMask;
  void operator()(uint16_t* d, uint8_t c) const {
    *d = c == 1 ? static_cast<uint16_t>((*d & shadowMask) >> 1) : colours[c];
  }
};

// Decodes the rows of a validated sprite at (px, py) with one rule; a row
// that lies wholly inside the writable columns is drawn without per-pixel
// tests.
template <class Rule>
void DrawRows(const BlitSurface& target, const SpriteHeader& h, const uint8_t* data, int64_t px, int64_t py,
              const Rule& rule) {
  if (target.pixels == nullptr) return;
  if (py >= target.height || py + h.height < 0 || px >= target.width || px + h.width < 0) return;
  const int64_t limit = target.width > Rule::kRightMargin ? target.width - Rule::kRightMargin : 0;
  const bool inside = px >= 0 && px + h.width <= limit;
  const uint8_t* const dataEnd = data + h.dataSize;  // checked against the rows by SpriteRleValidate
  ForEachSpriteRow(target, h, data, py, [&](uint16_t* line, const uint8_t* codes, const uint8_t* end) {
    const uint8_t* p = codes;
    if (inside) {
      // Runs of pixel codes are found first, then drawn without a test for
      // each code.
      uint16_t* d = line + px;
      if (p < end && *p == 0) {  // a row that starts transparent
        d += p[1];
        p += 2;
      }
      while (p < end) {
        const uint8_t* const run = p;
        p = PixelRunEnd(p, end, dataEnd);
        const size_t n = static_cast<size_t>(p - run);
        if constexpr (std::is_same_v<Rule, PlainRuleAvx512>) {
          rule.Run(d, run, n);
        } else {
          size_t i = 0;
          for (; i + 4 <= n; i += 4) {
            rule(d + i, run[i]);
            rule(d + i + 1, run[i + 1]);
            rule(d + i + 2, run[i + 2]);
            rule(d + i + 3, run[i + 3]);
          }
          for (; i < n; ++i) rule(d + i, run[i]);
        }
        d += n;
        if (p < end) {  // a transparent run
          d += p[1];
          p += 2;
        }
      }
    } else {
      int64_t col = px;
      while (p < end) {
        const uint8_t c = *p++;
        if (c != 0) {
          if (static_cast<uint64_t>(col) < static_cast<uint64_t>(limit)) rule(line + col, c);
          ++col;
        } else {
          col += *p++;
        }
      }
    }
  });
}

template <class Rule>
void DrawPlaced(const BlitSurface& target, const SpriteView& sprite, int32_t x, int32_t y, const Rule& rule) {
  if (sprite.data == nullptr) return;
  DrawRows(target, sprite.header, sprite.data, int64_t{x} + sprite.header.rx, int64_t{y} + sprite.header.ry, rule);
}

// Routine 0 with the AVX-512 rule, flattened so that the lookups of each run
// are inlined into the row walk with the table kept in registers.
[[gnu::target(FEN_BLIT_AVX512), gnu::flatten, gnu::noinline]] void DrawPlainAvx512(
    const BlitSurface& target, const SpriteView& sprite, int32_t x, int32_t y) {
  DrawPlaced(target, sprite, x, y, PlainRuleAvx512{{sprite.colours}});
}

}  // namespace

bool BlitAvx512InUse() { return Avx512Allowed(); }

bool BlitAllowAvx512(bool allowed) {
  const bool was = Avx512Allowed();
  Avx512Allowed() = allowed && CpuHasAvx512Bw();
  return was;
}

BlitFormat BlitFormatForLayout(bool is555) {
  BlitFormat f;
  f.is555 = is555;
  if (is555) {
    f.redMask = 0x7C00;
    f.greenMask = 0x03E0;
    f.redShift = 10;
    f.shadowMask = 0x7BDE;
  }
  return f;
}

void BlitSprite(const BlitSurface& target, const BlitFormat& format, int32_t routine, const SpriteView& sprite,
                int32_t x, int32_t y) {
  if (routine == BLIT_HAZE) {
    DrawPlaced(target, sprite, x, y, HazeRule{});
    return;
  }
  if (sprite.colours == nullptr) return;
  if (routine == BLIT_PLAIN) {
    if (Avx512Allowed())
      DrawPlainAvx512(target, sprite, x, y);
    else
      DrawPlaced(target, sprite, x, y, PlainRule{sprite.colours});
  } else if (routine == BLIT_SHADOW) {
    DrawPlaced(target, sprite, x, y, ShadowRule{sprite.colours, format.shadowMask});
  } else if (routine >= 1 && routine <= BLEND_MODES) {
    const BlendModeTables& tables = format.blend[routine - 1];
    if (tables.red == nullptr || tables.green == nullptr || tables.blue == nullptr) return;
    if (format.is555)
      DrawPlaced(target, sprite, x, y, BlendRule<true>{sprite.colours, tables.red, tables.green, tables.blue});
    else
      DrawPlaced(target, sprite, x, y, BlendRule<false>{sprite.colours, tables.red, tables.green, tables.blue});
  }
}

void BlitSpriteRleMirrored(const BlitSurface& target, const SpriteView& sprite, int32_t x, int32_t y) {
  if (target.pixels == nullptr || sprite.data == nullptr || sprite.colours == nullptr) return;
  const SpriteHeader& h = sprite.header;
  const int64_t px = int64_t{x} + h.vx;
  const int64_t py = int64_t{y} + h.vy;
  if (py >= target.height || py + h.height < 0 || px >= target.width || px + h.width < 0) return;
  const uint16_t* colours = sprite.colours;
  ForEachSpriteRow(target, h, sprite.data, py, [&](uint16_t* line, const uint8_t* p, const uint8_t* end) {
    int64_t col = px + h.width;
    while (p < end) {
      const uint8_t c = *p++;
      if (c != 0) {
        if (static_cast<uint64_t>(col) < static_cast<uint64_t>(target.width)) line[col] = colours[c];
        --col;
      } else {
        col -= *p++;
      }
    }
  });
}

void BlitSpritePlain(const BlitSurface& target, const SpriteView& sprite, int32_t x, int32_t y) {
  if (target.pixels == nullptr || sprite.data == nullptr || sprite.colours == nullptr) return;
  const SpriteHeader& h = sprite.header;
  if (h.width <= 0 || h.height <= 0) return;
  const int64_t px = int64_t{x} + h.rx;
  const int64_t py = int64_t{y} + h.ry;
  // The visible part of the sprite, in sprite columns and rows.
  const int64_t c0 = px < 0 ? -px : 0;
  const int64_t c1 = std::min<int64_t>(h.width, int64_t{target.width} - px);
  const int64_t r0 = py < 0 ? -py : 0;
  const int64_t r1 = std::min<int64_t>(h.height, int64_t{target.height} - py);
  if (c0 >= c1 || r0 >= r1) return;
  for (int64_t r = r0; r < r1; ++r) {
    const uint8_t* src = sprite.data + r * h.width;
    uint16_t* line = target.pixels + (py + r) * target.pitch + px;
    for (int64_t i = c0; i < c1; ++i) {
      const uint8_t b = src[i];
      if (b != 0) line[i] = sprite.colours[b];
    }
  }
}
