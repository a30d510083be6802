#include "game/render/game_blitters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

#include "game/render/tests/render_fixture.h"
#include "testsupport/checkout_paths.h"
#include "w95_lib/blit/sprite_blitters.h"

namespace {

using blit_test::TestSprite;
using render_test::kBackground;

// 12 x 9: transparent runs at both ends of some rows, shadow pixels, team
// indexes 245-254 and ordinary colours, so every member has every kind of
// pixel to draw.
TestSprite MakeSprite() {
  std::vector<uint8_t> p(12 * 9);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 12; ++c) {
      uint8_t v;
      if ((r == 0 || r == 8) && (c < 3 || c > 9)) v = 0;
      else if (c == 0 || c == 11) v = 1;                 // shadow columns
      else if (r == 3 || r == 4) v = static_cast<uint8_t>(245 + (c - 1));  // team row
      else if ((r + c) % 5 == 0) v = 0;                 // holes
      else v = static_cast<uint8_t>(2 + r * 12 + c);
      p[r * 12 + c] = v;
    }
  return TestSprite(12, 9, p, 1, 1, 2, 1);
}

// One member as the tests call it: the stored entry point, its surface form
// and whether it writes team colours.
struct Member {
  const char* name;
  void (*blit)(int32_t, int32_t, int32_t);
  GameBlitMember form;
  bool mirrored;
  bool team;
};

const Member kMembers[] = {
    {"Team", BlitRleTeam, GameBlitMember::kTeam, false, true},
    {"TeamMirrored", BlitRleTeamMirrored, GameBlitMember::kTeam, true, true},
    {"TeamBlend", BlitRleTeamBlend, GameBlitMember::kBlend, false, true},
    {"TeamBlendMirrored", BlitRleTeamBlendMirrored, GameBlitMember::kBlend, true, true},
    {"Blend", BlitRleBlend, GameBlitMember::kBlend, false, false},
    {"ShadowPlain", BlitRleShadowPlain, GameBlitMember::kTeam, false, false},
    {"ColumnLimit", BlitRleColumnLimit, GameBlitMember::kColumnLimit, false, false},
    {"Shifted", BlitRleShifted, GameBlitMember::kShifted, false, false},
    {"OrBlue", BlitRleOrBlue, GameBlitMember::kOrBlue, false, false},
    {"TintRed", BlitRleTintRed, GameBlitMember::kTintRed, false, false},
    {"TintRedMirrored", BlitRleTintRedMirrored, GameBlitMember::kTintRed, true, false},
    {"TintGreen", BlitRleTintGreen, GameBlitMember::kTintGreen, false, false},
    {"TintGreenMirrored", BlitRleTintGreenMirrored, GameBlitMember::kTintGreen, true, false},
    {"TintBlue", BlitRleTintBlue, GameBlitMember::kTintBlue, false, false},
    {"TintBlueMirrored", BlitRleTintBlueMirrored, GameBlitMember::kTintBlue, true, false},
    {"TeamTintBlue", BlitRleTeamTintBlue, GameBlitMember::kTeamTintBlue, false, true},
    {"TeamTintBlueMirrored", BlitRleTeamTintBlueMirrored, GameBlitMember::kTeamTintBlue, true, true},
    {"Grey", BlitRleGrey, GameBlitMember::kGrey, false, false},
    {"GreyMirrored", BlitRleGreyMirrored, GameBlitMember::kGrey, true, false},
    {"TeamBrighten", BlitRleTeamBrighten, GameBlitMember::kBrighten, false, true},
    {"TeamBrightenMirrored", BlitRleTeamBrightenMirrored, GameBlitMember::kBrighten, true, true},
    {"TeamBlendTable", BlitRleTeamBlendTable, GameBlitMember::kBlendTable, false, true},
};

// Channels as levels, and back.
struct Levels {
  int r, g, b;
};

class GameBlittersTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    display_.Open(kW, kH, GetParam());
    sprite_ = display_.Load(sprite);
    ASSERT_GE(sprite_, 0);
    gGameBlit.teamSlot = 2;
    gGameBlit.alpha = 20;
    gGameBlit.shift = 3;
    gGameBlit.columnLimit = 5;
    gGameBlit.brightenRed = 4u << RedShift();
    gGameBlit.brightenGreen = 32u << 5;  // past the top: saturates
    gGameBlit.brightenBlue = 6;
  }
  void TearDown() override { display_.Close(); }

  bool is555() const { return display_.is555(); }
  int RedShift() const { return is555() ? 10 : 11; }
  int GreenLevels() const { return is555() ? 32 : 64; }
  Levels Split(uint16_t v) const {
    return {(v >> RedShift()) & 31, (v >> 5) & (GreenLevels() - 1), v & 31};
  }
  uint16_t Join(Levels l) const { return static_cast<uint16_t>(l.r << RedShift() | l.g << 5 | l.b); }
  const uint16_t* Colours() const { return gPaletteStore.colourTables[1].data(); }

  // What one member makes of colour index c over destination d in sprite
  // column `column`, from the rules written per channel.
  uint16_t Expected(const Member& m, uint8_t c, uint16_t d, int column) const {
    const uint16_t s = Colours()[c];
    const Levels S = Split(s), D = Split(d);
    const uint16_t shadow = Join({D.r / 2, D.g / 2, D.b / 2});
    const GameBlitParams& p = gGameBlit;
    switch (m.form) {
      case GameBlitMember::kTeam: return c == 1 ? shadow : s;
      case GameBlitMember::kBlend: {
        if (c == 1) return d;
        const int a = p.alpha;
        return Join({S.r * a / 32 + D.r * (31 - a) / 32, S.g * a / 32 + D.g * (31 - a) / 32,
                     S.b * a / 32 + D.b * (31 - a) / 32});
      }
      case GameBlitMember::kColumnLimit: return c == 1 ? shadow : column < p.columnLimit ? s : d;
      case GameBlitMember::kShifted: return Colours()[(c + p.shift) % 256];
      case GameBlitMember::kOrBlue: return c == 1 ? shadow : static_cast<uint16_t>(s | 0x1F);
      case GameBlitMember::kTintRed: return c == 1 ? shadow : static_cast<uint16_t>(s | (is555() ? 0x6000 : 0xC000));
      case GameBlitMember::kTintGreen: return c == 1 ? shadow : static_cast<uint16_t>(s | (is555() ? 0x0300 : 0x0600));
      case GameBlitMember::kTintBlue:
      case GameBlitMember::kTeamTintBlue: return c == 1 ? shadow : static_cast<uint16_t>(s | 0x18);
      case GameBlitMember::kGrey: {
        if (c == 1) return shadow;
        const int g = (S.r + (is555() ? S.g : S.g / 2) + S.b) / 4;
        return Join({g, is555() ? g : 2 * g, g});
      }
      case GameBlitMember::kBrighten: {
        if (c == 1) return shadow;
        return Join({std::min<int>(S.r + static_cast<int>(p.brightenRed >> RedShift()), 31),
                     std::min<int>(S.g + static_cast<int>(p.brightenGreen >> 5), GreenLevels() - 1),
                     std::min<int>(S.b + static_cast<int>(p.brightenBlue), 31)});
      }
      case GameBlitMember::kBlendTable:
        return Join({blit_test::BlendLevel(4, D.r, S.r, 32), blit_test::BlendLevel(4, D.g, S.g, GreenLevels()),
                     blit_test::BlendLevel(4, D.b, S.b, 32)});
    }
    return d;
  }

  // The screen after drawing member m at (x, y) over `before`, pixel by pixel.
  std::vector<uint16_t> Reference(const Member& m, const std::vector<uint16_t>& before, int x, int y) const {
    return Reference(m, sprite, before, x, y);
  }
  std::vector<uint16_t> Reference(const Member& m, const TestSprite& drawn, const std::vector<uint16_t>& before,
                                  int x, int y) const {
    std::vector<uint16_t> out = before;
    const SpriteHeader& h = drawn.header;
    for (int r = 0; r < h.height; ++r)
      for (int c = 0; c < h.width; ++c) {
        const uint8_t index = drawn.picture[r * h.width + c];
        if (index == 0) continue;
        const int px = m.mirrored ? x + h.vx + h.width - c : x + h.rx + c;
        const int py = (m.mirrored ? y + h.vy : y + h.ry) + r;
        if (px < 0 || px >= kW || py < 0 || py >= kH) continue;
        uint16_t& d = out[py * kW + px];
        d = Expected(m, index, d, c);
      }
    return out;
  }

  static constexpr int kW = 40, kH = 24;
  render_test::RenderDisplay display_;
  TestSprite sprite = MakeSprite();
  int32_t sprite_ = -1;
};

