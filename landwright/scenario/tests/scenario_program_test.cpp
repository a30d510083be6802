// The scenario sheet in landwright as a user reaches it, on a private X
// display with the sample content and real key presses: Properties, a
// trigger added through the wizard, OK, Save; the saved map's trigger block
// then holds the new trigger. Skips, saying why, without Xvfb or xdotool.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <chrono>
#include <string>
#include <thread>

#include "scripting/triggers/trigger_block.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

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
  const fs::path xvfb = testsupport::FindOnPath("Xvfb"), xwininfo = testsupport::FindOnPath("xwininfo"),
                 xdotool = testsupport::FindOnPath("xdotool");
  if (xvfb.empty() || xwininfo.empty() || xdotool.empty()) {
    GTEST_SKIP() << "Xvfb, xwininfo or xdotool is not installed (scripts/install-deps.sh)";
  }
  testsupport::TempGameDir dir;
  for (const auto& entry : fs::directory_iterator(testsupport::BuildPath(FEN_CONTENT_DIR))) {
    if (entry.path().extension() == ".QVC") fs::create_symlink(entry.path(), dir / entry.path().filename().string());
  }
  fs::copy_file(testsupport::BuildPath(FEN_CONTENT_DIR) / "Maps" / "Ford.qvk", dir / "Walk.qvk");
  const int before = TriggersInUse(dir / "Walk.qvk", nullptr);
  ASSERT_GE(before, 0);

  testsupport::PrivateDisplay server(xvfb, "1024x768x24", dir.path());
  if (server.Name().empty()) GTEST_SKIP() << "Xvfb could not start a display";
  testsupport::BackgroundProgram editor(testsupport::BuildPath(FEN_LANDWRIGHT), {"Walk.qvk"}, dir.path(),
                                        server.QtEnvironment(dir.path()));
  const auto viewable = [&](const std::string& title) {
    std::string shown;
    testsupport::WaitUntil([&] {
      shown = testsupport::RunProgram(xwininfo, {"-display", server.Name(), "-name", title}, dir.path()).out;
      return Has(shown, "Map State: IsViewable") || !editor.Running();
    });
    return editor.Running() && Has(shown, "Map State: IsViewable");
  };
  const auto xdo = [&](const std::vector<std::string>& args) {
    return testsupport::RunProgram(xdotool, args, dir.path(), {{"DISPLAY", server.Name()}});
  };
  // Keys go to the window that has the focus, as a user's would.
  const auto keys = [&](const std::string& title, const std::vector<std::string>& pressed) {
    std::string pattern;  // xdotool matches names as patterns
    for (char c : title) pattern += c == '*' || c == '.' ? std::string("\\") + c : std::string(1, c);
    const std::string found = xdo({"search", "--name", "^" + pattern + "$"}).out;
    if (found.empty()) return false;
    // Xvfb has no window manager: the window is given the focus directly.
    xdo({"windowfocus", found.substr(0, found.find('\n'))});
    for (const std::string& k : pressed) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      xdo({"key", "--clearmodifiers", k});
    }
    return true;
  };
  ASSERT_TRUE(viewable("Walk.qvk - Landwright")) << editor.Stop().err;
  ASSERT_TRUE(keys("Walk.qvk - Landwright", {"alt+Return"}));
  ASSERT_TRUE(viewable("Scenario properties")) << editor.Stop().err;
  std::vector<std::string> toTriggers(9, "ctrl+Tab");
  toTriggers.push_back("alt+a");
  ASSERT_TRUE(keys("Scenario properties", toTriggers));
  ASSERT_TRUE(viewable("Trigger wizard")) << editor.Stop().err;
  ASSERT_TRUE(keys("Trigger wizard", {"alt+n", "alt+f"}));
  ASSERT_TRUE(viewable("Scenario properties")) << editor.Stop().err;
  ASSERT_TRUE(keys("Scenario properties", {"Return"}));
  ASSERT_TRUE(viewable("Walk.qvk* - Landwright")) << editor.Stop().err;
  ASSERT_TRUE(keys("Walk.qvk* - Landwright", {"ctrl+s"}));
  ASSERT_TRUE(viewable("Walk.qvk - Landwright")) << editor.Stop().err;
  const testsupport::ProgramRun run = editor.Stop();
  EXPECT_EQ(run.status, 128 + 15) << "landwright ended by itself:\n" << run.err;

  std::string name;
  EXPECT_EQ(TriggersInUse(dir / "Walk.qvk", &name), before + 1);
  EXPECT_TRUE(name.starts_with("Trigger ")) << name;
}

}  // namespace
