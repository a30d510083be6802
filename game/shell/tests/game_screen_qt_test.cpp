// The game screen program on a private Xvfb display with the Qt desktop,
// driven by XTest events (xdotool): the pointer on a screen edge moves the
// view (two Print Screen shots differ), a drag from the minimap far outside
// keeps the pointer on the minimap's edge while the view follows, Tab flips bit 0 of the setup file's
// word at 56, and Alt+F4 ends the program with status 0. Skips, saying why,
// when Xvfb or xdotool is missing or the server cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "testsupport/checkout_paths.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"

namespace {

using testsupport::BackgroundProgram;
using testsupport::FindOnPath;
using testsupport::RunProgram;
using testsupport::WaitUntil;
namespace fs = std::filesystem;


std::set<fs::path> Shots(const fs::path& folder) {
  std::set<fs::path> shots;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".jpg") shots.insert(entry.path());
  return shots;
}

uint32_t SetupWord56(const fs::path& folder) {
  const std::string file = testsupport::ReadFileBytes(folder / "_SETUP.DAT");
  uint32_t word = 0;
  if (file.size() >= 60) std::memcpy(&word, file.data() + 56, 4);
  return word;
}

TEST(GameScreenQtTest, EdgeScrollTabAndAltF4) {
  const fs::path xvfb = FindOnPath("Xvfb"), xdotool = FindOnPath("xdotool");
  if (xvfb.empty() || xdotool.empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh)";
  testsupport::TempGameDir dir;
  for (const auto& entry : fs::directory_iterator(testsupport::BuildPath(FEN_CONTENT_DIR))) {
    if (entry.path().extension() == ".QVC" || entry.path().filename() == "Maps")
      fs::create_symlink(entry.path(), dir / entry.path().filename().string());
  }

  // The screen is the game's own size, so that a screen edge is the game's edge.
  testsupport::PrivateDisplay server(xvfb, "800x600x24", dir.path());
  if (server.Name().empty()) GTEST_SKIP() << "Xvfb could not start a display";
  const std::string display = server.Name();
  testsupport::ProgramEnvironment environment = server.QtEnvironment(dir.path());
  environment["SDL_AUDIODRIVER"] = "dummy";
  BackgroundProgram game(testsupport::BuildPath(FEN_GAME_SCREEN), {}, dir.path(), environment);
  auto xdo = [&](const std::vector<std::string>& args) {
    return RunProgram(xdotool, args, dir.path(), {{"DISPLAY", display}});
  };
  // The program says when its game takes input.
  WaitUntil([&] { return game.OutputSoFar().find("game running") != std::string::npos || !game.Running(); });
  ASSERT_TRUE(game.Running()) << game.Stop().err;

  // A Print Screen shot; its bytes.
  auto shoot = [&] {
    const std::set<fs::path> before = Shots(dir.path());
    xdo({"key", "Print"});
    std::set<fs::path> after;
    WaitUntil([&] {
      after = Shots(dir.path());
      return after.size() > before.size() || !game.Running();
    });
    for (const fs::path& shot : after)
      if (!before.count(shot)) return testsupport::ReadFileBytes(shot);
    return std::string();
  };
  xdo({"mousemove", "400", "300"});
  const std::string still = shoot();
  // With the pointer on the left edge the view moves: shots until one differs
  // (a loaded machine may draw few frames between two shots).
  xdo({"mousemove", "0", "300"});
  bool moved = false;
  WaitUntil([&] { return (moved = shoot() != still) || !game.Running(); });
  EXPECT_TRUE(moved) << "the view did not move";
  xdo({"mousemove", "400", "300"});

  // A drag from the minimap (115 pixels square at (329, 470) on this map)
  // far out to the top right: the pointer is held on the minimap's top-right
  // pixel and the view follows it.
  const std::string beforeDrag = shoot();
  xdo({"mousemove", "380", "530"});
  xdo({"mousedown", "1"});
  xdo({"mousemove", "799", "0"});
  std::string where;
  WaitUntil([&] {
    where = xdo({"getmouselocation"}).out;
    return where.rfind("x:443 y:470 ", 0) == 0 || !game.Running();
  });
  EXPECT_EQ(where.substr(0, where.find(" screen")), "x:443 y:470") << "the pointer left the minimap";
  bool followed = false;
  WaitUntil([&] { return (followed = shoot() != beforeDrag) || !game.Running(); });
  EXPECT_TRUE(followed) << "the view did not follow the drag";
  xdo({"mouseup", "1"});
  xdo({"mousemove", "400", "300"});

  const uint32_t word = SetupWord56(dir.path());
  xdo({"key", "Tab"});
  WaitUntil([&] { return SetupWord56(dir.path()) != word || !game.Running(); });
  EXPECT_EQ(SetupWord56(dir.path()), word ^ 1);

  xdo({"key", "alt+F4"});
  WaitUntil([&] { return !game.Running(); });
  const testsupport::ProgramRun run = game.Stop();
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