// Every member and mirrored twin, inside the screen and hanging over each of
// its edges (3 rows above the top among them), against the rules per channel.
TEST_P(GameBlittersTest, EveryMemberDrawsItsRulePerPixelAndClips) {
  const struct {
    int x, y;
  } kPlaces[] = {{10, 6}, {-5, 4}, {32, 2}, {14, -4}, {20, 19}, {-13, 0}, {40, 30}};
  for (const Member& m : kMembers)
    for (const auto& at : kPlaces) {
      SCOPED_TRACE(testing::Message() << m.name << " at " << at.x << ", " << at.y);
      display_.Fill(0);
      for (size_t i = 0; i < display_.Screen().size(); ++i)
        display_.Screen()[i] = static_cast<uint16_t>(0x1111 * (i % 7 + 1) ^ (i * 0x0841));
      if (is555())
        for (uint16_t& v : display_.Screen()) v &= 0x7FFF;
      const std::vector<uint16_t> before = display_.Screen();
      m.blit(sprite_, at.x, at.y);
      if (m.team) {
        // The team members write slot 2's colours into the sprite's table first.
        for (int k = 0; k < 10; ++k) ASSERT_EQ(Colours()[245 + k], gPaletteStore.colourTables[0][32 + k]);
      }
      EXPECT_TRUE(testsupport::Pixels16Equal(m.name, display_.Screen(), Reference(m, before, at.x, at.y), kW, kH,
                                             display_.Layout()));
    }
}

// Rows long enough for the blitters' eight-codes-at-once path: colour runs
// of every length up to 37, shadows and holes at every place within a run
// of eight, team indexes, long transparent runs.
TestSprite MakeWideSprite() {
  constexpr int kWide = 37, kRows = 7;
  std::vector<uint8_t> p(kWide * kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kWide; ++c) {
      uint8_t v = static_cast<uint8_t>(2 + (c * 7 + r * 31) % 240);
      switch (r) {
        case 1: v = c % 9 == 4 ? 0 : c % 13 == 0 ? 1 : v; break;
        case 2: v = c >= 10 && c <= 20 ? 0 : static_cast<uint8_t>(245 + c % 10); break;
        case 3: v = c % 2 ? 1 : v; break;
        case 4: v = c >= 16 && c <= 18 ? 0 : c == 27 ? 1 : v; break;
        case 5: v = c < 7 ? 0 : v; break;
        case 6: v = c % 10 == 9 ? 1 : c % 11 == 5 ? 0 : v; break;
        default: break;
      }
      p[r * kWide + c] = v;
    }
  return TestSprite(kWide, kRows, p, 2, 1, -3, 2);
}

// The same rules over wide rows, inside the screen and cut at each edge at
// many places within a group of eight columns.
TEST_P(GameBlittersTest, WideRowsDrawTheirRulePerPixelWhereverTheyAreCut) {
  const TestSprite wide = MakeWideSprite();
  const int32_t index = display_.Load(wide);
  ASSERT_GE(index, 0);
  gGameBlit.columnLimit = 13;
  for (const Member& m : kMembers)
    for (const int x : {1, -1, -4, -9, -13, -22, -30, 4, 7, 11, 14, 20, 28})
      for (const int y : {3, -2, 19}) {
        SCOPED_TRACE(testing::Message() << m.name << " at " << x << ", " << y);
        for (size_t i = 0; i < display_.Screen().size(); ++i)
          display_.Screen()[i] = static_cast<uint16_t>(0x1111 * (i % 7 + 1) ^ (i * 0x0841));
        if (is555())
          for (uint16_t& v : display_.Screen()) v &= 0x7FFF;
        const std::vector<uint16_t> before = display_.Screen();
        m.blit(index, x, y);
        ASSERT_TRUE(testsupport::Pixels16Equal(m.name, display_.Screen(), Reference(m, wide, before, x, y), kW, kH,
                                               display_.Layout()));
      }
}

