/*
 * Checks the blitters that draw into a surface passed by the caller, without stores or a clip
 * window. Sprites are encoded from a plain picture of colour indexes, drawn, and compared with the
 * expected buffer. Small cases spell that buffer out by hand for clipping, offsets, shadow, haze,
 * mirroring and unpacked sprites. Larger ones build it with ModelDraw, which handles one pixel at
 * a time straight from the picture and so shares neither the row walk nor the run decoding of the
 * code it checks.
 */
#include "w95_lib/blit/sprite_blitters.h"

#include <gtest/gtest.h>

#include "w95_lib/blit/tests/blit_fixtures.h"

namespace {

using blit_test::Canvas;
using blit_test::TestSprite;
using testsupport::Pixels16Equal;

// Its two bytes differ, so it cannot be confused with a colour from Readable, and its top bit is
// clear, so it fits both layouts.
constexpr uint16_t kBg = 0x4208;

// colours[c] = 0x0101 x c, easy to read in a golden buffer.
std::vector<uint16_t> Readable() {
  std::vector<uint16_t> colours(256);
  // Both bytes equal the index, so 0x0909 in a failure reads as index 9. The largest product, for
  // 255, is 0xFFFF and still fits.
  for (int c = 0; c < 256; ++c) colours[c] = static_cast<uint16_t>(0x0101 * c);
  return colours;
}

// 3 x 2:  1 . 2
//         . 3 3
TestSprite Small() { return TestSprite(3, 2, {1, 0, 2, 0, 3, 3}); }

struct EdgeCase {
  const char* name;
  int x, y;
  std::vector<uint16_t> expected;  // 4 x 3, kBg where untouched
};

// Keeps the test names short and stable: ctest lists each case by its name.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class RoutineZeroEdges : public ::testing::TestWithParam<EdgeCase> {};

// Routine 0 copies colours without looking at their channels, so one expected buffer has to hold
// for both layouts.
TEST_P(RoutineZeroEdges, ClipsAtTheEdge) {
  const EdgeCase& c = GetParam();
  const std::vector<uint16_t> colours = Readable();
  const TestSprite sprite = Small();
  for (bool is555 : {false, true}) {
    Canvas canvas(4, 3, kBg);
    BlitSprite(canvas.Surface(), BlitFormatForLayout(is555), BLIT_PLAIN, sprite.Rle(colours.data()), c.x, c.y);
    EXPECT_TRUE(Pixels16Equal(c.name, canvas.pixels, c.expected, 4, 3, blit_test::LayoutOf(is555)));
  }
}

constexpr uint16_t B = kBg;
// In top_left the first row lies above the surface and the second starts at column -1, so its
// transparent pixel is cut and the two 3s land in columns 0 and 1. In right the sprite starts at
// column 2, so index 2 would fall in column 4 and is dropped, while the first 3 below it still
// fits in column 3.
INSTANTIATE_TEST_SUITE_P(
    Golden, RoutineZeroEdges,
    ::testing::Values(EdgeCase{"inside", 1, 1, {B, B, B, B, B, 0x0101, B, 0x0202, B, B, 0x0303, 0x0303}},
                      EdgeCase{"top_left", -1, -1, {0x0303, 0x0303, B, B, B, B, B, B, B, B, B, B}},
                      EdgeCase{"right", 2, 1, {B, B, B, B, B, B, 0x0101, B, B, B, B, 0x0303}},
                      EdgeCase{"bottom", 0, 2, {B, B, B, B, B, B, B, B, 0x0101, B, 0x0202, B}},
                      EdgeCase{"left", -2, 0, {0x0202, B, B, B, 0x0303, B, B, B, B, B, B, B}},
                      EdgeCase{"above", 0, -2, std::vector<uint16_t>(12, B)},
                      EdgeCase{"beyond_right", 4, 0, std::vector<uint16_t>(12, B)},
                      EdgeCase{"beyond_left", -3, 0, std::vector<uint16_t>(12, B)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlitSprite, OffsetsPlaceTheSprite) {
  const std::vector<uint16_t> colours = Readable();
  // Drawn at (1, 2), the only pixel lands at (1 + 2, 2 - 1) = (3, 1).
  const TestSprite sprite(1, 1, {9}, /*rx=*/2, /*ry=*/-1);
  Canvas canvas(4, 3, kBg);
  BlitSprite(canvas.Surface(), BlitFormatForLayout(false), BLIT_PLAIN, sprite.Rle(colours.data()), 1, 2);
  EXPECT_EQ(canvas.at(3, 1), 0x0909);
}

TEST(BlitSprite, RowsAboveTheWindowArePassedOverByTheirCounts) {
  // Rows of different code lengths: a wrong skip would misplace every later row.
  const std::vector<uint16_t> colours = Readable();
  // Drawn at y = -2, the first two rows get surface rows -2 and -1. Cast to unsigned these become
  // huge and fail the range test, but they are not past the bottom, so the walk adds their byte
  // count and goes on to the third row.
  const TestSprite sprite(4, 4, {1, 2, 3, 4, 0, 0, 0, 5, 6, 0, 7, 0, 8, 8, 8, 8});
  Canvas canvas(4, 2, kBg);
  BlitSprite(canvas.Surface(), BlitFormatForLayout(false), BLIT_PLAIN, sprite.Rle(colours.data()), 0, -2);
  const std::vector<uint16_t> expected = {0x0606, B, 0x0707, B, 0x0808, 0x0808, 0x0808, 0x0808};
  EXPECT_TRUE(Pixels16Equal("rows_above", canvas.pixels, expected, 4, 2));
}

TEST(BlitSprite, UnknownRoutineDrawsNothing) {
  const std::vector<uint16_t> colours = Readable();
  const TestSprite sprite = Small();
  Canvas canvas(4, 3, kBg);
  for (int routine : {-1, 10, 1000})
    BlitSprite(canvas.Surface(), BlitFormatForLayout(false), routine, sprite.Rle(colours.data()), 0, 0);
  EXPECT_EQ(canvas.pixels, std::vector<uint16_t>(12, kBg));
}

TEST(BlitSprite, ShadowHalvesUnderIndexOneAndDrawsOtherIndexes) {
  const std::vector<uint16_t> colours = Readable();
  const TestSprite sprite(3, 1, {1, 0, 2});
  struct Case {
    bool is555;
    uint16_t under;
    uint16_t halved;
  };
  // The lowest bit of each channel is masked off before the shift so that it cannot slide into the
  // channel below: 0xFFFF & 0xF7DE = 0xF7DE, and half of that is 0x7BEF.
  for (const Case& c : {Case{false, 0xFFFF, 0x7BEF}, Case{true, 0x7FFF, 0x3DEF}}) {
    Canvas canvas(3, 1, c.under);
    BlitSprite(canvas.Surface(), BlitFormatForLayout(c.is555), BLIT_SHADOW, sprite.Rle(colours.data()), 0, 0);
    const std::vector<uint16_t> expected = {c.halved, c.under, 0x0202};
    EXPECT_TRUE(Pixels16Equal("shadow", canvas.pixels, expected, 3, 1, blit_test::LayoutOf(c.is555)));
  }
}

TEST(BlitSprite, HazeTakesThePixelToTheRightAndStopsTwoColumnsShortOfTheEdge) {
  const std::vector<uint16_t> colours = Readable();
  // Index 1 draws nothing, index 2 and above shift the background.
  const TestSprite sprite(6, 1, {2, 1, 5, 0, 2, 2});
  for (bool is555 : {false, true}) {
    Canvas canvas(6, 1);
    for (int i = 0; i < 6; ++i) canvas.at(i, 0) = static_cast<uint16_t>(0x10 + i);
    BlitSprite(canvas.Surface(), BlitFormatForLayout(is555), BLIT_HAZE, sprite.Rle(colours.data()), 0, 0);
    // Columns 4 and 5 (width - 2 and beyond) are not written.
    const std::vector<uint16_t> expected = {0x11, 0x11, 0x13, 0x13, 0x14, 0x15};
    EXPECT_TRUE(Pixels16Equal("haze", canvas.pixels, expected, 6, 1, blit_test::LayoutOf(is555)));
  }
}

TEST(BlitSprite, BlendModesFollowTheirFormulasInBothLayouts) {
  for (bool is555 : {false, true}) {
    const blit_test::FormulaBlendTables tables(is555);
    const BlitFormat format = tables.Format(is555);
    const std::vector<uint16_t> colours = blit_test::TestColours(is555);
    std::vector<uint8_t> picture(16 * 16);
    // 37 and 255 share no factor, so the 256 pixels go through every index from 1 to 255 and only
    // the last repeats an earlier one. None is 0, so the expected buffer needs no test for
    // transparency.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 37 % 255 + 1);
    const TestSprite sprite(16, 16, picture);
    for (int mode = 1; mode <= 7; ++mode) {
      Canvas canvas = Canvas::Pattern(16, 16);
      if (is555)
        for (uint16_t& p : canvas.pixels) p &= 0x7FFF;
      std::vector<uint16_t> expected = canvas.pixels;
      for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = blit_test::ReferenceBlend(mode, colours[picture[i]], expected[i], is555);
      BlitSprite(canvas.Surface(), format, mode, sprite.Rle(colours.data()), 0, 0);
      EXPECT_TRUE(Pixels16Equal("blend" + std::to_string(mode), canvas.pixels, expected, 16, 16,
                                blit_test::LayoutOf(is555)));
    }
  }
}

TEST(BlitSprite, BlendEdgeCases) {
  for (bool is555 : {false, true}) {
    const blit_test::FormulaBlendTables tables(is555);
    const BlitFormat format = tables.Format(is555);
    std::vector<uint16_t> colours(256);
    colours[1] = is555 ? 0x5A5A & 0x7FFF : 0xA5A5;
    // Black is given to index 2 because index 0 would be skipped as transparent, and the unchanged
    // pixel would then say nothing about mode 2.
    colours[2] = 0;  // black
    const TestSprite sprite(1, 1, {1});
    const TestSprite black(1, 1, {2});
    Canvas canvas(1, 1, colours[1]);
    BlitSprite(canvas.Surface(), format, 7, sprite.Rle(colours.data()), 0, 0);
    EXPECT_EQ(canvas.at(0, 0), 0) << "mode 7 of a pixel over itself is black";
    Canvas under(1, 1, 0x1234 & (is555 ? 0x7FFF : 0xFFFF));
    const uint16_t before = under.at(0, 0);
    BlitSprite(under.Surface(), format, 2, black.Rle(colours.data()), 0, 0);
    EXPECT_EQ(under.at(0, 0), before) << "mode 2 of black leaves the pixel";
  }
}

// The model: each decoded pixel of the sprite placed at (x + rx, y + ry) with
// its own clip test and its routine's rule.
Canvas ModelDraw(const Canvas& canvas, const TestSprite& sprite, int routine, const BlitFormat& format,
                 const std::vector<uint16_t>& colours, int x, int y, bool is555) {
  // The draw happens on a copy, so the caller can still pass the untouched canvas to the blitter.
  // Pixels are visited left to right, so when haze reads the column to the right, that column
  // still holds its old value.
  Canvas expected = canvas;
  const SpriteHeader& h = sprite.header;
  for (int r = 0; r < h.height; ++r)
    for (int i = 0; i < h.width; ++i) {
      const uint8_t c = sprite.picture[static_cast<size_t>(r) * h.width + i];
      const int px = x + h.rx + i, py = y + h.ry + r;
      // For haze on a surface 6 wide the limit is 4: the last column written is 3 and the last one
      // read is 4.
      const int limit = routine == BLIT_HAZE ? canvas.width - 2 : canvas.width;
      if (c == 0 || px < 0 || px >= limit || py < 0 || py >= canvas.height) continue;
      uint16_t& d = expected.at(px, py);
      if (routine == 0) d = colours[c];
      else if (routine <= 7) d = blit_test::ReferenceBlend(routine, colours[c], d, is555);
      else if (routine == BLIT_HAZE) d = c == 1 ? d : expected.at(px + 1, py);
      else d = c == 1 ? static_cast<uint16_t>((d & format.shadowMask) >> 1) : colours[c];
    }
  return expected;
}

// Every routine at every position around a small surface against the model.
TEST(BlitSprite, EveryRoutineAgreesWithAPerPixelModelAtEveryPosition) {
  // The rows begin and end with both opaque and transparent pixels. With rx = 1 and ry = -1, the
  // ranges below take the sprite from columns -6 to -2 through to 9 to 13, and from rows -7 to -4
  // through to 6 to 9, so it starts and finishes wholly outside the 6 x 5 surface on each axis.
  const TestSprite sprite(5, 4, {1, 2, 0, 0, 3, 0, 4, 4, 1, 0, 5, 0, 0, 0, 6, 1, 1, 7, 8, 9}, 1, -1);
  for (bool is555 : {false, true}) {
    const blit_test::FormulaBlendTables tables(is555);
    const BlitFormat format = tables.Format(is555);
    const std::vector<uint16_t> colours = blit_test::TestColours(is555);
    for (int routine = 0; routine < BLIT_ROUTINES; ++routine) {
      for (int y = -6; y <= 7; ++y) {
        for (int x = -7; x <= 8; ++x) {
          Canvas canvas = Canvas::Pattern(6, 5);
          if (is555)
            for (uint16_t& p : canvas.pixels) p &= 0x7FFF;
          const Canvas expected = ModelDraw(canvas, sprite, routine, format, colours, x, y, is555);
          BlitSprite(canvas.Surface(), format, routine, sprite.Rle(colours.data()), x, y);
          ASSERT_TRUE(Pixels16Equal("routine" + std::to_string(routine) + "_at_" + std::to_string(x) + "_" +
                                        std::to_string(y),
                                    canvas.pixels, expected.pixels, 6, 5, blit_test::LayoutOf(is555)));
        }
      }
    }
  }
}

// Wide random sprites, whose runs of pixels are long, short and cross every
// alignment, drawn wholly inside a surface and across its edges by every
// routine, against the model.
TEST(BlitSprite, WideRandomSpritesAgreeWithThePerPixelModel) {
  uint32_t seed = 45;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % bound);
  };
  const blit_test::FormulaBlendTables tables(false);
  const BlitFormat format = tables.Format(false);
  // A table with no period, so that a lookup that drops a bit of the code
  // shows.
  std::vector<uint16_t> colours(256);
  for (uint16_t& c : colours) c = static_cast<uint16_t>(next(65536));
  // Routine 0 is drawn by AVX-512 code where the CPU has it; every third
  // round keeps it on the portable code.
  for (int round = 0; round < 300; ++round) {
    // Allowing the wide code has an effect only where the CPU supports it; elsewhere these rounds
    // also test the portable code.
    const bool wide = round % 3 != 0;
    const bool was = BlitAllowAvx512(wide);
    const int w = 1 + next(80), h = 1 + next(5);
    std::vector<uint8_t> picture;
    while (picture.size() < static_cast<size_t>(w) * h) {
      const bool opaque = next(3) != 0;
      // One run in four may be up to 40 pixels long, the others up to 8. Runs ignore the row
      // width, so they can continue into the next row, and the resize below cuts off what the last
      // one adds too much.
      for (int n = 1 + next(next(4) == 0 ? 40 : 8); n > 0; --n) picture.push_back(opaque ? 1 + next(255) : 0);
    }
    picture.resize(static_cast<size_t>(w) * h);
    const TestSprite sprite(w, h, picture);
    // Routine 0 gets over half of the rounds, as it is the one with two implementations to
    // compare.
    const int routine = next(2) == 0 ? BLIT_PLAIN : next(BLIT_ROUTINES);
    // The width is at most 80, so the bound 96 - w is at least 16 and the modulo never divides by
    // zero. The largest x is 95 - w, which puts the last column at 94, inside the surface. One
    // round in four instead picks x from -40 to 59 and may cross an edge.
    const int x = next(4) == 0 ? next(100) - 40 : next(96 - w);  // mostly wholly inside
    const int y = next(12) - 3;
    Canvas canvas = Canvas::Pattern(96, 8);
    const Canvas expected = ModelDraw(canvas, sprite, routine, format, colours, x, y, false);
    BlitSprite(canvas.Surface(), format, routine, sprite.Rle(colours.data()), x, y);
    // The setting outlives the draw, so it is put back before the assertion, which leaves the test
    // at once when it fails.
    BlitAllowAvx512(was);
    ASSERT_TRUE(Pixels16Equal("random" + std::to_string(round) + (wide ? "_wide" : "_portable"), canvas.pixels, expected.pixels, 96, 8,
                              blit_test::LayoutOf(false)));
  }
}

TEST(BlitSpriteRleMirrored, FlipsTheRowsAndPlacesThemByTheMirrorOffsets) {
  const std::vector<uint16_t> colours = Readable();
  // The rx and ry of 9 would push the sprite off the surface, so any use of them in place of vx
  // and vy leaves the buffer empty.
  const TestSprite sprite(3, 2, {1, 0, 2, 0, 3, 3}, /*rx=*/9, /*ry=*/9, /*vx=*/-1, /*vy=*/1);
  Canvas canvas(4, 3, kBg);
  // Covers columns x + vx + 1 .. x + vx + 3 = 0 .. 2, rows 1 and 2.
  BlitSpriteRleMirrored(canvas.Surface(), sprite.Rle(colours.data()), 0, 0);
  const std::vector<uint16_t> expected = {B, B, B, B, 0x0202, B, 0x0101, B, 0x0303, 0x0303, B, B};
  EXPECT_TRUE(Pixels16Equal("mirrored", canvas.pixels, expected, 4, 3));
  Canvas clipped(4, 3, kBg);
  // The row starts at column 2 - 1 + 3 = 4, so index 1 is cut, the transparent pixel falls in
  // column 3 and index 2 lands in column 2.
  BlitSpriteRleMirrored(clipped.Surface(), sprite.Rle(colours.data()), 2, 1);  // columns 2 .. 4, row 2 only
  const std::vector<uint16_t> expected2 = {B, B, B, B, B, B, B, B, B, B, 0x0202, B};
  EXPECT_TRUE(Pixels16Equal("mirrored_clipped", clipped.pixels, expected2, 4, 3));
}

TEST(BlitSpritePlain, DrawsOpaqueBytesAndClipsAtEveryEdge) {
  const std::vector<uint16_t> colours = Readable();
  // With rx = 1, a draw at x = -1 starts exactly at column 0, and one at x = 4 starts at column 5,
  // past the right edge.
  const TestSprite sprite(3, 2, {1, 0, 2, 0, 3, 3}, 1, 0);
  struct Case {
    int x, y;
    std::vector<uint16_t> expected;
  };
  for (const Case& c : {Case{-1, 0, {0x0101, B, 0x0202, B, B, 0x0303, 0x0303, B, B, B, B, B}},
                        Case{-3, -1, {0x0303, B, B, B, B, B, B, B, B, B, B, B}},
                        Case{2, 2, {B, B, B, B, B, B, B, B, B, B, B, 0x0101}},
                        Case{4, 0, std::vector<uint16_t>(12, B)}}) {
    Canvas canvas(4, 3, kBg);
    BlitSpritePlain(canvas.Surface(), sprite.Raw(colours.data()), c.x, c.y);
    EXPECT_TRUE(Pixels16Equal("plain", canvas.pixels, c.expected, 4, 3)) << c.x << "," << c.y;
  }
}

TEST(BlitSprite, DrawsIntoAWindowOfALargerBuffer) {
  // The surface is a 2 x 2 window at (1, 1) of a 4 x 4 buffer: rows are pitch 4 apart.
  const std::vector<uint16_t> colours = Readable();
  const TestSprite sprite(3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  Canvas canvas(4, 4, kBg);
  // The order is pixels, pitch, width, height. Clipping has to use the window's width and not the
  // pitch: at x = -1 the sprite's first column would otherwise land in column 0 of the canvas,
  // which is valid memory but outside the window, and so would its third row.
  BlitSurface window{&canvas.at(1, 1), 4, 2, 2};
  BlitSprite(window, BlitFormatForLayout(false), BLIT_PLAIN, sprite.Rle(colours.data()), -1, 0);
  const std::vector<uint16_t> expected = {B, B, B, B, B, 0x0101, 0x0101, B, B, 0x0101, 0x0101, B, B, B, B, B};
  EXPECT_TRUE(Pixels16Equal("window", canvas.pixels, expected, 4, 4));
}

}  // namespace
