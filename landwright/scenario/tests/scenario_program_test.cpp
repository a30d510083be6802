// The scenario sheet in landwright as a user reaches it, on a private X
// display with the sample content and real key presses: Properties, a
// trigger added through the wizard, OK, Save; the saved map's trigger block
// then holds the new trigger. Skips, saying why, without Xvfb or xdotool.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "scripting/triggers/trigger_block.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/displayed_program.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"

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

TEST(ScenarioProgram, ATriggerAddedThroughTheWizardIsSavedWithTheMap) {
  testsupport::TempGameDir dir;
  testsupport::LinkContentSet(testsupport::BuildPath(FEN_CONTENT_DIR), dir.path());
  fs::copy_file(testsupport::BuildPath(FEN_CONTENT_DIR) / "Maps" / "Ford.qvk", dir / "Walk.qvk");
  const int before = TriggersInUse(dir / "Walk.qvk", nullptr);
  ASSERT_GE(before, 0);

  testsupport::DisplayedProgram shown(dir.path(), "1024x768x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  shown.Start(testsupport::BuildPath(FEN_LANDWRIGHT), {"Walk.qvk"});
  ASSERT_TRUE(shown.Viewable("Walk.qvk - Landwright")) << shown.Stop().err;
  ASSERT_TRUE(shown.Keys("Walk.qvk - Landwright", {"alt+Return"}));
  ASSERT_TRUE(shown.Viewable("Scenario properties")) << shown.Stop().err;
  std::vector<std::string> toTriggers(9, "ctrl+Tab");
  toTriggers.push_back("alt+a");
  ASSERT_TRUE(shown.Keys("Scenario properties", toTriggers));
  ASSERT_TRUE(shown.Viewable("Trigger wizard")) << shown.Stop().err;
  ASSERT_TRUE(shown.Keys("Trigger wizard", {"alt+n", "alt+f"}));
  ASSERT_TRUE(shown.Viewable("Scenario properties")) << shown.Stop().err;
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

}  // namespace