// Random sprites of odd widths up to 38 (colour runs longer than the 32
// codes the AVX-512 drawers take at once, shadows inside runs, transparent
// runs anywhere, rows that start or end transparent), drawn by every member
// on the AVX-512 path (where the CPU has it) and on the AVX2 (where it has
// that) and SSE2 builds of the portable one, inside the screen and across
// each of its edges, against the rules per pixel.
TEST_P(GameBlittersTest, RandomSpritesDrawTheirRulePerPixelOnEveryPath) {
  uint32_t seed = 97;
  const auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % bound);
  };
  gGameBlit.brightenRed = 9u << RedShift();
  for (int round = 0; round < 40; ++round) {
    const int w = 1 + next(38), h = 1 + next(4);
    std::vector<uint8_t> picture;
    while (picture.size() < static_cast<size_t>(w) * h) {
      const bool opaque = next(3) != 0;
      for (int n = 1 + next(next(3) == 0 ? 40 : 9); n > 0; --n)
        picture.push_back(opaque ? static_cast<uint8_t>(next(6) == 0 ? 1 : 2 + next(254)) : 0);
    }
    picture.resize(static_cast<size_t>(w) * h);
    const TestSprite drawn(w, h, picture, next(5) - 2, next(3) - 1, next(5) - 2, next(3) - 1);
    const int32_t index = display_.Load(drawn);
    ASSERT_GE(index, 0);
    gGameBlit.columnLimit = next(w + 2);
    const int x = next(3) == 0 ? next(kW + w) - w : next(std::max(1, kW - w - 2)) + 2;
    const int y = next(kH + h) - h;
    for (const auto& [wide, avx2] : {std::pair{true, true}, std::pair{false, true}, std::pair{false, false}})
      for (const Member& m : kMembers) {
        SCOPED_TRACE(testing::Message() << m.name << (wide ? " wide" : avx2 ? " AVX2" : " SSE2") << ", round " << round
                                        << " at " << x << ", " << y);
        for (size_t i = 0; i < display_.Screen().size(); ++i)
          display_.Screen()[i] = static_cast<uint16_t>(0x1111 * (i % 7 + 1) ^ (i * 0x0841));
        if (is555())
          for (uint16_t& v : display_.Screen()) v &= 0x7FFF;
        const std::vector<uint16_t> before = display_.Screen();
        const bool was = BlitAllowAvx512(wide), wasAvx2 = GameBlitAllowAvx2(avx2);
        m.blit(index, x, y);
        BlitAllowAvx512(was);
        GameBlitAllowAvx2(wasAvx2);
        ASSERT_TRUE(testsupport::Pixels16Equal(m.name, display_.Screen(), Reference(m, drawn, before, x, y), kW, kH,
                                               display_.Layout()));
      }
  }
}

// Tables that are not the display's formulas are read, eight codes at a
// time or one: every drawn pixel is the ORed constant entries.
TEST_P(GameBlittersTest, BlendTableReadsTablesThatAreNotTheFormulas) {
  const TestSprite wide = MakeWideSprite();
  const int32_t index = display_.Load(wide);
  SpriteView view;
  ASSERT_TRUE(SpriteViewOf(index, false, view));
  const std::vector<uint16_t> red(32 * 32, 0x0800), green(64 * 64, 0x0020), blue(32 * 32, 0x0001);
  BlitFormat format = CurrentBlitFormat();
  ASSERT_TRUE(format.blend[3].formula);
  format.blend[3] = {red.data(), green.data(), blue.data(), false};
  display_.Fill(0);
  GameBlitDraw(BlitClipSurface(), format, gGameBlit, GameBlitMember::kBlendTable, false, view, 0, 0);
  for (int r = 0; r < wide.header.height; ++r)
    for (int c = 0; c < wide.header.width; ++c)
      ASSERT_EQ(display_.At(c + wide.header.rx, r + wide.header.ry),
                wide.picture[r * wide.header.width + c] == 0 ? 0 : 0x0821)
          << c << ", " << r;
}

