#include "game/render/game_blitters.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "game/render/game_blit_avx512.h"
#include "game/render/game_blit_rows.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/blit/code_runs.h"
#include "w95_lib/blit/sprite_rows.h"
#include "w95_lib/display/blend_mode4.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

GameBlitParams gGameBlit;

namespace {

constexpr int kTeamFirst = 245;
constexpr int kTeamColours = 10;
constexpr int kTeamSlots = 16;  // colour table 0 holds 16 entries a slot

static_assert(std::endian::native == std::endian::little, "codes are read eight at a time, lowest byte first");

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
  const int16_t k = static_cast<int16_t>(std::clamp<int64_t>(n, 0, 8));
  return reinterpret_cast<Pixels8>(code < Lanes8{k, k, k, k, k, k, k, k});
}
// Entries of a colour table for eight codes, in lane order.
template <int Step>
inline Pixels8 Lookup8(const uint16_t* t, const uint8_t* p) {
  if constexpr (Step > 0) return Pixels8{t[p[0]], t[p[1]], t[p[2]], t[p[3]], t[p[4]], t[p[5]], t[p[6]], t[p[7]]};
  else return Pixels8{t[p[7]], t[p[6]], t[p[5]], t[p[4]], t[p[3]], t[p[2]], t[p[1]], t[p[0]]};
}

// A non-zero byte for each of the eight codes in `w` that is not a plain
// colour (0, and 1 unless the member draws code 1 as a colour); the lowest
// flagged byte is exact, so countr_zero / 8 counts the colours before it.
template <bool OneIsColour>
inline uint64_t SpecialCodes(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  const uint64_t v = OneIsColour ? w : w & ~kOnes;  // 0 and 1 alike become zero bytes
  return (v - kOnes) & ~v & kHighs;
}

// ---- the per-pixel rules --------------------------------------------------------

// A rule says what a colour code (Colour) and, unless kOneIsColour, code 1
// (One) do to the destination pixel at sprite column `column`; Colours8
// gives the eight pixels that eight colour codes make of the destination's
// pixels at `at` (Lowest), in lane order.

inline uint16_t Halved(uint16_t d, uint16_t shadowMask) { return static_cast<uint16_t>((d & shadowMask) >> 1); }

