// Golden pictures of the trigger texts: action 1 at its fixed place and
// action 34 at its own, each two lines (Hangul, then ASCII) with the shadow,
// and the counter label of action 89 at its own place and at (0, 0), in
// fonts made by code, in both pixel layouts of the display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripting/trigger_pass/tests/trigger_fixture.h"
#include "scripting/trigger_pass/trigger_display.h"
#include "testsupport/checkout_paths.h"
#include "w95_lib/fonts/tests/font_fixture.h"

using namespace trigger_test;

namespace {

constexpr int kSurfaceWidth = 240, kSurfaceHeight = 340;
constexpr int kCropWidth = 64, kCropHeight = 36;

class TriggerTextGolden : public ::testing::TestWithParam<testsupport::PixelLayout> {
 protected:
  void SetUp() override {
    TriggerWorld();
    TextStateReset();
    surface_.assign(kSurfaceWidth * kSurfaceHeight, fonttest::kBackground);
    TextSetTarget(surface_.data(), kSurfaceWidth, kSurfaceWidth, kSurfaceHeight);
    for (int i = 0; i < 256; ++i) gTextState.textColours[i] = fonttest::ColourOf(i);
    gTextState.textColour = 10;
    gTextState.shadowColour = 20;
    narrow_ = fonttest::MakeNarrowFont(10, 11);
    wide_ = fonttest::MakeSyllableFont();
    ASSERT_TRUE(FontRegister(2, 7, 10, 11, narrow_.data()));
    ASSERT_TRUE(FontRegister(3, 21, 15, 15, wide_.data()));
  }
  void TearDown() override { TextStateReset(); }

  // The picture of the shown text after one tick's pass and one drawn frame,
  // cut from the surface at (x, y).
  std::vector<uint16_t> Drawn(int x, int y) {
    gMapHeaderBlock.tick = 1;
    TriggerPass(1);
    TriggerFrameDraw();
    std::vector<uint16_t> crop;
    for (int row = 0; row < kCropHeight; ++row)
      for (int col = 0; col < kCropWidth; ++col) crop.push_back(surface_[(y + row) * kSurfaceWidth + x + col]);
    return crop;
  }

  // '.' untouched, then colour indexes 1-61, as the font pictures read.
  struct Legend : fonttest::FontTest {
    static textgolden::Legend Get() { return FontTest::Legend(); }
  };

  static std::filesystem::path Golden(const char* name) {
    return testsupport::SourcePath("scripting/trigger_pass/tests/golden") / (std::string(name) + ".txt");
  }

  std::vector<uint16_t> surface_;
  std::vector<uint8_t> narrow_, wide_;
};

TEST_P(TriggerTextGolden, TextOfActionOneAtItsPlace) {
  TriggerRecord& r = Trigger(0, 0, {}, 1);
  SetText(r.action, 0, "\xB0\xA1\xB3\xAA\r\nGo 1");
  EXPECT_TRUE(textgolden::MatchesGolden(Golden("action1"), Drawn(98, 298), kCropWidth, kCropHeight,
                                        Legend::Get(), GetParam()));
  EXPECT_EQ(TriggerTextLineHeight(), 15);
}

TEST_P(TriggerTextGolden, TextOfActionThirtyFourAtItsOwnPlace) {
  TriggerRecord& r = Trigger(0, 0, {}, 34, {1, 30, 40, 0, 0});
  SetText(r.action, 20, "Ok \xB3\xAA\r\n\xB0\xA1!");
  EXPECT_TRUE(textgolden::MatchesGolden(Golden("action34"), Drawn(28, 38), kCropWidth, kCropHeight,
                                        Legend::Get(), GetParam()));
}

TEST_P(TriggerTextGolden, CounterLabelAtItsOwnPlaceAndAtTheCorner) {
  gTriggerBlock.specialCounts[4] = -37;
  TriggerRecord& own = Trigger(0, 0, {}, 89, {1, 30, 40, 4});
  SetText(own.action, 16, "\xB0\xA1 ");
  own.keep = 1;
  EXPECT_TRUE(textgolden::MatchesGolden(Golden("action89"), Drawn(28, 38), kCropWidth, kCropHeight,
                                        Legend::Get(), GetParam()));
  own.inUse = 0;
  TriggerRecord& corner = Trigger(1, 0, {}, 89, {0, 30, 40, 4});
  SetText(corner.action, 16, "n=");
  ++gMapHeaderBlock.tick;
  TriggerPass(1);
  surface_.assign(surface_.size(), fonttest::kBackground);
  TriggerFrameDraw();
  std::vector<uint16_t> crop;
  for (int row = 0; row < kCropHeight; ++row)
    for (int col = 0; col < kCropWidth; ++col) crop.push_back(surface_[row * kSurfaceWidth + col]);
  EXPECT_TRUE(textgolden::MatchesGolden(Golden("action89_corner"), crop, kCropWidth, kCropHeight, Legend::Get(),
                                        GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Layouts, TriggerTextGolden,
                         ::testing::Values(testsupport::PixelLayout::Rgb565, testsupport::PixelLayout::Rgb555));

}  // namespace