// Every source level of each channel over every destination level, mirrored
// or not, on every path: codes 1-255 in each of 64 rows, colour c of levels
// (c & 31, c & green top, c / 8 & 31) over row k's (k & 31, k & green top,
// k + column & 31).
TEST_P(GameBlittersTest, BlendTableMixesEverySourceLevelOverEveryDestinationLevel) {
  constexpr int kCodes = 255, kRows = 64;
  const int gTop = GreenLevels() - 1;
  std::vector<uint8_t> picture(kCodes * kRows);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(1 + i % kCodes);
  const TestSprite all(kCodes, kRows, picture);
  std::vector<uint16_t> colours(256);
  for (int c = 0; c < 256; ++c) colours[c] = Join({c & 31, c & gTop, c / 8 & 31});
  std::vector<uint16_t> before(kCodes * kRows);
  for (int k = 0; k < kRows; ++k)
    for (int j = 0; j < kCodes; ++j) before[k * kCodes + j] = Join({k & 31, k & gTop, (k + j) & 31});
  const BlitFormat format = CurrentBlitFormat();
  for (const bool mirrored : {false, true})
    for (const auto& [wide, avx2] : {std::pair{true, true}, std::pair{false, true}, std::pair{false, false}}) {
      SCOPED_TRACE(testing::Message() << (mirrored ? "mirrored " : "") << (wide ? "wide" : avx2 ? "AVX2" : "SSE2"));
      std::vector<uint16_t> pixels = before;
      const bool was = BlitAllowAvx512(wide), wasAvx2 = GameBlitAllowAvx2(avx2);
      // Mirrored, code k + 1 lands at column kCodes - 1 - k from x = -1.
      GameBlitDraw({pixels.data(), kCodes, kCodes, kRows}, format, gGameBlit, GameBlitMember::kBlendTable, mirrored,
                   all.Rle(colours.data()), mirrored ? -1 : 0, 0);
      BlitAllowAvx512(was);
      GameBlitAllowAvx2(wasAvx2);
      for (int k = 0; k < kRows; ++k)
        for (int j = 0; j < kCodes; ++j) {
          const int at = k * kCodes + (mirrored ? kCodes - 1 - j : j);
          const Levels S = Split(colours[1 + j]), D = Split(before[at]);
          const uint16_t mixed = Join({blit_test::BlendLevel(4, D.r, S.r, 32),
                                       blit_test::BlendLevel(4, D.g, S.g, GreenLevels()),
                                       blit_test::BlendLevel(4, D.b, S.b, 32)});
          ASSERT_EQ(pixels[at], mixed) << "code " << 1 + j << ", row " << k;
        }
    }
}

TEST_P(GameBlittersTest, ASpriteThreeRowsAboveTheScreenSkipsThemByTheirCounts) {
  // ry = 1: drawn at y = -4 the sprite's top row lies at -3.
  display_.Fill(kBackground);
  BlitRleShadowPlain(sprite_, 10, -4);
  for (int x = 0; x < kW; ++x) {
    // Row 0 of the screen shows sprite row 3 (the team row), entry 245 + column - 1.
    const int c = x - 11;
    if (c >= 1 && c <= 10) {
      EXPECT_EQ(display_.At(x, 0), Colours()[245 + c - 1]) << x;
    }
  }
  // Nothing past the sprite's last row.
  for (int x = 0; x < kW; ++x) EXPECT_EQ(display_.At(x, 6), kBackground);
}

TEST_P(GameBlittersTest, AMirroredRowRunsFromXPlusWidthToXPlusOne) {
  // A one-row sprite 1..5 with vx = 0: first pixel at x + 5, last at x + 1.
  const int32_t line = display_.Load(TestSprite(5, 1, {2, 3, 4, 5, 6}, 0, 0, 0, 0));
  display_.Fill(kBackground);
  BlitRleTeamMirrored(line, 10, 2);
  EXPECT_EQ(display_.At(10, 2), kBackground);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(display_.At(15 - i, 2), Colours()[2 + i]) << i;
  EXPECT_EQ(display_.At(16, 2), kBackground);
}

