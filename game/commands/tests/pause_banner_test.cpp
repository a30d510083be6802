// The pause banner as the frame draws it, in both pixel layouts: centred at
// the top in the text font, its third line on while bit 9 of the clock is
// clear and off while it is set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/commands/pause_banner.h"
#include "platform/clock/manual_clock.h"
#include "testsupport/golden.h"
#include "w95_lib/display/tests/display_layer_fixture.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/text_screen.h"
#include "w95_lib/gdi/gdi_text.h"
#include "w95_lib/text/text_tables.h"

namespace {

// Draws the pause banner over a known background at two clock times and compares the top rows of
// the screen with stored images, once for each 16-bit pixel layout. The fixture starts an 800 by
// 600 screen, the text font and a message table, and puts a manual clock in place of the active
// one, so the blink depends only on the time a test sets. TearDown has to restore that clock,
// since the manual one is a member of the fixture.
constexpr int kBannerRows = 64;

class PauseBannerTest : public displaylayertest::DisplayLayerFixture,
                        public testing::WithParamInterface<plat::PixelLayout> {
 protected:
  void SetUp() override {
    DisplayLayerFixture::SetUp();
    TextStateReset();
    Start(true, 800, 600, GetParam());
    TextTargetToScreen();
    ASSERT_TRUE(GdiFontsCreate());
    GdiTextStateReset();
    // Slot 4, the text font, as the game registers it: GDI text.
    ASSERT_TRUE(FontRegister(4, FONT_TYPE_GDI, 8, 16, nullptr));
    // Every index gets its own colour, so a wrong palette index changes the image. The third
    // component wraps at 256: index 100 gives 300, stored as 44.
    for (int i = 0; i < 256; ++i)
      gTextState.textPalette[i] = TextPaletteEntry{static_cast<uint8_t>(255 - i), static_cast<uint8_t>(220),
                                                   static_cast<uint8_t>(i * 3), 0};
    // A checkerboard of 8 by 8 squares shows where the banner leaves the background alone.
    PaintBack([](int x, int y) { return (x / 8 + y / 8) % 2 ? 0x2104 : 0x0841; });
    std::string table;
    // The other entries carry their own number, so a banner that picks a wrong line shows up in
    // the picture.
    for (int i = 0; i < 60; ++i) {
      if (i == 44) table += "Game paused\r\n";
      else if (i == 52) table += "The game waits for the player who paused it\r\n";
      else if (i == 53) table += "Open the menu to resume\r\n";
      else table += "line " + std::to_string(i) + "\r\n";
    }
    ASSERT_TRUE(gMessageLines.LoadText(table));
    previous_ = plat::SetActiveClock(&clock_);
  }
  void TearDown() override {
    // Comes first so that nothing later can use clock_ through the global after the fixture is
    // gone.
    plat::SetActiveClock(previous_);
    gMessageLines.Free();
    FontRegister(4, 0, 0, 0, nullptr);
    GdiFontsDelete();
    GdiTextStateReset();
    TextStateReset();
    DisplayLayerFixture::TearDown();
  }
  static std::string LayoutName() { return GetParam() == plat::PixelLayout::Rgb555 ? "555" : "565"; }
  static testsupport::RgbImage Banner() {
    const std::vector<uint16_t> back = BackPixels();
    // Only the first 64 rows are taken, 800 * 64 = 51200 pixels, which keeps the rest of the
    // screen out of the comparison.
    return testsupport::FromPixels16({back.data(), static_cast<size_t>(800 * kBannerRows)}, 800, kBannerRows, Layout());
  }

  plat::ManualClock clock_{0};
  plat::Clock* previous_ = nullptr;
};

TEST_P(PauseBannerTest, TheThirdLineBlinksWithBitNineOfTheClock) {
  const std::filesystem::path golden(FEN_COMMANDS_GOLDEN_DIR);
  clock_.Set(1024);  // bit 9 clear: all three lines
  PauseBannerDraw();
  const testsupport::RgbImage on = Banner();
  EXPECT_TRUE(testsupport::MatchesGoldenPng("banner_on", on, golden / ("pause_banner_on_" + LayoutName() + ".png")));
  // The first draw left the third line in the back buffer; without a fresh background it would
  // still be there in the second picture.
  PaintBack([](int x, int y) { return (x / 8 + y / 8) % 2 ? 0x2104 : 0x0841; });
  // 1536 is 1024 + 512, so only bit 9 differs between the two times.
  clock_.Set(1024 + 512);  // bit 9 set: the third line is off
  PauseBannerDraw();
  const testsupport::RgbImage off = Banner();
  EXPECT_TRUE(testsupport::MatchesGoldenPng("banner_off", off, golden / ("pause_banner_off_" + LayoutName() + ".png")));
  // Guards against two stored images that are alike, with which both comparisons could pass
  // without any blinking.
  EXPECT_FALSE(testsupport::ImagesEqual("on against off", on, off));
}

INSTANTIATE_TEST_SUITE_P(Layouts, PauseBannerTest,
                         testing::Values(plat::PixelLayout::Rgb565, plat::PixelLayout::Rgb555),
                         [](const auto& info) { return info.param == plat::PixelLayout::Rgb555 ? "Rgb555" : "Rgb565"; });

}  // namespace
