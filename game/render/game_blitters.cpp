#include "game/render/game_blitters.h"

#include <algorithm>

#include "platform/records/packed.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/sprites/palette_store.h"

GameBlitParams gGameBlit;

namespace {

constexpr int kTeamFirst = 245;
constexpr int kTeamColours = 10;
constexpr int kTeamSlots = 16;  // colour table 0 holds 16 entries a slot

// The per-pixel rules. Each takes the destination pixel, a non-zero code and
// the pixel's column within the sprite row (only the column limit reads it).
struct TeamRule {
  const uint16_t* colours;
  uint16_t shadowMask;
  void operator()(uint16_t* d, uint8_t c, int64_t) const {
    *d = c == 1 ? static_cast<uint16_t>((*d & shadowMask) >> 1) : colours[c];
  }
};

// The source's share of a blend depends on the colour index alone, so it is
// worked out once per call for the 256 entries (`source`); each pixel adds
// the destination's share.
struct BlendRule {
  const uint16_t* source;
  uint32_t redBlue, green;
  uint32_t rest;  // 31 - alpha
  void operator()(uint16_t* d, uint8_t c, int64_t) const {
    if (c == 1) return;
    const uint32_t t = *d;
    *d = static_cast<uint16_t>(source[c] + ((((t & redBlue) * rest) >> 5) & redBlue) +
                               ((((t & green) * rest) >> 5) & green));
  }
};

struct ColumnLimitRule {
  const uint16_t* colours;
  uint16_t shadowMask;
  int64_t limit;
  void operator()(uint16_t* d, uint8_t c, int64_t column) const {
    if (c == 1)
      *d = static_cast<uint16_t>((*d & shadowMask) >> 1);
    else if (column < limit)
      *d = colours[c];
  }
};

struct ShiftedRule {
  const uint16_t* colours;
  uint8_t shift;
  void operator()(uint16_t* d, uint8_t c, int64_t) const { *d = colours[static_cast<uint8_t>(c + shift)]; }
};

struct OrRule {
  const uint16_t* colours;
  uint16_t shadowMask;
  uint16_t mask;
  void operator()(uint16_t* d, uint8_t c, int64_t) const {
    *d = c == 1 ? static_cast<uint16_t>((*d & shadowMask) >> 1) : static_cast<uint16_t>(colours[c] | mask);
  }
};

// Grey and brightened colours depend on the colour index alone: each call
// makes the 256 colours once and then draws like the plain member.
using ColourMap = uint16_t[256];

void MakeGrey(const uint16_t* colours, bool is555, ColourMap& out) {
  const unsigned redShift = is555 ? 10 : 11;
  for (int c = 0; c < 256; ++c) {
    const unsigned s = colours[c];
    const unsigned r = (s >> redShift) & 31, b = s & 31;
    const unsigned g5 = is555 ? (s >> 5) & 31 : ((s >> 5) & 63) >> 1;
    const unsigned grey = (r + g5 + b) / 4;
    out[c] = static_cast<uint16_t>(grey << redShift | (is555 ? grey : grey * 2) << 5 | grey);
  }
}

// Each channel plus its amount, at most the channel's maximum. The amounts
// may pass the maximum, so the sums are taken in 32 bits.
void MakeBrightened(const uint16_t* colours, const BlitFormat& f, const GameBlitParams& p, ColourMap& out) {
  const uint32_t rm = f.redMask, gm = f.greenMask, bm = f.blueMask;
  for (int c = 0; c < 256; ++c) {
    const uint32_t s = colours[c];
    const uint32_t r = std::min<uint32_t>((s & rm) + p.brightenRed, rm) & rm;
    const uint32_t g = std::min<uint32_t>((s & gm) + p.brightenGreen, gm) & gm;
    const uint32_t b = std::min<uint32_t>((s & bm) + p.brightenBlue, bm) & bm;
    out[c] = static_cast<uint16_t>(r | g | b);
  }
}

template <bool Is555>
struct BlendTableRule {
  static constexpr unsigned kRedShift = Is555 ? 10 : 11;
  static constexpr unsigned kGreenMask = Is555 ? 0x03E0 : 0x07E0;
  const uint16_t* colours;
  const uint16_t* red;
  const uint16_t* green;
  const uint16_t* blue;
  void operator()(uint16_t* d, uint8_t c, int64_t) const {
    const unsigned s = colours[c], t = *d;
    const unsigned sr = (s >> kRedShift) & 31, tr = (t >> kRedShift) & 31;
    const unsigned sg = (s & kGreenMask) >> 5, tg = (t & kGreenMask) >> 5;
    const unsigned sb = s & 31, tb = t & 31;
    *d = static_cast<uint16_t>(red[tr * 32 + sr] | green[tg * 64 + sg] | blue[tb * 32 + sb]);
  }
};

inline unsigned RowCount(const uint8_t* p) { return plat::ReadLE<uint16_t>(p); }

// Decodes the rows of a validated sprite with one rule. The first pixel of a
// row lands at column px (mirrored: px + width, each pixel one column further
// left). Rows above or below the surface are passed over by their byte
// counts; a row wholly inside the surface's columns is drawn without
// per-pixel tests. Validated rows cover exactly `width` pixels, so the byte
// count ends a row where its column counter reaches the width.
template <bool Mirrored, class Rule>
void DrawRows(const BlitSurface& target, const SpriteHeader& h, const uint8_t* p, int64_t px, int64_t py,
              const Rule& rule) {
  if (py >= target.height || py + h.height < 0 || px >= target.width || px + h.width < 0) return;
  constexpr int64_t step = Mirrored ? -1 : 1;
  const int64_t first = Mirrored ? px + h.width : px;
  const int64_t lowest = Mirrored ? px + 1 : px;
  const bool inside = lowest >= 0 && lowest + h.width <= target.width;
  for (int32_t r = 0; r < h.height; ++r) {
    const unsigned count = RowCount(p);
    p += 2;
    const int64_t row = py + r;
    if (static_cast<uint64_t>(row) >= static_cast<uint64_t>(target.height)) {
      if (row >= target.height) return;  // every later row lies below as well
      p += count;
      continue;
    }
    uint16_t* line = target.pixels + row * target.pitch;
    const uint8_t* end = p + count;
    int64_t column = 0;  // within the sprite row
    if (inside) {
      uint16_t* d = line + first;
      while (p < end) {
        const uint8_t c = *p++;
        if (c != 0) {
          rule(d, c, column);
          d += step;
          ++column;
        } else {
          const uint8_t n = *p++;
          d += step * n;
          column += n;
        }
      }
    } else {
      int64_t col = first;
      while (p < end) {
        const uint8_t c = *p++;
        if (c != 0) {
          if (static_cast<uint64_t>(col) < static_cast<uint64_t>(target.width)) rule(line + col, c, column);
          col += step;
          ++column;
        } else {
          const uint8_t n = *p++;
          col += step * n;
          column += n;
        }
      }
    }
  }
}

// Kept out of line: each rule's loop gets a function, and so registers, of
// its own instead of sharing the dispatch's.
template <class Rule>
[[gnu::noinline]] void Draw(const BlitSurface& target, bool mirrored, const SpriteView& sprite, int32_t x, int32_t y,
          const Rule& rule) {
  const SpriteHeader& h = sprite.header;
  if (mirrored)
    DrawRows<true>(target, h, sprite.data, int64_t{x} + h.vx, int64_t{y} + h.vy, rule);
  else
    DrawRows<false>(target, h, sprite.data, int64_t{x} + h.rx, int64_t{y} + h.ry, rule);
}

// A stored sprite through one member, into the clip window.
void DrawStored(GameBlitMember member, bool mirrored, bool team, int32_t sprite, int32_t x, int32_t y) {
  SpriteView view;
  if (!SpriteViewOf(sprite, false, view)) return;
  if (team) GameBlitApplyTeamColours(view.header.colourTable, gGameBlit.teamSlot);
  GameBlitDraw(BlitClipSurface(), CurrentBlitFormat(), gGameBlit, member, mirrored, view, x, y);
}

}  // namespace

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
  const uint16_t* colours = sprite.colours;
  const uint16_t shadow = format.shadowMask;
  switch (member) {
    case GameBlitMember::kTeam:
      Draw(target, mirrored, sprite, x, y, TeamRule{colours, shadow});
      break;
    case GameBlitMember::kBlend: {
      const uint32_t alpha = static_cast<uint32_t>(std::clamp(params.alpha, 0, 31));
      const uint32_t redBlue = uint32_t{format.redMask} | format.blueMask, green = format.greenMask;
      ColourMap source;
      for (int c = 0; c < 256; ++c) {
        const uint32_t v = colours[c];
        source[c] = static_cast<uint16_t>(((((v & redBlue) * alpha) >> 5) & redBlue) |
                                          ((((v & green) * alpha) >> 5) & green));
      }
      Draw(target, mirrored, sprite, x, y, BlendRule{source, redBlue, green, 31 - alpha});
      break;
    }
    case GameBlitMember::kColumnLimit:
      Draw(target, mirrored, sprite, x, y, ColumnLimitRule{colours, shadow, params.columnLimit});
      break;
    case GameBlitMember::kShifted:
      Draw(target, mirrored, sprite, x, y, ShiftedRule{colours, params.shift});
      break;
    case GameBlitMember::kOrBlue:
      Draw(target, mirrored, sprite, x, y, OrRule{colours, shadow, format.blueMask});
      break;
    case GameBlitMember::kTintRed:
      Draw(target, mirrored, sprite, x, y, OrRule{colours, shadow, params.redTint});
      break;
    case GameBlitMember::kTintGreen:
      Draw(target, mirrored, sprite, x, y, OrRule{colours, shadow, params.greenTint});
      break;
    case GameBlitMember::kTintBlue:
      Draw(target, mirrored, sprite, x, y, OrRule{colours, shadow, params.blueTint});
      break;
    case GameBlitMember::kTeamTintBlue:
      Draw(target, mirrored, sprite, x, y, OrRule{colours, shadow, params.teamBlueTint});
      break;
    case GameBlitMember::kGrey: {
      ColourMap grey;
      MakeGrey(colours, format.is555, grey);
      Draw(target, mirrored, sprite, x, y, TeamRule{grey, shadow});
      break;
    }
    case GameBlitMember::kBrighten: {
      ColourMap brightened;
      MakeBrightened(colours, format, params, brightened);
      Draw(target, mirrored, sprite, x, y, TeamRule{brightened, shadow});
      break;
    }
    case GameBlitMember::kBlendTable: {
      const BlendModeTables& t = format.blend[3];  // library blit mode 4
      if (t.red == nullptr || t.green == nullptr || t.blue == nullptr) return;
      if (format.is555)
        Draw(target, mirrored, sprite, x, y, BlendTableRule<true>{colours, t.red, t.green, t.blue});
      else
        Draw(target, mirrored, sprite, x, y, BlendTableRule<false>{colours, t.red, t.green, t.blue});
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
