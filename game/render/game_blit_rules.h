// The portable drawing of the game's sprite members: the per-pixel rules and
// the walk that draws a run of codes eight at a time. Read by two sources,
// each compiled for its own instruction set: game_blitters.cpp for SSE2 (any
// x86-64 processor) and game_blit_avx2.cpp with AVX2, whose blend-table
// member works mode 4 out for eight pixels at once instead of reading the
// tables. (Gathering the colours with AVX2 was slower than inserting them.)
// Everything here lies in a namespace named for the set it is compiled
// for, so the two builds of it never stand for one another at link time.
#pragma once

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "game/render/game_blit_rows.h"
#include "game/render/game_blitters.h"
#include "w95_lib/blit/blit_surface.h"
#include "w95_lib/display/blend_mode4.h"

#ifdef __AVX2__
#define GAME_BLIT_ISA avx2
#else
#define GAME_BLIT_ISA sse2
#endif

namespace game_blit::GAME_BLIT_ISA {

static_assert(std::endian::native == std::endian::little, "codes are read eight at a time, lowest byte first");

// The standard library's function templates that the compiler may keep out
// of line would be shared at link time with other sources' copies, built
// for another instruction set; these are this namespace's own.
template <class T>
inline T Clamp(T v, T low, T high) {
  return v < low ? low : high < v ? high : v;
}
template <class T>
inline T Min(T a, T b) {
  return b < a ? b : a;
}

// ---- eight pixels at a time --------------------------------------------------

// Eight 16-bit pixels in one register (the compiler's vector extension).
using Pixels8 = uint16_t __attribute__((vector_size(16)));
using Lanes8 = int16_t __attribute__((vector_size(16)));

inline Pixels8 Splat(uint16_t v) { return Pixels8{v, v, v, v, v, v, v, v}; }
inline Pixels8 Load8(const uint16_t* d) {
  Pixels8 v;
  std::memcpy(&v, d, sizeof v);
  return v;
}
inline void Store8(uint16_t* d, Pixels8 v) { std::memcpy(d, &v, sizeof v); }
// Lanes of `a` where `keep` is all ones, of `b` elsewhere.
inline Pixels8 Select(Pixels8 keep, Pixels8 a, Pixels8 b) { return (a & keep) | (b & ~keep); }

// Eight codes in a row draw the pixels d, d + Step, ..., d + 7 x Step: from d
// rightwards, or for a mirrored row from d leftwards. In memory they start
// at Lowest(d); lane j holds code j, mirrored code 7 - j.
template <int Step>
inline uint16_t* Lowest(uint16_t* d) {
  return Step > 0 ? d : d - 7;
}
// All ones in the lanes of codes 0 .. n - 1.
template <int Step>
inline Pixels8 FirstCodes(int64_t n) {
  const Lanes8 code = Step > 0 ? Lanes8{0, 1, 2, 3, 4, 5, 6, 7} : Lanes8{7, 6, 5, 4, 3, 2, 1, 0};
  const int16_t k = static_cast<int16_t>(Clamp<int64_t>(n, 0, 8));
  return reinterpret_cast<Pixels8>(code < Lanes8{k, k, k, k, k, k, k, k});
}
// Entries of a colour table for eight codes, in lane order.
template <int Step>
inline Pixels8 Lookup8(const uint16_t* t, const uint8_t* p) {
  if constexpr (Step > 0) return Pixels8{t[p[0]], t[p[1]], t[p[2]], t[p[3]], t[p[4]], t[p[5]], t[p[6]], t[p[7]]};
  else return Pixels8{t[p[7]], t[p[6]], t[p[5]], t[p[4]], t[p[3]], t[p[2]], t[p[1]], t[p[0]]};
}

// ---- the per-pixel rules --------------------------------------------------------

// A rule says what a colour code (Colour) and, unless kOneIsColour, code 1
// (One) do to the destination pixel at sprite column `column`; Colours8
// gives the eight pixels that eight colour codes make of the destination's
// pixels at `at` (Lowest), in lane order. kLastGroup: a run's last codes
// short of a group go as a group overlapping the one before (DrawRun), for
// the rules whose single pixels cost more than a group.

inline uint16_t Halved(uint16_t d, uint16_t shadowMask) { return static_cast<uint16_t>((d & shadowMask) >> 1); }

// Colour table entries ORed with a mask (0 for the plain members); code 1 a
// shadow, or for the shifted member a colour like the others.
template <bool OneIsColour>
struct TableRule {
  static constexpr bool kOneIsColour = OneIsColour;
  static constexpr bool kLastGroup = false;
  const uint16_t* colours;
  uint16_t shadowMask;
  uint16_t mask;
  Pixels8 mask8 = Splat(mask);
  void Colour(uint16_t* d, uint8_t c, int64_t) const { *d = static_cast<uint16_t>(colours[c] | mask); }
  void One(uint16_t* d, int64_t) const { *d = Halved(*d, shadowMask); }
  template <int Step>
  Pixels8 Colours8(const uint16_t*, const uint8_t* p, int64_t) const {
    return Lookup8<Step>(colours, p) | mask8;
  }
};

struct ColumnLimitRule {
  static constexpr bool kOneIsColour = false;
  static constexpr bool kLastGroup = false;
  const uint16_t* colours;
  uint16_t shadowMask;
  int64_t limit;
  void Colour(uint16_t* d, uint8_t c, int64_t column) const {
    if (column < limit) *d = colours[c];
  }
  void One(uint16_t* d, int64_t) const { *d = Halved(*d, shadowMask); }
  template <int Step>
  Pixels8 Colours8(const uint16_t* at, const uint8_t* p, int64_t column) const {
    const Pixels8 drawn = Lookup8<Step>(colours, p);
    if (column + 8 <= limit) return drawn;
    return Select(FirstCodes<Step>(limit - column), drawn, Load8(at));
  }
};

// A share k / 32 of each channel, truncated: red and blue, and green, each
// masked to its own bits. Taken per channel, the products fit 16 bits, so
// eight pixels go through it in one register as well as one in 32 bits.
struct ChannelMasks {
  uint16_t red, green, blue;
};
template <class T>
inline T Share(T v, T k, T red, T green, T blue) {
  return ((((v & red) >> 5) * k) & red) | ((((v & green) * k) >> 5) & green) | ((((v & blue) * k) >> 5) & blue);
}

// Source x alpha / 32 + destination x (31 - alpha) / 32 per channel; the
// channel sums stay below their maximum, so adding the shares carries
// nothing across channels. Code 1 draws nothing.
struct BlendRule {
  static constexpr bool kOneIsColour = false;
  static constexpr bool kLastGroup = true;
  const uint16_t* colours;
  ChannelMasks m;
  uint16_t alpha;
  uint16_t rest = static_cast<uint16_t>(31 - alpha);
  Pixels8 red8 = Splat(m.red), green8 = Splat(m.green), blue8 = Splat(m.blue);
  Pixels8 alpha8 = Splat(alpha), rest8 = Splat(rest);
  void Colour(uint16_t* d, uint8_t c, int64_t) const {
    *d = static_cast<uint16_t>(Share<uint32_t>(colours[c], alpha, m.red, m.green, m.blue) +
                               Share<uint32_t>(*d, rest, m.red, m.green, m.blue));
  }
  void One(uint16_t*, int64_t) const {}
  template <int Step>
  Pixels8 Colours8(const uint16_t* at, const uint8_t* p, int64_t) const {
    return Share(Lookup8<Step>(colours, p), alpha8, red8, green8, blue8) +
           Share(Load8(at), rest8, red8, green8, blue8);
  }
};

// Grey and brightened colours depend on the colour index alone: each call
// makes the 256 colours once and draws them like the plain member.
using ColourMap = uint16_t[256];

// Grey: g = (R + G + B) / 4 with green taken to 5 bits; red, green and blue
// all g (green 2 g in 5-6-5).
inline void MakeGrey(const uint16_t* colours, bool is555, ColourMap& out) {
  const unsigned redShift = is555 ? 10 : 11, greenShift = is555 ? 5 : 6;  // green's top five bits
  const unsigned spread = is555 ? 0x0421 : 0x0841;                         // g into every channel
  for (int c = 0; c < 256; ++c) {
    const unsigned s = colours[c];
    out[c] = static_cast<uint16_t>(((s >> redShift & 31) + (s >> greenShift & 31) + (s & 31)) / 4 * spread);
  }
}

// Each channel plus its amount, at most the channel's maximum; the amounts
// may reach 32 bits, so the sums are taken in 64 (an amount near 2^32 must
// saturate the channel, not wrap it dark).
inline void MakeBrightened(const uint16_t* colours, const ChannelMasks& m, const GameBlitParams& p, ColourMap& out) {
  for (int c = 0; c < 256; ++c) {
    const uint64_t s = colours[c];
    const uint64_t r = Min<uint64_t>((s & m.red) + p.brightenRed, m.red) & m.red;
    const uint64_t g = Min<uint64_t>((s & m.green) + p.brightenGreen, m.green) & m.green;
    const uint64_t b = Min<uint64_t>((s & m.blue) + p.brightenBlue, m.blue) & m.blue;
    out[c] = static_cast<uint16_t>(r | g | b);
  }
}

// The blend tables of library blit mode 4, indexed [destination level]
// [source level] per channel; code 1 is a colour too.
template <bool Is555>
struct BlendTableRule {
  static constexpr bool kOneIsColour = true;
  static constexpr bool kLastGroup = true;
  static constexpr unsigned kRedShift = Is555 ? 10 : 11;
  static constexpr uint16_t kGreenMask = Is555 ? 0x03E0 : 0x07E0;
  const uint16_t* colours;
  const uint16_t* red;
  const uint16_t* green;
  const uint16_t* blue;
  // Rows of 32 (green 64) entries: destination level x row + source level.
  template <class T>
  static T RedAt(T s, T t) {
    return (((t >> kRedShift) & 31) << 5) | ((s >> kRedShift) & 31);
  }
  template <class T>
  static T GreenAt(T s, T t) {
    return ((t & kGreenMask) << 1) | ((s & kGreenMask) >> 5);
  }
  template <class T>
  static T BlueAt(T s, T t) {
    return ((t & 31) << 5) | (s & 31);
  }
  void Colour(uint16_t* d, uint8_t c, int64_t) const {
    const unsigned s = colours[c], t = *d;
    *d = static_cast<uint16_t>(red[RedAt(s, t)] | green[GreenAt(s, t)] | blue[BlueAt(s, t)]);
  }
  void One(uint16_t*, int64_t) const {}
  // The table positions of eight pixels worked out together, then looked up
  // one by one.
  template <int Step>
  Pixels8 Colours8(const uint16_t* at, const uint8_t* p, int64_t) const {
    const Pixels8 s = Lookup8<Step>(colours, p), t = Load8(at);
    const Pixels8 r = RedAt(s, t), g = GreenAt(s, t), b = BlueAt(s, t);
    Pixels8 out;
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint16_t>(red[r[i]] | green[g[i]] | blue[b[i]]);
    return out;
  }
};

#ifdef __AVX2__
// The same with the tables' values worked out for eight pixels at once
// (formula tables) in their 16-bit lanes, without division: a channel's
// level below L - 1 is (d << (16 - c)) x M(s) / 2^16 (blend_mode4.h), the
// multiplier M depending on the source level alone. Each code's colour and
// its three multipliers are made once for a colour table (Mode4Codes), so
// a pixel reads them with one load; single pixels still read the tables.
struct Mode4Codes {
  uint16_t colours[256];
  bool made = false;
  // Per code: its colour, then the red, green and blue multipliers, from
  // the lowest 16 bits up.
  uint64_t of[256];
};

// The entries for `colours`, made again only when the colours differ from
// those they were last made for (this thread's copy).
template <bool Is555>
inline const uint64_t* Mode4CodesOf(const uint16_t* colours) {
  static thread_local Mode4Codes codes;
  if (codes.made && std::memcmp(codes.colours, colours, sizeof codes.colours) == 0) return codes.of;
  constexpr unsigned kRedShift = Is555 ? 10 : 11, kGreenLevels = Is555 ? 31 : 63;
  const uint16_t* five = blend_mode4::kMultipliers<5>.of;
  const uint16_t* green = blend_mode4::kMultipliers<Is555 ? 5 : 6>.of;
  for (int c = 0; c < 256; ++c) {
    const unsigned s = colours[c];
    codes.of[c] = uint64_t{s} | uint64_t{five[(s >> kRedShift) & 31]} << 16 |
                  uint64_t{green[(s >> 5) & kGreenLevels]} << 32 | uint64_t{five[s & 31]} << 48;
  }
  std::memcpy(codes.colours, colours, sizeof codes.colours);
  codes.made = true;
  return codes.of;
}

// The level of each 16-bit lane for channels of 2^Bits levels.
template <int Bits>
inline __m128i Mode4Level(__m128i d, __m128i s, __m128i m) {
  const __m128i top = _mm_set1_epi16((1 << Bits) - 1);
  __m128i scaled = _mm_slli_epi16(d, 6);
  if constexpr (Bits == 6)  // c = 12 below 32 source levels
    scaled = _mm_blendv_epi8(_mm_slli_epi16(d, 4), scaled, _mm_cmpgt_epi16(s, _mm_set1_epi16(31)));
  const __m128i full = _mm_cmpgt_epi16(_mm_add_epi16(d, s), top);  // d >= L - s
  return _mm_max_epi16(_mm_blendv_epi8(_mm_mulhi_epu16(scaled, m), top, full), s);
}

template <bool Is555>
struct BlendFormulaRule : BlendTableRule<Is555> {
  const uint64_t* codes = Mode4CodesOf<Is555>(this->colours);
  template <int Step>
  Pixels8 Colours8(const uint16_t* at, const uint8_t* p, int64_t) const {
    constexpr unsigned kRedShift = Is555 ? 10 : 11;
    constexpr short kGreenLevels = Is555 ? 31 : 63;
    const auto entry = [&](int k) { return static_cast<long long>(codes[p[Step > 0 ? k : 7 - k]]); };
    // Pixels 0-7's entries, transposed into colours and multipliers.
    const __m128i x01 = _mm_set_epi64x(entry(1), entry(0)), x23 = _mm_set_epi64x(entry(3), entry(2));
    const __m128i x45 = _mm_set_epi64x(entry(5), entry(4)), x67 = _mm_set_epi64x(entry(7), entry(6));
    const __m128i u0 = _mm_unpacklo_epi16(x01, x23), u1 = _mm_unpackhi_epi16(x01, x23);
    const __m128i u2 = _mm_unpacklo_epi16(x45, x67), u3 = _mm_unpackhi_epi16(x45, x67);
    const __m128i v0 = _mm_unpacklo_epi16(u0, u1), v1 = _mm_unpackhi_epi16(u0, u1);
    const __m128i v2 = _mm_unpacklo_epi16(u2, u3), v3 = _mm_unpackhi_epi16(u2, u3);
    const __m128i s = _mm_unpacklo_epi64(v0, v2), red = _mm_unpackhi_epi64(v0, v2);
    const __m128i green = _mm_unpacklo_epi64(v1, v3), blue = _mm_unpackhi_epi64(v1, v3);
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i five = _mm_set1_epi16(31), greens = _mm_set1_epi16(kGreenLevels);
    const __m128i r = Mode4Level<5>(_mm_and_si128(_mm_srli_epi16(t, kRedShift), five),
                                    _mm_and_si128(_mm_srli_epi16(s, kRedShift), five), red);
    const __m128i g = Mode4Level<Is555 ? 5 : 6>(_mm_and_si128(_mm_srli_epi16(t, 5), greens),
                                                _mm_and_si128(_mm_srli_epi16(s, 5), greens), green);
    const __m128i b = Mode4Level<5>(_mm_and_si128(t, five), _mm_and_si128(s, five), blue);
    return reinterpret_cast<Pixels8>(
        _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, kRedShift), _mm_slli_epi16(g, 5)), b));
  }
};
#endif

