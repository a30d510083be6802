#include "game/frontend/results/result_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/frontend/results/result_standings.h"
#include "game/interface/layout_state.h"
#include "game/session/game_state_flags.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/ui_page/tests/ui_page_fixtures.h"

namespace {

using namespace ui_page_test;

class ResultScreenTest : public UiPageTest {
 protected:
  void SetUp() override {
    UiPageTest::SetUp();
    ResultCallsReset();
    ResultMaximaReset();
    gLocalTribe = 1;
    header_ = std::make_unique<MapHeaderBlock>();
    std::memset(header_.get(), 0, sizeof *header_);
    std::memset(&players_, 0, sizeof players_);
    for (int p = 0; p < 8; ++p) {
      players_.types[p] = 20;
      players_.allianceMask[p] = 1u << p;
    }
    players_.types[0] = players_.types[1] = 0;
    std::strcpy(players_.names[0], "Ann");
    std::strcpy(players_.names[1], "Bo");
    header_->unitTally[0] = 10;
    header_->unitTally[1] = 5;
    header_->unitScore[1] = 1000;  // Bo leads without the bonus
  }
  void TearDown() override {
    ResultCallsReset();
    gLocalTribe = 0;
    UiPageTest::TearDown();
  }
  // Members 0-93 of the interface archive: the result sprites from 52 (a
  // palette and 25 sprites), the backgrounds from 78; `background` only
  // for the picture pair of the tribe and outcome named.
  static void Archive(uint32_t background) {
    const std::string palette = Palette(), sprite = SolidSprite(4, 4, 7);
    const std::string picture(800 * 600, '\0');
    for (uint32_t m = 0; m <= 93; ++m) {
      std::string bytes = "-";
      if (m == 52 || m == background) bytes = palette;
      if (m > 52 && m < 78) bytes = sprite;
      if (m == background + 1) bytes = picture;
      ASSERT_TRUE(ArchiveAddEntry(kArchive, "m", bytes.data(), static_cast<uint32_t>(bytes.size()), 8, ARCHIVE_STORED));
    }
    ArchiveWriterClose();
  }
  std::unique_ptr<MapHeaderBlock> header_;
  PlayerSetupBlock players_{};
};

TEST_F(ResultScreenTest, BarsInTheDisplaysColoursUnderTheArrowThenTheContinuePage) {
  for (const bool is555 : {false, true}) {
    SCOPED_TRACE(is555 ? "5-5-5" : "5-6-5");
    plat::DisplaySelectPixelLayout(is555 ? plat::PixelLayout::Rgb555 : plat::PixelLayout::Rgb565);
    ASSERT_EQ(DisplayInit(1), plat::DD_OK);
    BlitClipToScreen();
    ArchiveClose();
    std::filesystem::remove(dir_ / kArchive);
    Archive(78 + 4 * 1 + 2 * 0);  // tribe 1, a win
    ResultCallsReset();
    CursorSetImage(7);  // a targeting cursor of the game just left
    ResultScreen(RESULT_WIN, 2, *header_, players_);
    EXPECT_EQ(gSoftwareCursor.imageIndex.load(), 0) << "the game's cursor stays over the screen";
    // Ann's win bonus puts her first: her unit bar (36 x 10 / 10) at row y 65.
    const uint16_t frame = is555 ? kResultBarFrame555 : kResultBarFrame565;
    const uint16_t fill = is555 ? kResultBarFill555 : kResultBarFill565;
    EXPECT_EQ(BackAt(148, 85), frame);
    EXPECT_EQ(BackAt(148 + 39, 85 + 14), frame);
    EXPECT_EQ(BackAt(150, 87), fill);
    EXPECT_EQ(BackAt(150 + 35, 87 + 10), fill);
    EXPECT_NE(BackAt(150 + 36, 90), fill);
    // Bo's (5 of 10: 18 pixels) on the next row.
    EXPECT_EQ(BackAt(150 + 17, 87 + 45), fill);
    EXPECT_NE(BackAt(150 + 18, 90 + 45), fill);
    EXPECT_EQ(gResultCalls.continuePage.count, 1u);
    EXPECT_EQ(gResultCalls.replaySavePage.count, 0u);
    DisplayShutdown(1);
  }
}

TEST_F(ResultScreenTest, AMissingBackgroundSkipsTheScreen) {
  ASSERT_EQ(DisplayInit(1), plat::DD_OK);
  Archive(78);  // a loss needs 78 + 4 + 2
  FillBack(0x1234);
  ResultScreen(RESULT_LOSE, 2, *header_, players_);
  EXPECT_EQ(BackAt(150, 87), 0x1234);
  EXPECT_EQ(gResultCalls.continuePage.count + gResultCalls.replaySavePage.count, 0u);
  EXPECT_EQ(gResultMaxima[0], 0);
}

}  // namespace
