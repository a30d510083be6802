#include "game/render/game_blit_avx512.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>

#include "game/render/game_blit_rows.h"
#include "w95_lib/blit/code_runs.h"
#include "w95_lib/display/blend_mode4.h"

namespace {

// What code 1 does: halves the destination (a shadow), nothing, or it is a
// colour like any other code.
enum class OneCode : uint8_t { kShadow, kNothing, kColour };
// What the looked-up colour does with the destination pixel: replaces it,
// is added to the destination's remaining share (alpha blend), or is mixed
// with it by library blit mode 4.
enum class WideMix : uint8_t { kNone, kBlend, kMode4 };

// What code 1 and the colours do, as a member's draw sets them.
enum class ColourChange : uint8_t { kNone, kOr, kGrey, kBrighten, kShare };

// A member's parameters for one draw.
struct WideParams {
  const uint16_t* colours;
  const BlitFormat* format;
  const GameBlitParams* params;
  uint16_t value = 0;  // the mask ORed in, or the alpha
  int64_t limit = 0;   // colour pixels only in sprite columns below it
};

// The registers of one draw: the colours (changed by the member's colour
// rule where that depends on the colour alone) and the constants.
struct WideRule {
  ColourRegisters table;
  __m512i shadowMask;
  __m512i shift;             // added to every code (the shifted member)
  __m512i rest;              // 31 - alpha (blend)
  __m512i red, green, blue;  // the channel masks (blend)
  int64_t limit;
};

#define WIDE [[gnu::target(FEN_BLIT_AVX512)]] inline

WIDE __m512i Splat32(uint16_t v) { return _mm512_set1_epi16(static_cast<short>(v)); }

// A share k / 32 of each channel, truncated (the portable drawers' Share):
// each channel's product fits its 16-bit lane.
WIDE __m512i Share32(__m512i v, __m512i k, __m512i red, __m512i green, __m512i blue) {
  const __m512i r = _mm512_and_si512(_mm512_mullo_epi16(_mm512_srli_epi16(_mm512_and_si512(v, red), 5), k), red);
  const __m512i g = _mm512_and_si512(_mm512_srli_epi16(_mm512_mullo_epi16(_mm512_and_si512(v, green), k), 5), green);
  const __m512i b = _mm512_and_si512(_mm512_srli_epi16(_mm512_mullo_epi16(_mm512_and_si512(v, blue), k), 5), blue);
  return _mm512_or_si512(_mm512_or_si512(r, g), b);
}

// Draws n pixel codes from sprite column `column`, the first at d and each
// next one a column further right (Mirrored: further left), 32 at a time.
template <bool Mirrored, OneCode kOne, bool kLimit, bool kShift, WideMix kMix, bool Is555>
WIDE void WideRun(uint16_t* d, const uint8_t* codes, size_t n, int64_t column, const WideRule& r) {
  static constexpr uint16_t kReverse[32] = {31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                            15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0};
  const __m512i reverse = _mm512_loadu_si512(kReverse);
  for (size_t i = 0; i < n; i += 32) {
    const size_t m = std::min<size_t>(32, n - i);
    // The group's codes in its first m lanes; mirrored, reversed within
    // them (code k in lane m - 1 - k), so that lane 0 lands on the group's
    // leftmost pixel, d - i - (m - 1): the codes are read into the last m
    // lanes and all 32 lanes reversed. The group is then stored from its
    // left end with its first m lanes, as an unmirrored one is: a store
    // reaching left of the pixels it writes, through lanes kept back, was
    // measured slower. The members that read the destination first keep
    // that store (the codes in the last m lanes, code k in lane 31 - k, lane
    // 31 on d - i): for them it measured faster.
    __mmask32 keep = FirstLanes32(m);
    __m512i idx;
    uint16_t* at = d + i;
    if constexpr (Mirrored && kMix == WideMix::kNone) {
      idx = _mm512_permutexvar_epi16(reverse, LoadCodes32(codes + i + m - 32, ~__mmask32{0} << (32 - m)));
      at = d - i - (m - 1);
    } else if constexpr (Mirrored) {
      idx = _mm512_permutexvar_epi16(reverse, LoadCodes32(codes + i, keep));
      keep = ~__mmask32{0} << (32 - m);
      at = d - i - 31;
    } else {
      idx = LoadCodes32(codes + i, keep);
    }
    __mmask32 store = keep, ones = 0;
    if constexpr (kOne != OneCode::kColour) ones = _mm512_mask_cmpeq_epi16_mask(keep, idx, Splat32(1));
    if constexpr (kShift) idx = _mm512_and_si512(_mm512_add_epi16(idx, r.shift), Splat32(255));
    __m512i pixels = r.table.Lookup(idx);
    if constexpr (kMix == WideMix::kBlend) {
      pixels = _mm512_add_epi16(pixels, Share32(_mm512_maskz_loadu_epi16(keep, at), r.rest, r.red, r.green, r.blue));
    } else if constexpr (kMix == WideMix::kMode4) {
      pixels = BlendMode4Pixels32<Is555>(pixels, _mm512_maskz_loadu_epi16(keep, at));
    }
    if constexpr (kLimit) {
      // Codes 0 .. below - 1 of the group are drawn.
      const auto below = static_cast<size_t>(std::clamp<int64_t>(r.limit - column - static_cast<int64_t>(i), 0, m));
      __mmask32 drawn = FirstLanes32(below);
      static_assert(kMix == WideMix::kNone, "the limit's lanes follow the first layout");
      if constexpr (Mirrored) drawn = keep & ~FirstLanes32(m - below);  // lanes m - below .. m - 1
      store = (keep & drawn) | ones;
    }
    if constexpr (kOne == OneCode::kShadow) {
      if (ones != 0) {
        const __m512i under = _mm512_maskz_loadu_epi16(ones, at);
        pixels = _mm512_mask_mov_epi16(pixels, ones, _mm512_srli_epi16(_mm512_and_si512(under, r.shadowMask), 1));
      }
    } else if constexpr (kOne == OneCode::kNothing) {
      store &= ~ones;
    }
    _mm512_mask_storeu_epi16(at, store, pixels);
  }
}

// Halves the n destination pixels of a run of code 1 (a shadow), 32 at a
// time, from d rightwards (Mirrored: leftwards).
template <bool Mirrored>
WIDE void WideShadow(uint16_t* d, size_t n, const WideRule& r) {
  for (size_t i = 0; i < n; i += 32) {
    const size_t m = std::min<size_t>(32, n - i);
    const __mmask32 keep = FirstLanes32(m);
    uint16_t* const at = Mirrored ? d - i - (m - 1) : d + i;
    const __m512i under = _mm512_maskz_loadu_epi16(keep, at);
    _mm512_mask_storeu_epi16(at, keep, _mm512_srli_epi16(_mm512_and_si512(under, r.shadowMask), 1));
  }
}

// Grey: g = (R + G + B) / 4 with green taken to its top five bits, spread
// into every channel (green 2 g in 5-6-5).
WIDE __m512i Grey32(__m512i s, bool is555) {
  const __m512i five = Splat32(31);
  const __m512i red = _mm512_and_si512(_mm512_srli_epi16(s, is555 ? 10 : 11), five);
  const __m512i green = _mm512_and_si512(_mm512_srli_epi16(s, is555 ? 5 : 6), five);
  const __m512i sum = _mm512_add_epi16(_mm512_add_epi16(red, green), _mm512_and_si512(s, five));
  return _mm512_mullo_epi16(_mm512_srli_epi16(sum, 2), Splat32(is555 ? 0x0421 : 0x0841));
}

// Each channel plus its amount, at most the channel's maximum: an amount
// above 16 bits saturates the sum just as it passes the maximum.
WIDE __m512i Brighten32(__m512i s, uint16_t mask, uint32_t amount) {
  const __m512i m = Splat32(mask);
  const __m512i sum = _mm512_adds_epu16(_mm512_and_si512(s, m), Splat32(static_cast<uint16_t>(std::min<uint32_t>(amount, 0xFFFF))));
  return _mm512_and_si512(_mm512_min_epu16(sum, m), m);
}

// One member's whole draw, flattened so that each run's work is inlined into
// the row walk with the colours and constants kept in registers.
template <bool Mirrored, OneCode kOne, bool kLimit, bool kShift, WideMix kMix, bool Is555, ColourChange kChange>
[[gnu::target(FEN_BLIT_AVX512), gnu::flatten, gnu::noinline]] void WideDraw(const BlitSurface& target,
                                                                           const SpriteView& sprite, int32_t x,
                                                                           int32_t y, const WideParams& w) {
  const BlitFormat& f = *w.format;
  const GameBlitParams& p = *w.params;
  WideRule r;
  r.table.Load(w.colours);
  r.shadowMask = Splat32(f.shadowMask);
  r.shift = Splat32(p.shift);
  r.rest = Splat32(static_cast<uint16_t>(31 - w.value));
  r.red = Splat32(f.redMask), r.green = Splat32(f.greenMask), r.blue = Splat32(f.blueMask);
  r.limit = w.limit;
  for (__m512i& t : r.table.t) {
    if constexpr (kChange == ColourChange::kOr) t = _mm512_or_si512(t, Splat32(w.value));
    if constexpr (kChange == ColourChange::kGrey) t = Grey32(t, f.is555);
    if constexpr (kChange == ColourChange::kBrighten)
      t = _mm512_or_si512(_mm512_or_si512(Brighten32(t, f.redMask, p.brightenRed), Brighten32(t, f.greenMask, p.brightenGreen)),
                          Brighten32(t, f.blueMask, p.brightenBlue));
    if constexpr (kChange == ColourChange::kShare) t = Share32(t, Splat32(w.value), r.red, r.green, r.blue);
  }
  if constexpr (kOne == OneCode::kColour) {
    GameBlitRows<Mirrored>(target, sprite, x, y, [&](uint16_t* d, const uint8_t* codes, size_t n, int64_t column) {
      WideRun<Mirrored, kOne, kLimit, kShift, kMix, Is555>(d, codes, n, column, r);
    });
  } else {
    // Runs of code 1 come apart from the colour runs, which then hold none.
    GameBlitRows<Mirrored, true>(target, sprite, x, y,
                                 [&](uint16_t* d, const uint8_t* codes, size_t n, int64_t column, bool ones) {
                                   if (!ones)
                                     WideRun<Mirrored, OneCode::kColour, kLimit, kShift, kMix, Is555>(d, codes, n,
                                                                                                      column, r);
                                   else if constexpr (kOne == OneCode::kShadow)
                                     WideShadow<Mirrored>(d, n, r);
                                 });
  }
}

template <OneCode kOne, bool kLimit, bool kShift, WideMix kMix, bool Is555 = false,
          ColourChange kChange = ColourChange::kNone>
void DrawWide(bool mirrored, const BlitSurface& target, const SpriteView& sprite, int32_t x, int32_t y,
              const WideParams& w) {
  if (mirrored) WideDraw<true, kOne, kLimit, kShift, kMix, Is555, kChange>(target, sprite, x, y, w);
  else WideDraw<false, kOne, kLimit, kShift, kMix, Is555, kChange>(target, sprite, x, y, w);
}

}  // namespace

