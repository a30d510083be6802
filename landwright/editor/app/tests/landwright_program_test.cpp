// landwright as a user starts it: the command line without a display, and the
// editor on a private X display with the sample content, driven by real input.
// The display part skips, saying why, when Xvfb, xwininfo or xdotool is not
// installed (scripts/install-deps.sh installs them) or the server cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "testsupport/checkout_paths.h"
#include "testsupport/displayed_program.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"

namespace {

using testsupport::ProgramRun;

using testsupport::kNoDisplay;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(LandwrightProgram, HelpAWrongCommandLineAndNoDisplayAreAnsweredOnTheTerminal) {
  testsupport::TempGameDir dir;
  const auto run = [&](std::vector<std::string> arguments) {
    return testsupport::RunProgram(testsupport::BuildPath(FEN_LANDWRIGHT), arguments, dir.path(), kNoDisplay);
  };
  const ProgramRun help = run({"--help"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_TRUE(help.out.starts_with("usage: landwright [map.qvk]\n")) << help.out;
  const ProgramRun two = run({"a.qvk", "b.qvk"});
  EXPECT_EQ(two.status, 2);
  EXPECT_TRUE(Has(two.err, "landwright: takes one map file at most: b.qvk")) << two.err;
  const ProgramRun bare = run({"Maps/Ford.qvk"});
  EXPECT_EQ(bare.status, 1);
  EXPECT_TRUE(Has(bare.err, "landwright: needs a display")) << bare.err;
  EXPECT_EQ(bare.out, "");
}

TEST(LandwrightProgram, OpensANamedMapAndAClickInItMarksItModified) {
  testsupport::TempGameDir dir;
  testsupport::LinkContentSet(testsupport::BuildPath(FEN_CONTENT_DIR), dir.path());
  testsupport::DisplayedProgram shown(dir.path(), "1024x768x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  shown.Start(testsupport::BuildPath(FEN_LANDWRIGHT), {"Maps/Ford.qvk"});
  ASSERT_TRUE(shown.Viewable("Ford.qvk - Landwright")) << shown.Stop().err;
  // The splash over the frame takes the first click made while it shows (750 ms).
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const std::string window = shown.Xdo({"search", "--name", "Ford.qvk - Landwright"}).out;
  ASSERT_FALSE(window.empty());
  const std::string id = window.substr(0, window.find('\n'));
  // A press in the map paints terrain with the first brush.
  shown.Xdo({"mousemove", "--window", id, "300", "300", "click", "1"});
  EXPECT_TRUE(shown.Viewable("Ford.qvk* - Landwright")) << shown.Stop().err;
  const ProgramRun run = shown.Stop();
  EXPECT_EQ(run.status, 128 + 15) << "landwright ended by itself:\n" << run.err;
}

}  // namespace