// Colour table entries ORed with a mask (0 for the plain members); code 1 a
// shadow, or for the shifted member a colour like the others.
template <bool OneIsColour>
struct TableRule {
  static constexpr bool kOneIsColour = OneIsColour;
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
void MakeGrey(const uint16_t* colours, bool is555, ColourMap& out) {
  const unsigned redShift = is555 ? 10 : 11, greenShift = is555 ? 5 : 6;  // green's top five bits
  const unsigned spread = is555 ? 0x0421 : 0x0841;                         // g into every channel
  for (int c = 0; c < 256; ++c) {
    const unsigned s = colours[c];
    out[c] = static_cast<uint16_t>(((s >> redShift & 31) + (s >> greenShift & 31) + (s & 31)) / 4 * spread);
  }
}

// Each channel plus its amount, at most the channel's maximum; the amounts
// may pass the maximum, so the sums are taken in 32 bits.
void MakeBrightened(const uint16_t* colours, const ChannelMasks& m, const GameBlitParams& p, ColourMap& out) {
  for (int c = 0; c < 256; ++c) {
    const uint32_t s = colours[c];
    const uint32_t r = std::min<uint32_t>((s & m.red) + p.brightenRed, m.red) & m.red;
    const uint32_t g = std::min<uint32_t>((s & m.green) + p.brightenGreen, m.green) & m.green;
    const uint32_t b = std::min<uint32_t>((s & m.blue) + p.brightenBlue, m.blue) & m.blue;
    out[c] = static_cast<uint16_t>(r | g | b);
  }
}

// The blend tables of library blit mode 4, indexed [destination level]
// [source level] per channel; code 1 is a colour too.
template <bool Is555>
struct BlendTableRule {
  static constexpr bool kOneIsColour = true;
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

// The same with the tables' values worked out for eight pixels at once
// (formula tables on a CPU with AVX2); single pixels still read the tables.
template <bool Is555>
struct BlendFormulaRule : BlendTableRule<Is555> {
  template <int Step>
  [[gnu::target("avx2")]] Pixels8 Colours8(const uint16_t* at, const uint8_t* p, int64_t) const {
    const __m128i s = reinterpret_cast<__m128i>(Lookup8<Step>(this->colours, p));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return reinterpret_cast<Pixels8>(BlendMode4Pixels8<Is555>(s, t));
  }
};

// A run of n pixel codes from sprite column `column`, the first landing at
// d and each next one Step columns on. Colour codes go eight at a time where
// eight follow in a row.
template <int Step, class Rule>
inline void DrawRun(uint16_t* d, const uint8_t* p, size_t n, int64_t column, const Rule& rule) {
  const auto pixel = [&](size_t i) {
    uint16_t* const at = d + Step * static_cast<int64_t>(i);
    const int64_t c = column + static_cast<int64_t>(i);
    if (!Rule::kOneIsColour && p[i] == 1) rule.One(at, c);
    else rule.Colour(at, p[i], c);
  };
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t codes;
    std::memcpy(&codes, p + i, sizeof codes);
    if (SpecialCodes<Rule::kOneIsColour>(codes) == 0) {
      uint16_t* at = Lowest<Step>(d + Step * static_cast<int64_t>(i));
      Store8(at, rule.template Colours8<Step>(at, p + i, column + static_cast<int64_t>(i)));
      continue;
    }
    for (size_t k = i; k < i + 8; ++k) pixel(k);
  }
  for (; i < n; ++i) pixel(i);
}

// Decodes the rows of a validated sprite with one rule, each run of pixel
// codes cut to the surface and drawn without a test for each pixel.
template <bool Mirrored, class Rule>
void DrawRows(const BlitSurface& target, const SpriteView& sprite, int32_t x, int32_t y, const Rule& rule) {
  GameBlitRows<Mirrored>(target, sprite, x, y, [&](uint16_t* d, const uint8_t* p, size_t n, int64_t column) {
    DrawRun<Mirrored ? -1 : 1>(d, p, n, column, rule);
  });
}

template <class Rule>
[[gnu::always_inline]] inline void DrawSprite(const BlitSurface& target, bool mirrored, const SpriteView& sprite,
                                              int32_t x, int32_t y, const Rule& rule) {
  if (mirrored) DrawRows<true>(target, sprite, x, y, rule);
  else DrawRows<false>(target, sprite, x, y, rule);
}

// Kept out of line: each rule's loop gets a function, and so registers, of
// its own instead of sharing the dispatch's.
template <class Rule>
[[gnu::noinline]] void Draw(const BlitSurface& target, bool mirrored, const SpriteView& sprite, int32_t x, int32_t y,
                            const Rule& rule) {
  DrawSprite(target, mirrored, sprite, x, y, rule);
}

// The blend-table member with mode 4 worked out: the whole walk is compiled
// for AVX2 (flatten takes every call into this function).
template <bool Is555>
[[gnu::target("avx2"), gnu::flatten, gnu::noinline]] void DrawBlendFormula(const BlitSurface& target, bool mirrored,
                                                                           const SpriteView& sprite, int32_t x,
                                                                           int32_t y, const BlendTableRule<Is555>& t) {
  DrawSprite(target, mirrored, sprite, x, y, BlendFormulaRule<Is555>{t});
}

template <bool Is555>
void DrawBlendTable(const BlitSurface& target, bool mirrored, const SpriteView& sprite, int32_t x, int32_t y,
                    const BlendTableRule<Is555>& rule, bool formula) {
  if (formula && CpuHasAvx2()) DrawBlendFormula(target, mirrored, sprite, x, y, rule);
  else Draw(target, mirrored, sprite, x, y, rule);
}

// ---- pre-coloured sprites --------------------------------------------------------

// A stored sprite drawn by the plain member is drawn from its pre-coloured
// form: each row's runs of colour pixels already
// looked up in the colour table and laid out in drawing order (mirrored or
// not), and its runs of shadow pixels, so a draw copies runs instead of
// decoding codes. The pixels are the same as the decoding draw's. An entry
// keeps copies of the codes and the 256 colours it was made from and is used
// only while the sprite's codes and colour table are still exactly those,
// so a reloaded sprite or a changed table (team colours among them) is never
// drawn stale. Only the game thread draws, so the cache needs no lock.
struct Precoloured {
  std::vector<uint8_t> codes;  // the sprite's rows as stored, counts included
  std::array<uint16_t, 256> colours{};
  uint16_t shadowMask = 0;
  int32_t width = 0, height = 0;
  // Per row: the number of runs; per run: count (top bit set for shadows),
  // offset from the left edge, then a colour run's pixels.
  std::vector<uint16_t> stream;
  std::vector<uint32_t> rows;  // where each row starts in the stream
  // The paint in which the entry was last found to match its sprite (0: none).
  uint64_t checkedInPaint = 0;
};

constexpr uint16_t kShadowRun = 0x8000;
constexpr size_t kPrecolouredBudget = size_t{48} << 20;  // bytes kept before the cache starts again

std::unordered_map<uint64_t, Precoloured> gPrecoloured;
size_t gPrecolouredBytes = 0;
// The paint under way (0 outside one) and the last one begun.
uint64_t gPrecolouredPaint = 0, gPrecolouredLastPaint = 0;

// The bytes of a validated sprite's rows, counts included.
size_t RowBytes(const SpriteHeader& h, const uint8_t* p) {
  size_t at = 0;
  for (int32_t r = 0; r < h.height; ++r) at += 2 + plat::ReadLE<uint16_t>(p + at);
  return at;
}

// The runs of one row of codes, sprite column c landing at offset c (or
// width - c mirrored) from the left edge.
void PrecolourRow(Precoloured& e, bool mirrored, const uint8_t* p, const uint8_t* end) {
  const size_t countAt = e.stream.size();
  e.stream.push_back(0);
  int64_t column = 0;
  while (p < end && column < e.width) {
    if (*p == 0) {
      column += p[1];
      p += 2;
      continue;
    }
    const bool shadow = *p == 1;
    const uint8_t* run = p;
    while (p < end && *p != 0 && (*p == 1) == shadow && column + (p - run) < e.width) ++p;
    const auto n = static_cast<uint16_t>(p - run);
    const int64_t offset = mirrored ? e.width - column - n + 1 : column;
    e.stream.push_back(static_cast<uint16_t>(n | (shadow ? kShadowRun : 0)));
    e.stream.push_back(static_cast<uint16_t>(offset));
    if (!shadow) {
      for (uint16_t i = 0; i < n; ++i) e.stream.push_back(e.colours[run[mirrored ? n - 1 - i : i]]);
    }
    column += n;
    ++e.stream[countAt];
  }
}

// `block` is the size of the sprite's data block: codes of an entry no longer
// than it can be compared without reading past the block, and equal codes
// walk the same rows.
const Precoloured& PrecolouredOf(uint64_t key, const SpriteView& view, size_t block, bool mirrored,
                                 uint16_t shadowMask, bool ownColours) {
  auto found = gPrecoloured.find(key);
  if (found != gPrecoloured.end()) {
    Precoloured& e = found->second;
    // Within one paint nothing changes the sprites or their tables but the
    // team colours, which an owner's draw sets to its own each time: an
    // owner's entry found sound once in the paint is not compared again.
    // (A draw without team colours, or of an owner without colours of its
    // own, shows whatever an earlier draw left in the table, so it always is.)
    if (ownColours && gPrecolouredPaint != 0 && e.checkedInPaint == gPrecolouredPaint && e.shadowMask == shadowMask)
      return e;
    if (e.shadowMask == shadowMask && e.codes.size() <= block && e.width == view.header.width &&
        e.height == view.header.height && std::memcmp(e.codes.data(), view.data, e.codes.size()) == 0 &&
        std::memcmp(e.colours.data(), view.colours, sizeof e.colours) == 0) {
      e.checkedInPaint = gPrecolouredPaint;
      return e;
    }
    gPrecolouredBytes -= e.codes.size() + 2 * e.stream.size() + 4 * e.rows.size();
    gPrecoloured.erase(found);
  }
  if (gPrecolouredBytes > kPrecolouredBudget) {
    gPrecoloured.clear();
    gPrecolouredBytes = 0;
  }
  Precoloured e;
  e.codes.assign(view.data, view.data + RowBytes(view.header, view.data));
  std::copy_n(view.colours, 256, e.colours.begin());
  e.shadowMask = shadowMask;
  e.width = view.header.width;
  e.height = view.header.height;
  const uint8_t* p = view.data;
  for (int32_t r = 0; r < e.height; ++r) {
    const unsigned count = plat::ReadLE<uint16_t>(p);
    e.rows.push_back(static_cast<uint32_t>(e.stream.size()));
    PrecolourRow(e, mirrored, p + 2, p + 2 + count);
    p += 2 + count;
  }
  e.checkedInPaint = gPrecolouredPaint;
  gPrecolouredBytes += e.codes.size() + 2 * e.stream.size() + 4 * e.rows.size();
  return gPrecoloured.insert_or_assign(key, std::move(e)).first->second;
}

// Sixteen pixels, as two groups of eight.
inline void Copy16(uint16_t* d, const uint16_t* s) {
  const Pixels8 a = Load8(s), b = Load8(s + 8);
  Store8(d, a);
  Store8(d + 8, b);
}

// Copies a run of pixels; runs are short (a sprite row's), so a run of up to
// 32 goes in two overlapping groups of sixteen (or eight, or four) with no
// loop, and only longer ones loop.
inline void CopyRun(uint16_t* d, const uint16_t* s, size_t count) {
  if (count >= 16) {
    if (count > 32) {
      for (size_t i = 0; i + 16 <= count; i += 16) Copy16(d + i, s + i);
    } else {
      Copy16(d, s);
    }
    Copy16(d + count - 16, s + count - 16);
  } else if (count >= 8) {
    Store8(d, Load8(s));
    Store8(d + count - 8, Load8(s + count - 8));
  } else if (count >= 4) {
    uint64_t a, b;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, s + count - 4, 8);
    std::memcpy(d, &a, 8);
    std::memcpy(d + count - 4, &b, 8);
  } else {
    for (size_t i = 0; i < count; ++i) d[i] = s[i];
  }
}

