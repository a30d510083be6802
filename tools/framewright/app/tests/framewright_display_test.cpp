// framewright started with no arguments on a real X display (a private Xvfb
// server): the program must choose its window form and show the window. The
// test skips, saying why, when Xvfb or xwininfo is not installed
// (scripts/install-deps.sh installs both) or the server cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/private_display.h"

namespace {

using testsupport::BackgroundProgram;
using testsupport::FindOnPath;
using testsupport::RunProgram;
using testsupport::WaitUntil;

constexpr char kTitle[] = "Untitled - Framewright";

TEST(FramewrightDisplayTest, OpensItsWindowWithNoArguments) {
  const std::filesystem::path xvfb = FindOnPath("Xvfb"), xwininfo = FindOnPath("xwininfo");
  if (xvfb.empty() || xwininfo.empty()) GTEST_SKIP() << "Xvfb or xwininfo is not installed (scripts/install-deps.sh)";
  testsupport::TempGameDir dir;

  testsupport::PrivateDisplay server(xvfb, "1024x768x24", dir.path());
  if (server.Name().empty()) GTEST_SKIP() << "Xvfb could not start a display";
  const std::string display = server.Name();
  // The settings of a user who never ran the tool.
  BackgroundProgram framewright(testsupport::BuildPath(FEN_FRAMEWRIGHT), {}, dir.path(), server.QtEnvironment(dir.path()));
  // The window's own state: mapped and viewable, or the program gone.
  std::string shown;
  WaitUntil([&] {
    shown = RunProgram(xwininfo, {"-display", display, "-name", kTitle}, dir.path()).out;
    return shown.find("Map State: IsViewable") != std::string::npos || !framewright.Running();
  });
  EXPECT_TRUE(framewright.Running()) << "no viewable window named \"" << kTitle << "\"\n" << shown;
  const testsupport::ProgramRun run = framewright.Stop();
  EXPECT_EQ(run.status, 128 + 15) << "framewright ended by itself:\n" << run.err;
}

}  // namespace
