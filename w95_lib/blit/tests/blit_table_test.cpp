/*
 * Checks the drawing calls that take a sprite number and work through shared state: the clip
 * window, the sprite and palette stores and the display's back surface. The fixture points all of
 * this at a 6 x 5 buffer. A test then sets the clip window, draws, and compares the buffer with
 * one drawn through the surface form or with pixels worked out by hand. The state is global, so it
 * is reset before and after each test, and the whole set runs once per pixel layout.
 */
#include "w95_lib/blit/blit_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "w95_lib/blit/tests/blit_fixtures.h"
#include "w95_lib/display/blend_tables.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

namespace {

using testsupport::Pixels16Equal;

// The top bit is clear, so this is a valid pixel in both layouts: channels 1, 2, 2 in 5-6-5 and 2,
// 2, 2 in 5-5-5.
constexpr uint16_t kBlitBg = 0x0842;

// The display pointed at a small buffer of the test's own, the stores
// holding a few sprites, palette 0 converted for the layout.
class BlitTableTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    is555_ = GetParam();
    SpriteStoreClear();
    PaletteStoreReset();
    DisplayStateReset();
    BlitClipWindowReset();
    screen_.assign(kW * kH, kBlitBg);
    // The layout has to be set first: neither the shadow mask call nor the colour table build
    // takes it as an argument.
    DisplayUseMemory(screen_.data(), kW, kH, kW, is555_);
    DisplaySetShadowMask();
    for (int i = 0; i < 256; ++i)
      gPaletteStore.palettes[0].entries[i] = {static_cast<uint8_t>(i * 13), static_cast<uint8_t>(i * 29),
                                              static_cast<uint8_t>(i * 7), 0};
    // The tests name palette 0 and sprite 0 directly, so setup stops here if the emptied stores
    // hand out any other number.
    ASSERT_EQ(PaletteAlloc(), 0);
    PaletteBuildColourTable(0);
    colours_ = gPaletteStore.colourTables[0].data();
    const std::string file = *SpriteFileEncode(sprite_.header, sprite_.picture);
    ASSERT_EQ(SpriteLoadFromMemory({reinterpret_cast<const uint8_t*>(file.data()), file.size()}), 0);
  }
  void TearDown() override {
    SpriteStoreClear();
    PaletteStoreReset();
    DisplayStateReset();
    BlitClipWindowReset();
  }
  testsupport::PixelLayout Layout() const { return blit_test::LayoutOf(is555_); }
  bool Untouched() const { return screen_ == std::vector<uint16_t>(kW * kH, kBlitBg); }

  static constexpr int kW = 6, kH = 5;
  bool is555_ = false;
  std::vector<uint16_t> screen_;
  const uint16_t* colours_ = nullptr;
  // 3 x 2 with index 1 (shadow, haze) and other colours.
  blit_test::TestSprite sprite_{3, 2, {1, 0, 2, 3, 1, 4}, 1, 1, -1, 0};
};

TEST_P(BlitTableTest, NothingIsDrawnBeforeTheClipWindowIsSet) {
  BlitSprite(0, 0, 0, 0);
  EXPECT_TRUE(Untouched());
  BlitClipToScreen();
  // With rx and ry both 1, the same call now reaches columns 1 to 3 of rows 1 and 2.
  BlitSprite(0, 0, 0, 0);
  EXPECT_FALSE(Untouched());
}

TEST_P(BlitTableTest, EveryRoutineOfTheTableDrawsAsTheSurfaceFormDoes) {
  BlitClipToScreen();
  blit_test::Canvas expected(kW, kH, kBlitBg);
  const BlitFormat format = CurrentBlitFormat();
  for (int routine = 0; routine < BLIT_ROUTINES; ++routine) {
    screen_.assign(kW * kH, kBlitBg);
    for (auto& p : expected.pixels) p = kBlitBg;
    // The sprite covers columns 3 to 5 of rows 2 and 3, so its last column lies on the right edge.
    BlitSprite(routine, 0, 2, 1);
    BlitSprite(expected.Surface(), format, routine, sprite_.Rle(colours_), 2, 1);
    EXPECT_TRUE(Pixels16Equal("routine" + std::to_string(routine), screen_, expected.pixels, kW, kH, Layout()));
    // Haze copies the pixel to the right, and over a background of one colour that copy changes
    // nothing, so haze alone is excused from leaving a mark.
    EXPECT_FALSE(routine != BLIT_HAZE && Untouched()) << routine;
  }
}

TEST_P(BlitTableTest, BlendRoutinesUseTheDisplaysTablesAndFollowTheFormulas) {
  BlitClipToScreen();
  for (int mode = 1; mode <= 7; ++mode) {
    screen_.assign(kW * kH, kBlitBg);
    BlitSprite(mode, 0, 0, 0);
    std::vector<uint16_t> expected(kW * kH, kBlitBg);
    for (int r = 0; r < 2; ++r)
      for (int i = 0; i < 3; ++i) {
        const uint8_t c = sprite_.picture[r * 3 + i];
        // The added ones are the sprite's rx and ry. Index 0 is transparent and keeps the
        // background.
        if (c != 0) expected[(1 + r) * kW + 1 + i] = blit_test::ReferenceBlend(mode, colours_[c], kBlitBg, is555_);
      }
    EXPECT_TRUE(Pixels16Equal("blend" + std::to_string(mode), screen_, expected, kW, kH, Layout()));
  }
}

