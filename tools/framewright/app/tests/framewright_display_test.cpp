// framewright started with no arguments on a real X display (a private Xvfb
// server): the program must choose its window form and show the window. The
// test skips, saying why, when Xvfb or xwininfo is not installed
// (scripts/install-deps.sh installs both) or the server cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"

namespace {

using testsupport::BackgroundProgram;
using testsupport::FindOnPath;
using testsupport::RunProgram;

constexpr char kTitle[] = "Untitled - Framewright";

// Waits up to `seconds` for `ready`, looking every 50 ms.
template <class F>
bool WaitFor(double seconds, F ready) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return ready();
}

TEST(FramewrightDisplayTest, OpensItsWindowWithNoArguments) {
  const std::filesystem::path xvfb = FindOnPath("Xvfb"), xwininfo = FindOnPath("xwininfo");
  if (xvfb.empty() || xwininfo.empty()) GTEST_SKIP() << "Xvfb or xwininfo is not installed (scripts/install-deps.sh)";
  testsupport::TempGameDir dir;

  // A display number that no server holds, served once a client can ask it about its root window.
  std::unique_ptr<BackgroundProgram> server;
  std::string display;
  for (int n = 90; n < 130 && server == nullptr; ++n) {
    const std::string number = std::to_string(n);
    if (std::filesystem::exists("/tmp/.X11-unix/X" + number) || std::filesystem::exists("/tmp/.X" + number + "-lock")) {
      continue;
    }
    display = ":" + number;
    auto started = std::make_unique<BackgroundProgram>(
        xvfb, std::vector<std::string>{display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, dir.path());
    const auto serving = [&] { return RunProgram(xwininfo, {"-display", display, "-root"}, dir.path()).status == 0; };
    if (WaitFor(20, [&] { return !started->Running() || serving(); }) && started->Running()) server = std::move(started);
  }
  if (server == nullptr) GTEST_SKIP() << "Xvfb could not start a display";

  // The settings of a user who never ran the tool. The X keyboard library
  // copies its names with strndup from buffers without a terminator, which
  // the sanitizer's strict string checks take for an overflow.
  const char* asan = std::getenv("ASAN_OPTIONS");
  BackgroundProgram framewright(FEN_FRAMEWRIGHT, {}, dir.path(),
                                {{"DISPLAY", display},
                                 {"QT_QPA_PLATFORM", "xcb"},
                                 {"HOME", dir.path().string()},
                                 {"XDG_CONFIG_HOME", (dir.path() / "config").string()},
                                 {"XDG_RUNTIME_DIR", std::nullopt},
                                 {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":strict_string_checks=0"}});
  std::string shown;
  const bool viewable = WaitFor(30, [&] {
    shown = RunProgram(xwininfo, {"-display", display, "-name", kTitle}, dir.path()).out;
    return shown.find("Map State: IsViewable") != std::string::npos || !framewright.Running();
  });
  EXPECT_TRUE(viewable && framewright.Running()) << "no viewable window named \"" << kTitle << "\"\n" << shown;
  const testsupport::ProgramRun run = framewright.Stop();
  EXPECT_EQ(run.status, 128 + 15) << "framewright ended by itself:\n" << run.err;
}

}  // namespace
