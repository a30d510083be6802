#include "game/render/game_blitters.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "game/render/game_blit_avx2.h"
#include "game/render/game_blit_avx512.h"
#include "game/render/game_blit_rules.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/blit/code_runs.h"
#include "w95_lib/display/blend_mode4.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

GameBlitParams gGameBlit;

namespace {

using game_blit::sse2::Halved;
using game_blit::sse2::Load8;
using game_blit::sse2::Pixels8;
using game_blit::sse2::Store8;

constexpr int kTeamFirst = 245;
constexpr int kTeamColours = 10;
constexpr int kTeamSlots = 16;  // colour table 0 holds 16 entries a slot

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

// Whether the members below AVX-512 use their AVX2 build (chosen once, at
// the first draw; GameBlitAllowAvx2).
bool& Avx2Allowed() {
  static bool allowed = CpuHasAvx2();
  return allowed;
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

bool GameBlitAllowAvx2(bool allowed) {
  const bool was = Avx2Allowed();
  Avx2Allowed() = allowed && CpuHasAvx2();
  return was;
}

void GameBlitDraw(const BlitSurface& target, const BlitFormat& format, const GameBlitParams& params,
                  GameBlitMember member, bool mirrored, const SpriteView& sprite, int32_t x, int32_t y) {
  if (target.pixels == nullptr || sprite.data == nullptr || sprite.colours == nullptr) return;
  if (BlitAvx512InUse() && GameBlitDrawAvx512(target, format, params, member, mirrored, sprite, x, y)) return;
  if (Avx2Allowed()) GameBlitDrawAvx2(target, format, params, member, mirrored, sprite, x, y);
  else game_blit::sse2::DrawMember(target, format, params, member, mirrored, sprite, x, y);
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
