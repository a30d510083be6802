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
  // The settings of a user whose last file was that picture.
  dir.Write("config/framewright/framewright.ini",
            "[Recent%20File%20List]\nFile1=" + (dir / "pic.bmp").string() + "\n");
  testsupport::DisplayedProgram shown(dir.path(), "1024x768x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  shown.Start(testsupport::BuildPath(FEN_FRAMEWRIGHT), {});
  ASSERT_TRUE(shown.Viewable(kTitle)) << shown.Stop().err;
  // Alt+F opens the File menu; 1 chooses its first recent file.
  ASSERT_TRUE(shown.Keys(kTitle, {"alt+f", "1"}));
  const std::string title = "pic.bmp(8-bit)";
  ASSERT_TRUE(shown.Viewable(title, std::chrono::seconds(20))) << shown.Stop().err;

  shown.Xdo({"mousemove", "1023", "767"});
  const std::filesystem::path golden =
      testsupport::SourcePath("tools/framewright/app/tests/golden/xvfb_recent_picture.png");
  const std::optional<testsupport::RgbImage> window = shown.GrabSettled(shown.WindowId(title), golden);
  ASSERT_TRUE(window) << "the window named \"" << title << "\" could not be grabbed";
  EXPECT_TRUE(testsupport::MatchesGoldenPng("xvfb_recent_picture", *window, golden));

  ASSERT_TRUE(shown.Keys(title, {"alt+f", "x"}));
  EXPECT_TRUE(shown.Ended()) << "after File > Exit";
  const testsupport::ProgramRun run = shown.Stop();
  EXPECT_EQ(run.status, 0) << run.err;
}

// The key and mouse handling by real events of the display server: the
// frame keys step an animation from the view's focus, and of the mouse
// buttons only the left and the right one select (a middle-button drag
// leaves the window as the pointer's path alone leaves it).
TEST(FramewrightDisplayTest, RealKeysStepTheFramesAndOnlyTheLeftButtonOfThreeDragsASelection) {
  testsupport::TempGameDir dir;
  dir.Write("walk.flc", fwfix::WalkFlic());
  dir.Write("config/framewright/framewright.ini",
            "[Recent%20File%20List]\nFile1=" + (dir / "walk.flc").string() + "\n");
  testsupport::DisplayedProgram shown(dir.path(), "1024x768x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  shown.Start(testsupport::BuildPath(FEN_FRAMEWRIGHT), {});
  ASSERT_TRUE(shown.Viewable(kTitle)) << shown.Stop().err;
  ASSERT_TRUE(shown.Keys(kTitle, {"alt+f", "1"}));
  const std::string title = "walk.flc(8-bit)";
  ASSERT_TRUE(shown.Viewable(title, std::chrono::seconds(20))) << shown.Stop().err;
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

  ASSERT_TRUE(shown.Keys(title, {"alt+f", "x"}));
  EXPECT_TRUE(shown.Ended()) << "after File > Exit";
  const testsupport::ProgramRun run = shown.Stop();
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
