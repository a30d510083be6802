// framewright started with no arguments on a real X display (a private Xvfb
// server): the program must choose its window form and show the window. The
// test skips, saying why, when the display's tools are not installed
// (scripts/install-deps.sh installs them) or the server cannot start.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/checkout_paths.h"
#include "testsupport/displayed_program.h"
#include "testsupport/golden.h"
#include "testsupport/temp_game_dir.h"
#include "tools/framewright/readers/tests/picture_fixtures.h"

namespace {

constexpr char kTitle[] = "Untitled - Framewright";

// The settings of a user whose last file was `file` of the test's folder.
void RememberAsRecent(const testsupport::TempGameDir& dir, const std::string& file) {
  dir.Write("config/framewright/framewright.ini",
            "[Recent%20File%20List]\nFile1=" + (dir / file).string() + "\n");
}

// framewright started on the display, then its first recent file opened by
// real keys (Alt+F opens the File menu, 1 chooses the file): whether the
// window named `title` shows it.
::testing::AssertionResult StartAndOpenTheRecentFile(testsupport::DisplayedProgram& shown, const std::string& title) {
  shown.Start(testsupport::BuildPath(FEN_FRAMEWRIGHT), {});
  if (const auto started = shown.Viewable(kTitle); !started) return started;
  if (!shown.Keys(kTitle, {"alt+f", "1"})) return ::testing::AssertionFailure() << "no window to press keys in";
  return shown.Viewable(title, std::chrono::seconds(20));
}

// File > Exit by real keys ends the program with status 0.
void ExitsByTheFileMenu(testsupport::DisplayedProgram& shown, const std::string& title) {
  ASSERT_TRUE(shown.Keys(title, {"alt+f", "x"}));
  EXPECT_TRUE(shown.Ended()) << "after File > Exit";
  const testsupport::ProgramRun run = shown.Stop();
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(FramewrightDisplayTest, OpensItsWindowWithNoArguments) {
  testsupport::TempGameDir dir;
  // The settings of a user who never ran the tool.
  testsupport::DisplayedProgram shown(dir.path(), "1024x768x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  shown.Start(testsupport::BuildPath(FEN_FRAMEWRIGHT), {});
  // The window's own state: mapped and viewable, or the program gone.
  EXPECT_TRUE(shown.Viewable(kTitle)) << "no viewable window named \"" << kTitle << "\"";
  const testsupport::ProgramRun run = shown.Stop();
  EXPECT_EQ(run.status, 128 + 15) << "framewright ended by itself:\n" << run.err;
}

// A picture opened from the File menu's recent files by real key events: the
// window shows it (against a golden) and File > Exit ends the program with
// status 0.
TEST(FramewrightDisplayTest, APictureFromTheRecentFilesShowsAndFileExitEndsTheProgram) {
  testsupport::TempGameDir dir;
  // Diagonal bands of colour on an 8-bit picture of 64 x 48.
  std::vector<uint8_t> pixels(64 * 48);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(1 + (i % 64 + i / 64) * 4 % 250);
  dir.Write("pic.bmp", fwfix::BmpFile8(64, 48, pixels, fwfix::TestColours()));
  RememberAsRecent(dir, "pic.bmp");
  testsupport::DisplayedProgram shown(dir.path(), "1024x768x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  const std::string title = "pic.bmp(8-bit)";
  ASSERT_TRUE(StartAndOpenTheRecentFile(shown, title)) << shown.Stop().err;

  shown.Xdo({"mousemove", "1023", "767"});
  const std::filesystem::path golden =
      testsupport::SourcePath("tools/framewright/app/tests/golden/xvfb_recent_picture.png");
  const std::optional<testsupport::RgbImage> window = shown.GrabSettled(shown.WindowId(title), golden);
  ASSERT_TRUE(window) << "the window named \"" << title << "\" could not be grabbed";
  EXPECT_TRUE(testsupport::MatchesGoldenPng("xvfb_recent_picture", *window, golden));
  ExitsByTheFileMenu(shown, title);
}

// The key and mouse handling by real events of the display server: the
// frame keys step an animation from the view's focus, and of the mouse
// buttons only the left and the right one select (a middle-button drag
// leaves the window as the pointer's path alone leaves it).
TEST(FramewrightDisplayTest, RealKeysStepTheFramesAndOnlyTheLeftButtonOfThreeDragsASelection) {
  testsupport::TempGameDir dir;
  dir.Write("walk.flc", fwfix::WalkFlic());
  RememberAsRecent(dir, "walk.flc");
  testsupport::DisplayedProgram shown(dir.path(), "1024x768x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  const std::string title = "walk.flc(8-bit)";
  ASSERT_TRUE(StartAndOpenTheRecentFile(shown, title)) << shown.Stop().err;
  // Each frame key shows another frame: the window changes after each.
  EXPECT_TRUE(shown.KeysEachSeen(title, {"Right", "Right", "Left"}));

  const std::string id = shown.WindowId(title);
  ASSERT_FALSE(id.empty());
  const std::filesystem::path none = dir / "no-golden.png";
  // The pointer from A to B over the view, with `button` held (0: none).
  const auto drag = [&](const char* button) {
    shown.Xdo({"mousemove", "--window", id, "420", "330"});
    if (*button) shown.Xdo({"mousedown", button});
    shown.Xdo({"mousemove", "--window", id, "360", "300"});
    if (*button) shown.Xdo({"mouseup", button});
    return shown.GrabSettled(id, none);
  };
  const std::optional<testsupport::RgbImage> moved = drag("");
  const std::optional<testsupport::RgbImage> middle = drag("2");
  const std::optional<testsupport::RgbImage> left = drag("1");
  ASSERT_TRUE(moved && middle && left) << "the window could not be grabbed";
  EXPECT_TRUE(middle->rgb == moved->rgb) << "a middle-button drag changed the window";
  EXPECT_FALSE(left->rgb == moved->rgb) << "a left-button drag selected nothing";
  ExitsByTheFileMenu(shown, title);
}

}  // namespace