bool GameBlitDrawAvx512(const BlitSurface& target, const BlitFormat& format, const GameBlitParams& params,
                        GameBlitMember member, bool mirrored, const SpriteView& sprite, int32_t x, int32_t y) {
  if (target.pixels == nullptr || sprite.data == nullptr || sprite.colours == nullptr) return true;
  WideParams w{sprite.colours, &format, &params};
  constexpr OneCode kShadow = OneCode::kShadow;
  constexpr WideMix kNone = WideMix::kNone;
  switch (member) {
    case GameBlitMember::kTeam: DrawWide<kShadow, false, false, kNone>(mirrored, target, sprite, x, y, w); return true;
    case GameBlitMember::kBlend:
      w.value = static_cast<uint16_t>(std::clamp(params.alpha, 0, 31));
      DrawWide<OneCode::kNothing, false, false, WideMix::kBlend, false, ColourChange::kShare>(mirrored, target, sprite,
                                                                                              x, y, w);
      return true;
    case GameBlitMember::kColumnLimit:
      // A limit at or past the sprite's width keeps back no colour pixel.
      w.limit = params.columnLimit;
      if (params.columnLimit >= sprite.header.width) DrawWide<kShadow, false, false, kNone>(mirrored, target, sprite, x, y, w);
      else DrawWide<kShadow, true, false, kNone>(mirrored, target, sprite, x, y, w);
      return true;
    case GameBlitMember::kShifted:
      DrawWide<OneCode::kColour, false, true, kNone>(mirrored, target, sprite, x, y, w);
      return true;
    case GameBlitMember::kOrBlue: w.value = format.blueMask; break;
    case GameBlitMember::kTintRed: w.value = params.redTint; break;
    case GameBlitMember::kTintGreen: w.value = params.greenTint; break;
    case GameBlitMember::kTintBlue: w.value = params.blueTint; break;
    case GameBlitMember::kTeamTintBlue: w.value = params.teamBlueTint; break;
    case GameBlitMember::kGrey:
      DrawWide<kShadow, false, false, kNone, false, ColourChange::kGrey>(mirrored, target, sprite, x, y, w);
      return true;
    case GameBlitMember::kBrighten:
      DrawWide<kShadow, false, false, kNone, false, ColourChange::kBrighten>(mirrored, target, sprite, x, y, w);
      return true;
    case GameBlitMember::kBlendTable: {
      const BlendModeTables& t = format.blend[3];  // library blit mode 4
      if (t.red == nullptr || t.green == nullptr || t.blue == nullptr) return true;
      if (!t.formula) return false;
      if (format.is555) DrawWide<OneCode::kColour, false, false, WideMix::kMode4, true>(mirrored, target, sprite, x, y, w);
      else DrawWide<OneCode::kColour, false, false, WideMix::kMode4, false>(mirrored, target, sprite, x, y, w);
      return true;
    }
  }
  // The tints: the colours ORed with a mask.
  DrawWide<kShadow, false, false, kNone, false, ColourChange::kOr>(mirrored, target, sprite, x, y, w);
  return true;
}