// A run of n colour codes (none of them 0, nor 1 unless the rule draws it
// as a colour) from sprite column `column`, the first landing at d and each
// next one Step columns on: eight at a time, the last codes short of a group
// one by one or, for the rules whose single pixels cost more than a group,
// as a group of the run's last eight codes overlapping the one before. That
// group is worked out before any pixel of the run is stored, so a rule that
// reads the destination reads it as it was, and stored last. Kept out of
// line, so that the groups' loop has registers of its own apart from the
// row walk's.
template <int Step, class Rule>
[[gnu::noinline]] void DrawRun(uint16_t* d, const uint8_t* p, size_t n, int64_t column, const Rule& shared) {
  // A copy of its own, which no pixel store can be taken to change, so the
  // single pixels do not read the table and mask again after each store.
  const Rule rule = shared;
  const auto colour = [&](size_t i) {
    rule.Colour(d + Step * static_cast<int64_t>(i), p[i], column + static_cast<int64_t>(i));
  };
  const auto group = [&](size_t i, uint16_t*& at) {
    at = Lowest<Step>(d + Step * static_cast<int64_t>(i));
    return rule.template Colours8<Step>(at, p + i, column + static_cast<int64_t>(i));
  };
  if (n < 8) {
    for (size_t i = 0; i < n; ++i) colour(i);
    return;
  }
  const bool overlap = Rule::kLastGroup && (n & 7) != 0;
  uint16_t* lastAt = nullptr;
  Pixels8 lastGroup{};
  if (overlap) lastGroup = group(n - 8, lastAt);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint16_t* at;
    const Pixels8 v = group(i, at);
    Store8(at, v);
  }
  if (overlap) Store8(lastAt, lastGroup);
  else
    for (; i < n; ++i) colour(i);
}