// The rows and columns that land inside the surface, as the decoding draw
// clips them: a run is cut to the surface's columns.
void DrawPrecoloured(const BlitSurface& target, const Precoloured& e, int64_t left, int64_t top) {
  const int64_t firstRow = std::max<int64_t>(0, -top), endRow = std::min<int64_t>(e.height, target.height - top);
  const int64_t lo = -left, hi = target.width - left;  // offsets inside the surface: lo .. hi - 1
  const bool whole = lo <= 0 && hi > e.width;         // offsets run from 0 to the width
  // Every row's first and last pixel asked for ahead, so the rows' misses
  // overlap instead of each store waiting for its line in turn.
  const int64_t firstColumn = std::max<int64_t>(0, lo), lastColumn = std::min<int64_t>(e.width, hi - 1);
  for (int64_t r = firstRow; r < endRow && firstColumn <= lastColumn; ++r) {
    uint16_t* line = target.pixels + (top + r) * target.pitch + left;
    __builtin_prefetch(line + firstColumn, 1);
    __builtin_prefetch(line + lastColumn, 1);
  }
  // Held in locals: the pixel stores could otherwise be taken to change them.
  const uint16_t* const stream = e.stream.data();
  const uint32_t* const rows = e.rows.data();
  uint16_t* const pixels = target.pixels;
  const int64_t pitch = target.pitch;
  for (int64_t r = firstRow; r < endRow; ++r) {
    const uint16_t* s = stream + rows[r];
    uint16_t* line = pixels + (top + r) * pitch + left;
    for (size_t runs = *s++; runs > 0; --runs) {
      const size_t word = *s++, count = word & (kShadowRun - 1u);
      int64_t at = *s++, end = at + count;
      const uint16_t* colours = s;
      if (!(word & kShadowRun)) s += count;
      if (!whole) {
        colours += std::max<int64_t>(at, lo) - at;
        at = std::max<int64_t>(at, lo);
        end = std::min<int64_t>(end, hi);
        if (at >= end) continue;
      }
      uint16_t* d = line + at;
      const auto n = static_cast<size_t>(end - at);
      if (word & kShadowRun) {
        for (size_t i = 0; i < n; ++i) d[i] = Halved(d[i], e.shadowMask);
      } else {
        CopyRun(d, colours, n);
      }
    }
  }
}

