// A two-stage campaign from stage maps saved by the game itself: briefing,
// backing out, playing, a win that moves on and a loss that replays.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/frontend/campaign/campaign_stage.h"
#include "game/frontend/results/result_screen.h"
#include "game/interface/layout_state.h"
#include "game/session/session_calls.h"
#include "game/session/map_container.h"
#include "game/session/tests/map_fixture.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/ui_page/tests/ui_page_fixtures.h"
#include "world/state/shared_checksum.h"

namespace {

using namespace ui_page_test;

std::vector<uint32_t> gFlowOutcomes;
uint32_t gCleanStarts = 0;

// A briefing page: control 0 its picture, 1-4 buttons activated by the
// characters '1'-'4' (2 replays the animations, 3 backs out).
std::string BriefingPage() {
  std::vector<UiControl> controls(5);
  controls[0] = Control(0, 0, 399, 299, 0);
  for (int i = 1; i < 5; ++i) {
    controls[i] = Control(20 * i, 10, 20 * i + 15, 25, 0);
    controls[i].hotChar = static_cast<int8_t>('0' + i);
  }
  const std::string palette = Palette();
  const std::vector<UiPageChunk> chunks = {{UI_CHUNK_PALETTE, palette}};
  return UiPageWrite(controls, chunks);
}

class CampaignFlowTest : public UiPageTest {
 protected:
  void SetUp() override {
    UiPageTest::SetUp();
    MapContainerHooksReset();
    gMapContainerHooks.tilesetStage = [](int32_t, std::string&) { return true; };
    gSessionCalls = SessionCalls{};
    gFlowOutcomes.clear();
    gSessionCalls.outcomePage = [](uint32_t r) { gFlowOutcomes.push_back(r); };
    gCleanStarts = 0;
    gSessionCalls.commandsBeginAlone = [] { ++gCleanStarts; };
    ResultCallsReset();
    // Stage maps 0 and 1 of campaign 0, each naming its own stage.
    for (int32_t stage = 0; stage < 2; ++stage) {
      maptest::MapTestWorld();
      gScenarioBlock.stageNumber = stage;
      const std::string name = "stage" + std::to_string(stage) + ".qvk";
      ASSERT_TRUE(SaveGame(name, "Stage")) << MapContainerError();
      ASSERT_TRUE(ArchiveAddFile("VK7_06.QVC", name, 0));
    }
    const std::string page = BriefingPage();
    for (uint32_t m = 0; m <= 80; ++m) AddPage2(page);
    ArchiveWriterClose();
    gLocalTribe = 0;
    gScenarioBlock.stageNumber = 0;
  }
  void TearDown() override {
    gSessionCalls = SessionCalls{};
    MapContainerHooksReset();
    MapMemberOwnersReset();
    UiPageTest::TearDown();
  }
  static void AddPage2(const std::string& bytes) {
    ASSERT_TRUE(ArchiveAddEntry("VK7_04.QVC", "page", bytes.data(), static_cast<uint32_t>(bytes.size()), 8,
                                ARCHIVE_STORED));
  }
  bool StageFileExists() const { return std::filesystem::exists(dir_.path() / Native(StageFile())); }
  static std::string Native(std::string name) {
    for (char& c : name)
      if (c == '\\') c = '/';
    return name;
  }
};

TEST_F(CampaignFlowTest, BackOutPlayWinAndLose) {
  // Backing out comes after the stage map was loaded.
  Char('3');
  EXPECT_FALSE(StageStart());
  EXPECT_EQ(gMapHeaderBlock.mapSettings, 1u);
  EXPECT_TRUE(StageFileExists());
  EXPECT_NE(StageFile().find("Temp"), std::string::npos);

  // The replay control runs the page again; any other control plays.
  gMapHeaderBlock.tick = 77;
  gGameDecided = 1;
  Char('2');
  Char('4');
  EXPECT_TRUE(StageStart());
  EXPECT_EQ(gMapHeaderBlock.tick, 0u);
  EXPECT_EQ(gGameDecided, 0u);
  EXPECT_EQ(std::memcmp(gMapHeaderBlock.playerSetupCopy, &gPlayerSlots, sizeof gPlayerSlots), 0);
  const std::string first = StageFile();
  // The stage's file holds the state the stage starts in (a replay plays on
  // from it): loaded again, the same world as the stage has now.
  const uint64_t started = SharedStateChecksum();
  gMapHeaderBlock.tick = 55;
  gMapHeaderBlock.mapSettings = 0;
  ASSERT_TRUE(LoadSavedGame(first, 0)) << MapContainerError();
  EXPECT_EQ(gMapHeaderBlock.tick, 0u);
  EXPECT_EQ(gMapHeaderBlock.mapSettings, 1u);
  EXPECT_EQ(SharedStateChecksum(), started);

  // A forced win: the outcome page, stage 1, whose map brings its own number.
  GameResult = RESULT_WIN;
  EXPECT_EQ(StageEnd(), 1);
  Char('4');
  EXPECT_TRUE(StageStart());
  EXPECT_EQ(gScenarioBlock.stageNumber, 1);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / Native(first)));  // the last stage's copy is gone

  // A loss plays the same stage again.
  GameResult = RESULT_LOSE;
  EXPECT_EQ(StageEnd(), 1);
  Char('4');
  EXPECT_TRUE(StageStart());
  EXPECT_EQ(gScenarioBlock.stageNumber, 1);
  EXPECT_EQ(gFlowOutcomes, (std::vector<uint32_t>{RESULT_WIN, RESULT_LOSE}));

  // Every stage loaded began with empty command windows and its own
  // recording: no record of the stage before runs in the next.
  EXPECT_EQ(gCleanStarts, 4u);

  // A stage the archive does not hold starts nothing.
  gScenarioBlock.stageNumber = 2;
  EXPECT_FALSE(StageStart());
  EXPECT_EQ(gCleanStarts, 4u);
}

}  // namespace