// Decodes the rows of a validated sprite with one rule, each run of pixel
// codes cut to the surface and drawn without a test for each pixel.
template <bool Mirrored, class Rule>
void DrawRows(const BlitSurface& target, const SpriteView& sprite, int32_t x, int32_t y, const Rule& rule) {
  constexpr int kStep = Mirrored ? -1 : 1;
  if constexpr (Rule::kOneIsColour) {
    GameBlitRows<Mirrored>(target, sprite, x, y, [&](uint16_t* d, const uint8_t* p, size_t n, int64_t column) {
      DrawRun<kStep>(d, p, n, column, rule);
    });
  } else {
    // Runs of code 1 come apart from the colour runs.
    GameBlitRows<Mirrored, true>(target, sprite, x, y,
                                 [&](uint16_t* d, const uint8_t* p, size_t n, int64_t column, bool ones) {
                                   if (!ones) return DrawRun<kStep>(d, p, n, column, rule);
                                   for (size_t i = 0; i < n; ++i)
                                     rule.One(d + kStep * static_cast<int64_t>(i), column + static_cast<int64_t>(i));
                                 });
  }
}

// Kept out of line: each rule's loop gets a function, and so registers, of
// its own instead of sharing the dispatch's.
// The rule is copied into a local, which no pixel store can be taken to
// change, so its table and constants stay in registers.
template <class Rule>
[[gnu::noinline]] void Draw(const BlitSurface& target, bool mirrored, const SpriteView& sprite, int32_t x, int32_t y,
                            const Rule& rule) {
  const Rule local = rule;
  if (mirrored) DrawRows<true>(target, sprite, x, y, local);
  else DrawRows<false>(target, sprite, x, y, local);
}