// The plain member from the pre-coloured form.
void DrawPlainPrecoloured(const BlitSurface& target, uint16_t shadowMask, bool mirrored, bool team, int32_t sprite,
                          const SpriteView& view, int32_t x, int32_t y) {
  const SpriteHeader& h = view.header;
  if (target.pixels == nullptr || h.width <= 0 || h.height <= 0) return;
  const int64_t left = int64_t{x} + (mirrored ? h.vx : h.rx), top = int64_t{y} + (mirrored ? h.vy : h.ry);
  // Columns drawn: left .. left + width - 1, or mirrored left + 1 .. left + width.
  const int64_t first = mirrored ? left + 1 : left, last = mirrored ? left + h.width : left + h.width - 1;
  if (last < 0 || first >= target.width || top + h.height <= 0 || top >= target.height) return;
  const uint64_t key = uint64_t(uint32_t(sprite)) << 16 | uint64_t{mirrored} << 9 | (team ? gGameBlit.teamSlot : 0x100u);
  const bool ownColours = team && gGameBlit.teamSlot < kTeamSlots;
  DrawPrecoloured(target, PrecolouredOf(key, view, gSpriteStore.dataBytes[sprite], mirrored, shadowMask, ownColours),
                  left, top);
}

// A stored sprite through one member, into the clip window.
void DrawStored(GameBlitMember member, bool mirrored, bool team, int32_t sprite, int32_t x, int32_t y) {
  SpriteView view;
  if (!SpriteViewOf(sprite, false, view)) return;
  if (team) GameBlitApplyTeamColours(view.header.colourTable, gGameBlit.teamSlot);
  const BlitSurface target = BlitClipSurface();
  // The shadow mask is the format's (CurrentBlitFormat takes it from the palette store).
  const auto shadowMask = static_cast<uint16_t>(gPaletteStore.shadowMask);
  if (member == GameBlitMember::kTeam) DrawPlainPrecoloured(target, shadowMask, mirrored, team, sprite, view, x, y);
  else GameBlitDraw(target, CurrentBlitFormat(), gGameBlit, member, mirrored, view, x, y);
}

}  // namespace