TEST_P(BlitTableTest, OnlyTablesBuiltForTheLayoutCountAsFormulaTables) {
  const BlitFormat current = CurrentBlitFormat();
  for (const BlendModeTables& t : current.blend) EXPECT_TRUE(t.formula);
  auto tables = std::make_unique<BlendTables>();
  BlitFormat format = BlitFormatForLayout(is555_);
  BlitFormatUseBlendTables(format, *tables);  // never built
  EXPECT_FALSE(format.blend[3].formula);
  BlendTablesBuild(*tables, !is555_, is555_ ? 11 : 10, 5);  // the other layout
  BlitFormatUseBlendTables(format, *tables);
  EXPECT_FALSE(format.blend[3].formula);
  BlendTablesBuild(*tables, is555_, is555_ ? 10 : 11, 5);
  BlitFormatUseBlendTables(format, *tables);
  EXPECT_TRUE(format.blend[3].formula);
  // Entry m - 1 of blend serves mode m, while the built tables are indexed by the mode itself, so
  // blend[3] belongs with red[4].
  EXPECT_EQ(format.blend[3].red, &tables->red[4][0][0]);
}

TEST_P(BlitTableTest, ShadowUsesTheStoresShadowMask) {
  BlitClipToScreen();
  screen_.assign(kW * kH, is555_ ? 0x7FFF : 0xFFFF);
  BlitSpriteRleShadow(0, 0, 0);
  // The expected value depends on the mask matching the layout: the 5-6-5 mask 0xF7DE would turn
  // 0x7FFF into 0x3BEF instead of 0x3DEF.
  EXPECT_EQ(screen_[1 * kW + 1], is555_ ? 0x3DEF : 0x7BEF);
  EXPECT_EQ(screen_[1 * kW + 3], colours_[2]);
}

TEST_P(BlitTableTest, EveryEntryPointRefusesSpritesItCannotDraw) {
  BlitClipToScreen();
  SpriteRawHeader raw{2, 1, 0, 0, 0, 0};
  std::string member;
  plat::AppendRecord(member, raw);
  member += "\x05\x06";
  ASSERT_EQ(SpriteLoadRawFromMemory({reinterpret_cast<const uint8_t*>(member.data()), member.size()}), 1);
  int32_t index = -1;
  uint8_t* data = nullptr;
  ASSERT_TRUE(SpriteStoreAlloc(9, index, data));  // taken but never checked
  ASSERT_EQ(index, 2);

  // The table entries are also called directly, so each has to refuse a bad number itself and
  // cannot lean on BlitSprite.
  for (int32_t bad : {-1, 2, 3, 22999, 23000, INT32_MIN}) {
    for (int routine = 0; routine < BLIT_ROUTINES; ++routine) BlitSprite(routine, bad, 0, 0);
    for (int routine = 0; routine < BLIT_ROUTINES; ++routine) BlitTable[routine](bad, 0, 0);
    BlitSpriteRleMirrored(bad, 0, 0);
    BlitSpritePlain(bad, 0, 0);
  }
  BlitSpriteRle(1, 0, 0);           // an unpacked sprite through a run-length entry
  BlitSpriteRleMirrored(1, 0, 0);
  BlitSpritePlain(0, 0, 0);         // a run-length sprite through the unpacked entry
  BlitSprite(-1, 0, 0, 0);
  BlitSprite(10, 0, 0, 0);
  BlitSpriteBlend(0, 0, 0, 0);
  BlitSpriteBlend(8, 0, 0, 0);
  // This comes after the other uses of sprite 0, which must be refused for their own reasons and
  // not for a bad colour table.
  gSpriteStore.slots[0].colourTable = 512;  // written past SpriteSetColourTable
  BlitSpriteRle(0, 0, 0);
  EXPECT_TRUE(Untouched());

  BlitSpritePlain(1, 4, 4);  // the unpacked sprite is clipped at the right edge
  EXPECT_EQ(screen_[4 * kW + 4], colours_[5]);
  EXPECT_EQ(screen_[4 * kW + 5], colours_[6]);
  screen_.assign(kW * kH, kBlitBg);
  // Column 6 of the last row would be element 30 of a 30-pixel buffer, so only the first byte may
  // be written.
  BlitSpritePlain(1, 5, 4);
  EXPECT_EQ(screen_[4 * kW + 5], colours_[5]);
}

