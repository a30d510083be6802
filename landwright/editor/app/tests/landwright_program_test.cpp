// landwright as a user starts it: the command line without a display, and the
// editor on a private X display with the sample content, driven by real input.
// The display part skips, saying why, when Xvfb, xwininfo or xdotool is not
// installed (scripts/install-deps.sh installs them) or the server cannot start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testsupport/checkout_paths.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"

namespace {

namespace fs = std::filesystem;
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
  const fs::path xvfb = testsupport::FindOnPath("Xvfb"), xwininfo = testsupport::FindOnPath("xwininfo"),
                 xdotool = testsupport::FindOnPath("xdotool");
  if (xvfb.empty() || xwininfo.empty() || xdotool.empty()) {
    GTEST_SKIP() << "Xvfb, xwininfo or xdotool is not installed (scripts/install-deps.sh)";
  }
  testsupport::TempGameDir dir;
  for (const auto& entry : fs::directory_iterator(testsupport::BuildPath(FEN_CONTENT_DIR))) {
    if (entry.path().extension() == ".QVC" || entry.path().filename() == "Maps")
      fs::create_symlink(entry.path(), dir / entry.path().filename().string());
  }
  testsupport::PrivateDisplay server(xvfb, "1024x768x24", dir.path());
  if (server.Name().empty()) GTEST_SKIP() << "Xvfb could not start a display";
  testsupport::BackgroundProgram editor(testsupport::BuildPath(FEN_LANDWRIGHT), {"Maps/Ford.qvk"}, dir.path(),
                                        server.QtEnvironment(dir.path()));
  const auto viewable = [&](const std::string& title) {
    std::string shown;
    testsupport::WaitUntil([&] {
      shown = testsupport::RunProgram(xwininfo, {"-display", server.Name(), "-name", title}, dir.path()).out;
      return Has(shown, "Map State: IsViewable") || !editor.Running();
    });
    return editor.Running();
  };
  ASSERT_TRUE(viewable("Ford.qvk - Landwright")) << editor.Stop().err;
  const auto xdo = [&](const std::vector<std::string>& args) {
    return testsupport::RunProgram(xdotool, args, dir.path(), {{"DISPLAY", server.Name()}});
  };
  const std::string window = xdo({"search", "--name", "Ford.qvk - Landwright"}).out;
  ASSERT_FALSE(window.empty());
  const std::string id = window.substr(0, window.find('\n'));
  // A press in the map paints terrain with the first brush.
  xdo({"mousemove", "--window", id, "300", "300", "click", "1"});
  EXPECT_TRUE(viewable("Ford.qvk* - Landwright")) << editor.Stop().err;
  const ProgramRun run = editor.Stop();
  EXPECT_EQ(run.status, 128 + 15) << "landwright ended by itself:\n" << run.err;
}

}  // namespace