PrecolouredPaintScope::PrecolouredPaintScope() { gPrecolouredPaint = ++gPrecolouredLastPaint; }
PrecolouredPaintScope::~PrecolouredPaintScope() { gPrecolouredPaint = 0; }

void BlitSetChannelMasks() {
  const bool is555 = gDisplayState.is555 != 0;
  gGameBlit.redTint = is555 ? 0x6000 : 0xC000;
  gGameBlit.greenTint = is555 ? 0x0300 : 0x0600;
  gGameBlit.blueTint = 0x0018;
  gGameBlit.teamBlueTint = 0x0018;
}

void GameBlitReset() { gGameBlit = GameBlitParams{}; }

void GameBlitApplyTeamColours(int32_t table, uint8_t slot) {
  if (slot >= kTeamSlots || table < 0 || table >= MAX_PALETTES) return;
  const ColourTable& source = gPaletteStore.colourTables[0];
  ColourTable& colours = gPaletteStore.colourTables[table];
  std::copy_n(source.begin() + kTeamSlots * slot, kTeamColours, colours.begin() + kTeamFirst);
}

void GameBlitDraw(const BlitSurface& target, const BlitFormat& format, const GameBlitParams& params,
                  GameBlitMember member, bool mirrored, const SpriteView& sprite, int32_t x, int32_t y) {
  if (target.pixels == nullptr || sprite.data == nullptr || sprite.colours == nullptr) return;
  if (BlitAvx512InUse() && GameBlitDrawAvx512(target, format, params, member, mirrored, sprite, x, y)) return;
  const uint16_t* colours = sprite.colours;
  const uint16_t shadow = format.shadowMask;
  const ChannelMasks masks{format.redMask, format.greenMask, format.blueMask};
  switch (member) {
    case GameBlitMember::kTeam:
      Draw(target, mirrored, sprite, x, y, TableRule<false>{colours, shadow, 0});
      break;
    case GameBlitMember::kBlend: {
      const auto alpha = static_cast<uint16_t>(std::clamp(params.alpha, 0, 31));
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

void BlitRleTeam(int32_t s, int32_t x, int32_t y) { DrawStored(GameBlitMember::kTeam, false, true, s, x, y); }
void BlitRleTeamMirrored(int32_t s, int32_t x, int32_t y) { DrawStored(GameBlitMember::kTeam, true, true, s, x, y); }
void BlitRleTeamBlend(int32_t s, int32_t x, int32_t y) { DrawStored(GameBlitMember::kBlend, false, true, s, x, y); }
void BlitRleTeamBlendMirrored(int32_t s, int32_t x, int32_t y) {
  DrawStored(GameBlitMember::kBlend, true, true, s, x, y);
}
void BlitRleBlend(int32_t s, int32_t x, int32_t y) { DrawStored(GameBlitMember::kBlend, false, false, s, x, y); }

void BlitRleTeamOf(int32_t s, int32_t x, int32_t y, uint32_t owner) {
  gGameBlit.teamSlot = static_cast<uint8_t>(owner < 256 ? owner : 255);
  BlitRleTeam(s, x, y);
}

void BlitRleBlendAt(int32_t s, int32_t x, int32_t y, int32_t level) {
  const int32_t kept = gGameBlit.alpha;
  gGameBlit.alpha = level < 0 ? 0 : level > 31 ? 31 : level;
  BlitRleBlend(s, x, y);
  gGameBlit.alpha = kept;
}
void BlitRleShadowPlain(int32_t s, int32_t x, int32_t y) { DrawStored(GameBlitMember::kTeam, false, false, s, x, y); }
void BlitRleColumnLimit(int32_t s, int32_t x, int32_t y) {
  DrawStored(GameBlitMember::kColumnLimit, false, false, s, x, y);
}
void BlitRleShifted(int32_t s, int32_t x, int32_t y) { DrawStored(GameBlitMember::kShifted, false, false, s, x, y); }
void BlitRleOrBlue(int32_t s, int32_t x, int32_t y) { DrawStored(GameBlitMember::kOrBlue, false, false, s, x, y); }
void BlitRleTintRed(int32_t s, int32_t x, int32_t y) { DrawStored(GameBlitMember::kTintRed, false, false, s, x, y); }
void BlitRleTintRedMirrored(int32_t s, int32_t x, int32_t y) {
  DrawStored(GameBlitMember::kTintRed, true, false, s, x, y);
}
void BlitRleTintGreen(int32_t s, int32_t x, int32_t y) {
  DrawStored(GameBlitMember::kTintGreen, false, false, s, x, y);
}
void BlitRleTintGreenMirrored(int32_t s, int32_t x, int32_t y) {
  DrawStored(GameBlitMember::kTintGreen, true, false, s, x, y);
}
void BlitRleTintBlue(int32_t s, int32_t x, int32_t y) { DrawStored(GameBlitMember::kTintBlue, false, false, s, x, y); }
void BlitRleTintBlueMirrored(int32_t s, int32_t x, int32_t y) {
  DrawStored(GameBlitMember::kTintBlue, true, false, s, x, y);
}
void BlitRleTeamTintBlue(int32_t s, int32_t x, int32_t y) {
  DrawStored(GameBlitMember::kTeamTintBlue, false, true, s, x, y);
}
void BlitRleTeamTintBlueMirrored(int32_t s, int32_t x, int32_t y) {
  DrawStored(GameBlitMember::kTeamTintBlue, true, true, s, x, y);
}
void BlitRleGrey(int32_t s, int32_t x, int32_t y) { DrawStored(GameBlitMember::kGrey, false, false, s, x, y); }
void BlitRleGreyMirrored(int32_t s, int32_t x, int32_t y) { DrawStored(GameBlitMember::kGrey, true, false, s, x, y); }
void BlitRleTeamBrighten(int32_t s, int32_t x, int32_t y) {
  DrawStored(GameBlitMember::kBrighten, false, true, s, x, y);
}
void BlitRleTeamBrightenMirrored(int32_t s, int32_t x, int32_t y) {
  DrawStored(GameBlitMember::kBrighten, true, true, s, x, y);
}
void BlitRleTeamBlendTable(int32_t s, int32_t x, int32_t y) {
  DrawStored(GameBlitMember::kBlendTable, false, true, s, x, y);
}
