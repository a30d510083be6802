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

namespace {

using testsupport::BackgroundProgram;
using testsupport::FindOnPath;
using testsupport::RunProgram;

constexpr char kTitle[] = "Untitled - Framewright";

// Looks every 50 ms until `done` holds. There is no deadline of its own: each
// wait ends on the state it waits for or on the end of the program it waits
// on, however slowly a loaded machine gets there (the test's timeout bounds it).
template <class F>
void WaitUntil(F done) {
  while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST(FramewrightDisplayTest, OpensItsWindowWithNoArguments) {
  const std::filesystem::path xvfb = FindOnPath("Xvfb"), xwininfo = FindOnPath("xwininfo");
  if (xvfb.empty() || xwininfo.empty()) GTEST_SKIP() << "Xvfb or xwininfo is not installed (scripts/install-deps.sh)";
  testsupport::TempGameDir dir;

  // The server picks a free display itself and writes its number once it
  // accepts clients, so no other test's server can be taken for ours.
  BackgroundProgram server(xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, dir.path());
  std::string number;
  WaitUntil([&] {
    number = server.OutputSoFar();
    return number.find('\n') != std::string::npos || !server.Running();
  });
  if (number.find('\n') == std::string::npos) GTEST_SKIP() << "Xvfb could not start a display";
  const std::string display = ":" + number.substr(0, number.find('\n'));

  // The settings of a user who never ran the tool. The X keyboard library
  // copies its names with strndup from buffers without a terminator, which
  // the sanitizer's strict string checks take for an overflow.
  const char* asan = std::getenv("ASAN_OPTIONS");
  BackgroundProgram framewright(testsupport::BuildPath(FEN_FRAMEWRIGHT), {}, dir.path(),
                                {{"DISPLAY", display},
                                 {"QT_QPA_PLATFORM", "xcb"},
                                 {"HOME", dir.path().string()},
                                 {"XDG_CONFIG_HOME", (dir.path() / "config").string()},
                                 {"XDG_RUNTIME_DIR", std::nullopt},
                                 {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":strict_string_checks=0"}});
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