template <bool Is555>
void DrawBlendTable(const BlitSurface& target, bool mirrored, const SpriteView& sprite, int32_t x, int32_t y,
                    const BlendTableRule<Is555>& rule, [[maybe_unused]] bool formula) {
#ifdef __AVX2__
  if (formula) {
    Draw(target, mirrored, sprite, x, y, BlendFormulaRule<Is555>{rule});
    return;
  }
#endif
  Draw(target, mirrored, sprite, x, y, rule);
}

// Draws as GameBlitDraw does (the sprite and its colours present).
inline void DrawMember(const BlitSurface& target, const BlitFormat& format, const GameBlitParams& params,
                       GameBlitMember member, bool mirrored, const SpriteView& sprite, int32_t x, int32_t y) {
  const uint16_t* colours = sprite.colours;
  const uint16_t shadow = format.shadowMask;
  const ChannelMasks masks{format.redMask, format.greenMask, format.blueMask};
  switch (member) {
    case GameBlitMember::kTeam:
      Draw(target, mirrored, sprite, x, y, TableRule<false>{colours, shadow, 0});
      break;
    case GameBlitMember::kBlend: {
      const auto alpha = static_cast<uint16_t>(Clamp(params.alpha, 0, 31));
      Draw(target, mirrored, sprite, x, y, BlendRule{colours, masks, alpha});
      break;
    }
    case GameBlitMember::kColumnLimit:
      // A limit at or past the sprite's width keeps back no colour pixel.
      if (params.columnLimit >= sprite.header.width)
        Draw(target, mirrored, sprite, x, y, TableRule<false>{colours, shadow, 0});
      else
        Draw(target, mirrored, sprite, x, y, ColumnLimitRule{colours, shadow, params.columnLimit});
      break;
    case GameBlitMember::kShifted: {
      // Entry (code + shift) mod 256: the table turned by the shift.
      uint16_t turned[256];
      std::copy(colours + params.shift, colours + 256, turned);
      std::copy(colours, colours + params.shift, turned + (256 - params.shift));
      Draw(target, mirrored, sprite, x, y, TableRule<true>{turned, shadow, 0});
      break;
    }
    case GameBlitMember::kOrBlue:
      Draw(target, mirrored, sprite, x, y, TableRule<false>{colours, shadow, format.blueMask});
      break;
    case GameBlitMember::kTintRed:
      Draw(target, mirrored, sprite, x, y, TableRule<false>{colours, shadow, params.redTint});
      break;
    case GameBlitMember::kTintGreen:
      Draw(target, mirrored, sprite, x, y, TableRule<false>{colours, shadow, params.greenTint});
      break;
    case GameBlitMember::kTintBlue:
      Draw(target, mirrored, sprite, x, y, TableRule<false>{colours, shadow, params.blueTint});
      break;
    case GameBlitMember::kTeamTintBlue:
      Draw(target, mirrored, sprite, x, y, TableRule<false>{colours, shadow, params.teamBlueTint});
      break;
    case GameBlitMember::kGrey: {
      ColourMap grey;
      MakeGrey(colours, format.is555, grey);
      Draw(target, mirrored, sprite, x, y, TableRule<false>{grey, shadow, 0});
      break;
    }
    case GameBlitMember::kBrighten: {
      ColourMap brightened;
      MakeBrightened(colours, masks, params, brightened);
      Draw(target, mirrored, sprite, x, y, TableRule<false>{brightened, shadow, 0});
      break;
    }
    case GameBlitMember::kBlendTable: {
      const BlendModeTables& t = format.blend[3];  // library blit mode 4
      if (t.red == nullptr || t.green == nullptr || t.blue == nullptr) return;
      if (format.is555)
        DrawBlendTable(target, mirrored, sprite, x, y, BlendTableRule<true>{colours, t.red, t.green, t.blue}, t.formula);
      else
        DrawBlendTable(target, mirrored, sprite, x, y, BlendTableRule<false>{colours, t.red, t.green, t.blue},
                       t.formula);
      break;
    }
  }
}

}  // namespace game_blit::GAME_BLIT_ISA