TEST_P(BlitTableTest, MirroredDrawGoesThroughTheStore) {
  BlitClipToScreen();
  BlitSpriteRleMirrored(0, 2, 2);  // vx -1: columns 2 .. 4
  blit_test::Canvas expected(kW, kH, kBlitBg);
  BlitSpriteRleMirrored(expected.Surface(), sprite_.Rle(colours_), 2, 2);
  EXPECT_TRUE(Pixels16Equal("mirrored", screen_, expected.pixels, kW, kH, Layout()));
  // The first code of a row ends up rightmost: x + vx + width = 2 - 1 + 3 = 4.
  EXPECT_EQ(screen_[2 * kW + 4], colours_[1]);
}

TEST_P(BlitTableTest, TheClipWindowCutsAndIsCutByTheBackSurface) {
  // A 2 x 2 window at (3, 2): the sprite at window (0, 0) lands at screen (4, 3).
  gBlitClipWindow = {reinterpret_cast<uint8_t*>(&screen_[2 * kW + 3]), 2, 2};
  BlitSpriteRle(0, 0, 0);
  std::vector<uint16_t> expected(kW * kH, kBlitBg);
  // The sprite starts on the window's last column and last row, so only its first pixel is left.
  expected[3 * kW + 4] = colours_[1];
  EXPECT_TRUE(Pixels16Equal("window", screen_, expected, kW, kH, Layout()));

  // A window reaching past the back surface is cut at its edges.
  screen_.assign(kW * kH, kBlitBg);
  gBlitClipWindow = {reinterpret_cast<uint8_t*>(&screen_[3 * kW + 3]), 800, 600};
  BlitSpriteRle(0, 0, 0);
  expected.assign(kW * kH, kBlitBg);
  // The transparent pixel falls in column 5, index 2 in column 6 and the second row below the
  // buffer, which again leaves index 1 alone.
  expected[4 * kW + 4] = colours_[1];
  EXPECT_TRUE(Pixels16Equal("window_cut", screen_, expected, kW, kH, Layout()));

  // A window that starts outside the back surface draws nothing.
  screen_.assign(kW * kH, kBlitBg);
  std::vector<uint16_t> elsewhere(64, kBlitBg);
  gBlitClipWindow = {reinterpret_cast<uint8_t*>(elsewhere.data()), 8, 8};
  BlitSpriteRle(0, 0, 0);
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(elsewhere, std::vector<uint16_t>(64, kBlitBg));
}

TEST_P(BlitTableTest, PrimitivesDrawIntoTheWholeBackSurface) {
  gBlitClipWindow = {reinterpret_cast<uint8_t*>(&screen_[2 * kW + 3]), 1, 1};  // not used by primitives
  DrawLine(0, 0, 4, 2, 0xFFFF);
  std::vector<uint16_t> expected(kW * kH, kBlitBg);
  expected[0] = expected[1 * kW + 1] = expected[1 * kW + 2] = expected[2 * kW + 3] = 0xFFFF;
  EXPECT_TRUE(Pixels16Equal("line", screen_, expected, kW, kH, Layout()));

  screen_.assign(kW * kH, 0);
  TintCellRed(-30, -30);
  TintCellGreen(5, 4);
  TintCellBlue(4, 0);
  EXPECT_EQ(screen_[0], is555_ ? 0x7C00 : 0xF800);
  // A cell is 32 pixels square, so from -30 it reaches column 1 and row 1, and (2, 2) stays black.
  EXPECT_EQ(screen_[1 * kW + 1], is555_ ? 0x7C00 : 0xF800);
  EXPECT_EQ(screen_[2 * kW + 2], 0);
  // The blue cell starting at (4, 0) covers this pixel too, and tints are ORed in, so both
  // channels show.
  EXPECT_EQ(screen_[4 * kW + 5], (is555_ ? 0x03E0 : 0x07E0) | 0x001F);
  EXPECT_EQ(screen_[0 * kW + 4], 0x001F);

  screen_.assign(kW * kH, is555_ ? 0x7FFF : 0xFFFF);
  FillRectGrey(0, 0, 0, 0);
  EXPECT_EQ(screen_[0], is555_ ? 0x5EF7 : 0xBDD7);
  FillRect(4, 3, 9, 9, 0x1111);
  FillRectStippled(0, 4, 5, 4, 0x2222);
  DrawRect(0, 0, 2, 2, 0x3333);
  PutPixel(0x4444, 5, 0);
  // The stipple is drawn after the fill and wins where they overlap. Its skipped pixel at column 3
  // lies left of the fill and stays white.
  EXPECT_EQ(screen_[4 * kW + 5], 0x2222);
  EXPECT_EQ(screen_[4 * kW + 3], is555_ ? 0x7FFF : 0xFFFF) << "the fourth pixel of the stipple";
  EXPECT_EQ(screen_[3 * kW + 5], 0x1111);
  // DrawRect takes a width and a height, so this one covers columns and rows 0 and 1, and (1, 1)
  // is a corner of its outline.
  EXPECT_EQ(screen_[1 * kW + 1], 0x3333);
  EXPECT_EQ(screen_[5], 0x4444);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BlitTableTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Rgb555" : "Rgb565"; });

}  // namespace
