// The save page of a local game, driven by the pointer and the keyboard as
// a player would: a slot chosen, a title typed, saved; a failed save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/frontend/ingame/in_game_calls.h"
#include "game/frontend/ingame/in_game_pages.h"
#include "game/session/tests/map_fixture.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/text/text_tables.h"
#include "w95_lib/ui_page/tests/ui_page_fixtures.h"
#include "world/state/shared_checksum.h"

namespace {

using namespace ui_page_test;

// Every page: a 400 x 300 picture, then text-field buttons 1-10 in a row;
// centred on the 800 x 600 screen it lies at (200, 150).
std::string Page() {
  std::vector<UiControl> controls(11);
  controls[0] = Control(0, 0, 399, 299, 0);
  controls[0].state = UI_STATE_DISABLED;  // the picture: presses go to the buttons on it
  for (int i = 1; i < 11; ++i) {
    controls[i] = Control(30 * i, 10, 30 * i + 20, 30, UI_CONTROL_TEXT_FIELD);
    controls[i].textLimit = 64;
  }
  const std::string palette = Palette();
  const std::vector<UiPageChunk> chunks = {{UI_CHUNK_PALETTE, palette}};
  return UiPageWrite(controls, chunks);
}

std::string gSlotFiles[8];

class SaveGamePageTest : public UiPageTest {
 protected:
  void SetUp() override {
    UiPageTest::SetUp();
    const std::string page = Page();
    for (uint32_t m = 0; m <= 106; ++m) AddPage(page);
    ArchiveWriterClose();
    MapContainerHooksReset();
    gMapContainerHooks.tilesetStage = [](int32_t, std::string&) { return true; };
    maptest::MapTestWorld();
    InGameCallsReset();
    for (int n = 0; n < 8; ++n) gSlotFiles[n] = "Save\\_Vk7_0" + std::to_string(n) + ".sav";
    gInGameCalls.saveSlotScan = [](InGameSaveSlots& slots) {
      for (int n = 0; n < 8; ++n) slots[n] = {gSlotFiles[n], n == 5 ? "Old title" : "", n == 5 ? 1 : 0};
    };
    std::filesystem::create_directories(dir_.path() / "Save");
  }
  void TearDown() override {
    InGameCallsReset();
    MapContainerHooksReset();
    MapMemberOwnersReset();
    gMessageLines.Free();
    UiPageTest::TearDown();
  }
  static void Click(int control) {
    const int32_t x = 200 + 30 * control + 10, y = 150 + 20;
    Button(kMouseLeftDown, x, y);
    Button(kMouseLeftUp, x, y);
  }
  static void Type(const std::string& text) {
    for (const char c : text) Char(static_cast<uint8_t>(c));
  }
};

TEST_F(SaveGamePageTest, ATypedTitleIsSavedToTheChosenSlotAndLoadsBack) {
  Click(4);  // slot 3
  Type("Ford of_the river_\r");
  Click(9);
  ASSERT_EQ(SaveGamePage(), 1);
  const uint64_t saved = SharedStateChecksum();
  ASSERT_TRUE(std::filesystem::exists(dir_.path() / "Save" / "_Vk7_03.sav"));
  gMapHeaderBlock.tick += 500;  // played on
  ASSERT_TRUE(LoadSavedGame(gSlotFiles[3], 0)) << MapContainerError();
  EXPECT_EQ(SharedStateChecksum(), saved);
  // The typed title, its own last "_" kept.
  EXPECT_STREQ(gMapProperties.title, "Ford of_the river_");
}

TEST_F(SaveGamePageTest, AFailedSaveShowsItsMessageAndKeepsThePageAndTheOldFile) {
  testsupport::WriteFileBytes(dir_.path() / "Save" / "_Vk7_05.sav", "old");
  // The map's media cannot be set aside: the save fails before writing.
  gMapContainerHooks.mediaExtractToTemp = [](std::string_view) { return false; };
  Click(6);
  Type("New\r");
  Click(9);   // fails: the message page comes up
  Click(1);   // closes it
  Click(10);  // the save page was still there: cancel
  EXPECT_EQ(SaveGamePage(), 0);
  EXPECT_EQ(testsupport::ReadFileBytes(dir_.path() / "Save" / "_Vk7_05.sav"), "old");
}

}  // namespace