// Drawn whole inside the screen, the plain member comes from the sprite's
// pre-coloured form, which must follow the sprite: owners in turn, a colour
// of its table changed and a code of its rows changed all draw exactly as
// the rules say, mirrored or not.
TEST_P(GameBlittersTest, PreColouredDrawsFollowOwnersTablesAndCodes) {
  const auto drawsAsTheRules = [&](const char* what) {
    for (const Member* m : {&kMembers[0], &kMembers[1], &kMembers[5]}) {
      display_.Fill(kBackground);
      const std::vector<uint16_t> before = display_.Screen();
      m->blit(sprite_, 10, 6);
      EXPECT_TRUE(testsupport::Pixels16Equal(std::string(what) + " " + m->name, display_.Screen(),
                                             Reference(*m, before, 10, 6), kW, kH, display_.Layout()));
    }
  };
  for (const uint8_t slot : {2, 5, 2, 0}) {
    gGameBlit.teamSlot = slot;
    drawsAsTheRules("owner");
  }
  {
    // Owners taking turns within one paint, each form compared once in it.
    const PrecolouredPaintScope paint;
    for (const uint8_t slot : {2, 5, 2, 0, 20, 5, 20}) {
      gGameBlit.teamSlot = slot;
      drawsAsTheRules("owner in a paint");
    }
  }
  gPaletteStore.colourTables[1][15] = static_cast<uint16_t>(gPaletteStore.colourTables[1][15] ^ 0x0421);
  {
    const PrecolouredPaintScope paint;
    drawsAsTheRules("a colour changed since the last paint");
  }
  gPaletteStore.colourTables[1][15] = static_cast<uint16_t>(gPaletteStore.colourTables[1][15] ^ 0x0421);
  drawsAsTheRules("a changed colour");
  // Row 1 begins with a shadow, then code 15; it becomes 16.
  uint8_t* rows = gSpriteStore.data[sprite_].get();
  uint8_t* row1 = rows + 2 + plat::ReadLE<uint16_t>(rows) + 2;
  ASSERT_EQ(row1[1], 15);
  row1[1] = 16;
  sprite.picture[12 + 1] = 16;
  drawsAsTheRules("a changed code");
}

TEST_P(GameBlittersTest, TeamColoursStayForALaterPlainBlitOfTheSamePalette) {
  const int32_t other = display_.Load(TestSprite(3, 1, {245, 250, 254}));
  gGameBlit.teamSlot = 2;
  BlitRleTeam(sprite_, 0, 0);
  display_.Fill(kBackground);
  BlitRleShadowPlain(other, 0, 0);
  const ColourTable& system = gPaletteStore.colourTables[0];
  EXPECT_EQ(display_.At(0, 0), system[32]);
  EXPECT_EQ(display_.At(1, 0), system[37]);
  EXPECT_EQ(display_.At(2, 0), system[41]);
  // A slot above 15 has no colours to copy: the table keeps slot 2's.
  gGameBlit.teamSlot = 16;
  BlitRleTeam(sprite_, 0, 0);
  EXPECT_EQ(gPaletteStore.colourTables[1][245], system[32]);
}

TEST_P(GameBlittersTest, PixelRulesAtTheirLimits) {
  // One pixel of colour index 2, set to the colour each case needs.
  const int32_t dot = display_.Load(TestSprite(1, 1, {2}));
  const int32_t shadowDot = display_.Load(TestSprite(1, 1, {1}));
  ColourTable& colours = gPaletteStore.colourTables[1];
  const uint16_t white = is555() ? 0x7FFF : 0xFFFF;
  const int gTop = GreenLevels() - 1;

  // Blend 31 keeps 31/32 of the source over black.
  colours[2] = white;
  display_.Fill(0);
  gGameBlit.alpha = 31;
  BlitRleBlend(dot, 0, 0);
  EXPECT_EQ(display_.At(0, 0), Join({30, gTop * 31 / 32, 30}));
  // Alphas outside 0-31 are taken into it.
  gGameBlit.alpha = 99;
  display_.Fill(0);
  BlitRleBlend(dot, 0, 0);
  EXPECT_EQ(display_.At(0, 0), Join({30, gTop * 31 / 32, 30}));

  // Grey of red 31, green top, blue 0.
  colours[2] = Join({31, gTop, 0});
  BlitRleGrey(dot, 0, 0);
  EXPECT_EQ(display_.At(0, 0), Join({15, is555() ? 15 : 30, 15}));

  // Brighten: the red ramp's entry 15 (32 units) lies past red's top and
  // saturates without touching green.
  colours[2] = Join({3, 5, 7});
  gGameBlit.brightenRed = 32u << RedShift();
  gGameBlit.brightenGreen = 0;
  gGameBlit.brightenBlue = 1;
  BlitRleTeamBrighten(dot, 0, 0);
  EXPECT_EQ(display_.At(0, 0), Join({31, 5, 8}));
  EXPECT_EQ(32u << 11, 0x10000u);
  // An amount near 2^32 saturates the channel on every path too (a 32-bit
  // sum wrapped it dark).
  gGameBlit.brightenRed = 0xFFFFFFF0u;
  for (const auto& [wide, avx2] : {std::pair{true, true}, std::pair{false, true}, std::pair{false, false}}) {
    const bool was = BlitAllowAvx512(wide), wasAvx2 = GameBlitAllowAvx2(avx2);
    BlitRleTeamBrighten(dot, 0, 0);
    BlitAllowAvx512(was);
    GameBlitAllowAvx2(wasAvx2);
    EXPECT_EQ(display_.At(0, 0), Join({31, 5, 8})) << wide << avx2;
  }

  // Shadow halves each channel.
  display_.At(0, 0) = Join({31, gTop, 31});
  BlitRleShadowPlain(shadowDot, 0, 0);
  EXPECT_EQ(display_.At(0, 0), Join({15, gTop / 2, 15}));

  // The shifted member draws index 1 as colour 1 + shift.
  gGameBlit.shift = 1;
  BlitRleShifted(shadowDot, 0, 0);
  EXPECT_EQ(display_.At(0, 0), colours[2]);

  // Column limit 0: no colour, the shadow still darkens.
  const int32_t pair = display_.Load(TestSprite(2, 1, {2, 1}));
  display_.Fill(white);
  gGameBlit.columnLimit = 0;
  BlitRleColumnLimit(pair, 0, 0);
  EXPECT_EQ(display_.At(0, 0), white);
  EXPECT_EQ(display_.At(1, 0), Join({15, gTop / 2, 15}));
}

