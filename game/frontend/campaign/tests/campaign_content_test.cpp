// The first campaign on the sample content set, booted on the null display:
// its stage maps load with their stage numbers and videos, the briefing
// backs out, replays and plays, and the briefing page matches its golden
// picture in both pixel layouts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/frontend/campaign/campaign_stage.h"
#include "game/interface/layout_state.h"
#include "game/media/map_media.h"
#include "game/session/scenario_block.h"
#include "game/shell/boot_load.h"
#include "game/shell/library_hooks.h"
#include "game/shell/setup/setup_data.h"
#include "platform/display/display_device.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/display/display.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_tables.h"
#include "w95_lib/ui_page/ui_page.h"

namespace {

std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("FEN_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
  return testsupport::BuildPath(FEN_CONTENT_DIR);
}

class CampaignContentTest : public ::testing::TestWithParam<plat::PixelLayout> {
 protected:
  void SetUp() override {
    for (const auto& entry : std::filesystem::directory_iterator(ContentDir()))
      if (entry.path().extension() == ".QVC")
        std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), dir_.path() / entry.path().filename());
    SetGameFolder(dir_.path());
    plat::DisplaySelectPixelLayout(GetParam());
    SetupDataReset();
    gSetupData.runCount = 1;
    InstallLibraryHooks();
    ASSERT_TRUE(LoadTextTables(content::kTextArchive, content::kMessageLinesMember));
    DisplayInit(1);
    ASSERT_TRUE(SetupDataWrite());
    ASSERT_TRUE(BootLoad());
    InputEventRingReset();
    gLocalTribe = 0;
  }

  static void Char(char c) { ASSERT_TRUE(InputQueueKey(uint32_t{static_cast<uint8_t>(c)} << 8)); }
  ::testing::AssertionResult BackMatches(const std::string& name) const {
    std::vector<uint16_t> pixels(static_cast<size_t>(gDisplayState.width) * gDisplayState.height);
    for (int32_t y = 0; y < gDisplayState.height; ++y)
      std::memcpy(&pixels[static_cast<size_t>(y) * gDisplayState.width], gDisplayState.backPixels + gDisplayState.rowOffset[y],
                  static_cast<size_t>(gDisplayState.width) * 2);
    const bool is555 = GetParam() == plat::PixelLayout::Rgb555;
    const std::string file = name + (is555 ? "_555" : "_565");
    return testsupport::MatchesGoldenPng(
        file,
        testsupport::FromPixels16(pixels, gDisplayState.width, gDisplayState.height,
                                  is555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565),
        testsupport::SourcePath("game/frontend/campaign/tests/golden") / (file + ".png"));
  }

  testsupport::TempGameDir dir_;
};

TEST_P(CampaignContentTest, TheFirstCampaignBriefsBacksOutReplaysAndPlays) {
  gScenarioBlock.stageNumber = 0;
  Char('B');  // back, after the stage map was loaded and its start video played
  EXPECT_FALSE(StageStart());
  EXPECT_EQ(gScenarioBlock.stageNumber, 0);
  EXPECT_EQ(gScenarioBlock.playerCount, 2);
  EXPECT_EQ(gMapMedia.startVideo.kind, MEDIA_STOCK);
  EXPECT_EQ(gMapMedia.startVideo.member, static_cast<int32_t>(content::kStockBriefingMovieMembers[0]));
  EXPECT_EQ(gMapMedia.endVideo.kind, MEDIA_MEMBER);  // stored inside the stage map
  Char('R');  // the animation again, then play
  Char('S');
  EXPECT_TRUE(StageStart());
  // The second stage names itself.
  ASSERT_TRUE(StageExtract(1, 0));
  EXPECT_EQ(gScenarioBlock.stageNumber, 1);
  // A campaign the set does not have.
  EXPECT_FALSE(StageExtract(0, 1));
}

TEST_P(CampaignContentTest, TheBriefingPageDrawsAsItsGoldenPicture) {
  UiPage page;
  ASSERT_TRUE(UiPageLoadEntry(page, content::kVoiceArchive, content::kBriefingPageMembers[0]));
  UiPageCentre(page, gDisplayState.width, gDisplayState.height);
  UiPageDraw(page, nullptr);
  UiPageFree(page);
  EXPECT_TRUE(BackMatches("briefing"));

}

INSTANTIATE_TEST_SUITE_P(Layouts, CampaignContentTest,
                         ::testing::Values(plat::PixelLayout::Rgb565, plat::PixelLayout::Rgb555));

}  // namespace
