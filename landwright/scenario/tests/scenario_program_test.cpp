// The scenario sheet in landwright as a user reaches it, on a private X
// display with the sample content and real key presses: Properties, a
// trigger added through the wizard or a title and a player's name typed,
// OK, Save; the saved map then holds the new trigger, or the game's own
// loader reads both values back. Skips, saying why, without Xvfb or xdotool.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "game/session/map_container.h"
#include "landwright/scenario/tests/sheet_walk.h"
#include "platform/records/packed.h"
#include "scripting/triggers/trigger_block.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/displayed_program.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"
#include "world/items/item_table.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"

namespace {

namespace fs = std::filesystem;

int TriggersInUse(const fs::path& map, std::string* lastName) {
  TriggerBlockReset();
  if (!TriggerBlockLoad(map.string(), TRIGGER_MEMBER_INDEX)) return -1;
  int n = 0;
  for (const TriggerRecord& r : gTriggerBlock.triggers) {
    if (!r.inUse) continue;
    ++n;
    if (lastName) *lastName = std::string(r.name, strnlen(r.name, sizeof r.name));
  }
  return n;
}

// The sample map copied as Walk.qvk into a game folder with the content set.
struct WalkMap {
  WalkMap() {
    testsupport::LinkContentSet(testsupport::BuildPath(FEN_CONTENT_DIR), dir.path());
    fs::copy_file(testsupport::BuildPath(FEN_CONTENT_DIR) / "Maps" / "Ford.qvk", dir / "Walk.qvk");
  }
  testsupport::TempGameDir dir;
};

// Starts landwright on Walk.qvk and waits for its frame, then past the splash
// over it, which takes the first key pressed while it shows.
::testing::AssertionResult ShowWalk(testsupport::DisplayedProgram& shown) {
  shown.Start(testsupport::BuildPath(FEN_LANDWRIGHT), {"Walk.qvk"});
  const ::testing::AssertionResult frame = shown.Viewable("Walk.qvk - Landwright");
  return frame ? shown.SplashGone() : frame;
}

TEST(ScenarioProgram, ATriggerAddedThroughTheWizardIsSavedWithTheMap) {
  WalkMap walk;
  testsupport::TempGameDir& dir = walk.dir;
  const int before = TriggersInUse(dir / "Walk.qvk", nullptr);
  ASSERT_GE(before, 0);

  testsupport::DisplayedProgram shown(dir.path(), "1024x768x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  ASSERT_TRUE(ShowWalk(shown)) << shown.Stop().err;
  ASSERT_TRUE(shown.Keys("Walk.qvk - Landwright", {"alt+Return"}));
  ASSERT_TRUE(shown.Viewable("Scenario properties")) << shown.Stop().err;
  ASSERT_TRUE(sheet_walk::AddTriggerByWizard(shown, 0)) << shown.Stop().err;
  ASSERT_TRUE(shown.Keys("Scenario properties", {"Return"}));
  ASSERT_TRUE(shown.Viewable("Walk.qvk* - Landwright")) << shown.Stop().err;
  ASSERT_TRUE(shown.Keys("Walk.qvk* - Landwright", {"ctrl+s"}));
  ASSERT_TRUE(shown.Viewable("Walk.qvk - Landwright")) << shown.Stop().err;
  const testsupport::ProgramRun run = shown.Stop();
  EXPECT_EQ(run.status, 128 + 15) << "landwright ended by itself:\n" << run.err;

  std::string name;
  EXPECT_EQ(TriggersInUse(dir / "Walk.qvk", &name), before + 1);
  EXPECT_TRUE(name.starts_with("Trigger ")) << name;
}

// The map page's title and the first player's name typed into their edits,
// OK, Save: the game's loader finds both in the saved map.
TEST(ScenarioProgram, ATitleAndAPlayerNameTypedInTheSheetReachTheGame) {
  WalkMap walk;
  testsupport::DisplayedProgram shown(walk.dir.path(), "1024x768x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  ASSERT_TRUE(ShowWalk(shown)) << shown.Stop().err;
  ASSERT_TRUE(shown.Keys("Walk.qvk - Landwright", {"alt+Return"}));
  ASSERT_TRUE(shown.Viewable("Scenario properties")) << shown.Stop().err;
  // The map page opens first: its title edit, emptied, then typed into.
  std::vector<std::string> keys = {"alt+t", "ctrl+a", "BackSpace"};
  for (const std::string& k : sheet_walk::Typed("walked")) keys.push_back(k);
  // The player page next: the first slot's name follows its radio button.
  for (const char* k : {"ctrl+Tab", "alt+1", "Tab", "ctrl+a", "BackSpace"}) keys.emplace_back(k);
  for (const std::string& k : sheet_walk::Typed("rowan")) keys.push_back(k);
  keys.emplace_back("Return");
  ASSERT_TRUE(shown.Keys("Scenario properties", keys));
  ASSERT_TRUE(shown.Viewable("Walk.qvk* - Landwright")) << shown.Stop().err;
  ASSERT_TRUE(shown.Keys("Walk.qvk* - Landwright", {"ctrl+s"}));
  ASSERT_TRUE(shown.Viewable("Walk.qvk - Landwright")) << shown.Stop().err;
  const testsupport::ProgramRun run = shown.Stop();
  EXPECT_EQ(run.status, 128 + 15) << "landwright ended by itself:\n" << run.err;

  // The game loads the item table before any map: items lying on the map
  // are checked against it.
  ScopedGameFolder folder(walk.dir.path());
  ASSERT_TRUE(LoadItemTable());
  ASSERT_TRUE(LoadSavedGame("Walk.qvk", 0)) << MapContainerError();
  EXPECT_EQ(plat::FieldText(gMapProperties.title), "walked");
  EXPECT_EQ(plat::FieldText(gPlayerSlots.names[0]), "rowan");
}

}  // namespace
