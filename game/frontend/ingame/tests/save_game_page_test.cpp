// The save page of a local game, driven by the pointer and the keyboard as
// a player would: a slot chosen, a title typed, saved; a failed save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/frontend/ingame/in_game_calls.h"
#include "game/frontend/ingame/in_game_pages.h"
#include "game/session/save_slot_scan.h"
#include "game/session/tests/map_fixture.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/font_format.h"
#include "w95_lib/text/text_tables.h"
#include "w95_lib/ui_page/tests/ui_page_fixtures.h"
#include "world/runner/world_step.h"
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
    gSaveSlotSelected = 0;
  }
  void TearDown() override {
    gSaveSlotSelected = 0;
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

// The page opens on the slot the load page keeps (framed, shown as the load
// page shows it) and keeps the slot chosen on it for the load page.
TEST_F(SaveGamePageTest, TheLoadPagesKeptSlotIsTheSavePages) {
  gSaveSlotSelected = 5;
  Click(4);   // slot 3
  Click(10);  // cancelled: the choice stays
  EXPECT_EQ(SaveGamePage(), 0);
  EXPECT_EQ(gSaveSlotSelected, 3);

  std::string lines;  // line 233 names an empty slot
  for (int i = 0; i < 240; ++i) lines += i == 233 ? "Empty\r\n" : ".\r\n";
  ASSERT_TRUE(gMessageLines.LoadText(lines));
  const struct {
    int32_t kept;
    const char* typed;  // typed after a click on the kept slot; null: untouched
    const char* title;
  } kCases[] = {
      {5, nullptr, "Old title"},  // a saved game's slot keeps its title
      {0, "Kept", "Kept"},        // the kept slot clicked opens for typing
      {1, nullptr, "Ford"},       // an empty slot's line is not a title: the game's own is
      {2, "", "Ford"},            // nor is nothing typed, which would show as a blank row
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.kept);
    std::strcpy(gMapProperties.title, "Ford");
    InputEventRingReset();
    gSaveSlotSelected = c.kept;
    if (c.typed) {
      Click(c.kept + 1);
      Type(std::string(c.typed) + "\r");
    }
    Click(9);
    Click(10);  // reached only when the save is refused
    ASSERT_EQ(SaveGamePage(), 1);
    ASSERT_TRUE(LoadSavedGame(gSlotFiles[c.kept], 0)) << MapContainerError();
    EXPECT_STREQ(gMapProperties.title, c.title);
  }
}

// The shared checksums of `ticks` world steps from now on.
std::vector<uint64_t> PlayOn(int ticks) {
  std::vector<uint64_t> sums;
  for (int t = 0; t < ticks; ++t) {
    WorldStep();
    sums.push_back(SharedStateChecksum());
  }
  return sums;
}

TEST_F(SaveGamePageTest, PlayingOnFromALoadedSaveMatchesTheGameThatWasNeverSaved) {
  constexpr int kTicks = 60;
  Click(2);  // slot 1
  Click(9);
  ASSERT_EQ(SaveGamePage(), 1);
  const std::vector<uint64_t> unsaved = PlayOn(kTicks);
  ASSERT_TRUE(LoadSavedGame(gSlotFiles[1], 0)) << MapContainerError();
  EXPECT_EQ(PlayOn(kTicks), unsaved);
}

// Narrow font 1 draws only 'S' (a solid block); every other glyph is blank.
std::vector<uint8_t> SolidSFont() {
  constexpr int32_t kWidth = 8, kHeight = 9;
  std::vector<uint8_t> font(FontDataBytes(FONT_TYPE_NARROW_WIDTHS, kWidth, kHeight), 0);
  std::fill(font.begin(), font.begin() + FONT_WIDTH_TABLE_BYTES, uint8_t{4});
  std::fill_n(font.begin() + FONT_WIDTH_TABLE_BYTES + 'S' * kWidth * kHeight, kWidth * kHeight, uint8_t{1});
  return font;
}

// The most text pixels seen in control 3's place (the message page's text)
// at the start of any page step.
constexpr uint16_t kUntouched = 0x5A5A;
int gMessagePixels = 0;
void CountMessagePixels() {
  int pixels = 0;
  for (int32_t y = 150 + 10; y <= 150 + 30; ++y)
    for (int32_t x = 200 + 90; x <= 200 + 110; ++x) {
      uint16_t v;
      std::memcpy(&v, gDisplayState.backPixels + gDisplayState.rowOffset[y] + x * 2, 2);
      pixels += v != kUntouched;
    }
  gMessagePixels = std::max(gMessagePixels, pixels);
}

TEST_F(SaveGamePageTest, AFailedSaveShowsItsMessageAndKeepsThePageAndTheOldFile) {
  // Message line 238 is the only line with a drawn glyph.
  std::string lines;
  for (int i = 0; i < 240; ++i) lines += i == 238 ? "SSSS\r\n" : ".\r\n";
  ASSERT_TRUE(gMessageLines.LoadText(lines));
  static const std::vector<uint8_t> font = SolidSFont();  // the slot keeps pointing at it
  ASSERT_TRUE(FontRegister(1, FONT_TYPE_NARROW_WIDTHS, 8, 9, font.data()));
  FillBack(kUntouched);
  gMessagePixels = 0;
  gLibHooks.MusicTick = CountMessagePixels;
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
  EXPECT_GT(gMessagePixels, 0);  // line 238 was shown
}

}  // namespace