TEST_P(GameBlittersTest, TintMasksFollowTheLayout) {
  gGameBlit = GameBlitParams{};
  gGameBlit.redTint = 0;
  BlitSetChannelMasks();
  EXPECT_EQ(gGameBlit.redTint, is555() ? 0x6000 : 0xC000);
  EXPECT_EQ(gGameBlit.greenTint, is555() ? 0x0300 : 0x0600);
  EXPECT_EQ(gGameBlit.blueTint, 0x0018);
  EXPECT_EQ(gGameBlit.teamBlueTint, 0x0018);
}

TEST_P(GameBlittersTest, IndexesTheStoreDoesNotHoldDrawNothing) {
  display_.Fill(kBackground);
  const std::vector<uint16_t> before = display_.Screen();
  for (const Member& m : kMembers) {
    m.blit(-1, 5, 5);
    m.blit(gSpriteStore.count, 5, 5);
  }
  EXPECT_EQ(display_.Screen(), before);
}

// Every member drawn once on a grid, some over the screen's edges: the
// picture a person looks at when a rule changes.
TEST_P(GameBlittersTest, GoldenPictureOfEveryMember) {
  display_.Close();
  constexpr int kGw = 120, kGh = 60;
  display_.Open(kGw, kGh, GetParam());
  sprite_ = display_.Load(sprite);
  gGameBlit.teamSlot = 3;
  gGameBlit.alpha = 18;
  gGameBlit.shift = 7;
  gGameBlit.columnLimit = 6;
  gGameBlit.brightenRed = 6u << RedShift();
  gGameBlit.brightenGreen = 6u << 5;
  gGameBlit.brightenBlue = 40;
  for (int y = 0; y < kGh; ++y)
    for (int x = 0; x < kGw; ++x)
      display_.At(x, y) = Join({(x / 4) % 32, (y * 2) % GreenLevels(), ((x + y) / 3) % 32});
  int i = 0;
  for (const Member& m : kMembers) {
    m.blit(sprite_, 2 + (i % 7) * 16, 2 + (i / 7) * 13);
    ++i;
  }
  BlitRleTeam(sprite_, -6, 46);
  BlitRleTeamMirrored(sprite_, kGw - 7, 45);
  BlitRleGreyMirrored(sprite_, 60, kGh - 4);
  const char* file = GetParam() ? "blitters_555.png" : "blitters_565.png";
  EXPECT_TRUE(testsupport::MatchesGoldenPng("blitters", display_.Image(),
                                            testsupport::SourcePath(FEN_RENDER_GOLDEN_DIR) / file));
}

INSTANTIATE_TEST_SUITE_P(Layouts, GameBlittersTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Rgb555" : "Rgb565"; });

}  // namespace
