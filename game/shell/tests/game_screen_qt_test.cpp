// The game screen program on a private Xvfb display with the Qt desktop,
// driven by XTest events (xdotool):
//  - the pointer on a screen edge moves the view (two Print Screen shots
//    differ), a drag from the minimap far outside keeps the pointer on the
//    minimap's edge while the view follows, Tab flips bit 0 of the setup
//    file's word at 56, and Alt+F4 ends the program with status 0;
//  - a click on a start worker selects it and the panel band of the screen
//    (minimap left out) is the headless game screen's picture of it; a drag
//    over the workers selects all five and draws their marks; a right click
//    on the bare map moves them.
// Skips, saying why, when Xvfb or xdotool is missing or the server
// cannot start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "game/shell/tests/game_screen_program.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "testsupport/png_reader.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "testsupport/screen_grab.h"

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

// The game screen program on its own display, the tools that drive it, and
// what it has told so far.
class GameScreenQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = FindOnPath("Xvfb");
    xdotool_ = FindOnPath("xdotool");
    if (xvfb_.empty() || xdotool_.empty())
      GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh)";
    for (const auto& entry : fs::directory_iterator(testsupport::BuildPath(FEN_CONTENT_DIR))) {
      if (entry.path().extension() == ".QVC" || entry.path().filename() == "Maps")
        fs::create_symlink(entry.path(), dir_ / entry.path().filename().string());
    }
    // The screen is the game's own size, so that a screen edge is the game's
    // edge and screen pixels are the game's.
    server_ = std::make_unique<testsupport::PrivateDisplay>(xvfb_, "800x600x24", dir_.path());
    if (server_->Name().empty()) GTEST_SKIP() << "Xvfb could not start a display";
    testsupport::ProgramEnvironment environment = server_->QtEnvironment(dir_.path());
    environment["SDL_AUDIODRIVER"] = "dummy";
    game_.emplace(testsupport::BuildPath(FEN_GAME_SCREEN), std::vector<std::string>{}, dir_.path(), environment);
    // The program says when its game takes input.
    ASSERT_TRUE(Told("game running")) << game_->Stop().err;
  }

  testsupport::ProgramRun Xdo(const std::vector<std::string>& args) {
    return RunProgram(xdotool_, args, dir_.path(), {{"DISPLAY", server_->Name()}});
  }

  // Waits until the program has told `line` after the first `from` bytes of
  // its output; false when it ended first.
  bool Told(const std::string& line, size_t from = 0) {
    WaitUntil([&] { return Output().find(line + "\n", from) != std::string::npos || !game_->Running(); });
    return Output().find(line + "\n", from) != std::string::npos;
  }
  std::string Output() const { return game_->OutputSoFar(); }

  // A Print Screen shot; its bytes.
  std::string Shoot() {
    const std::set<fs::path> before = Shots(dir_.path());
    Xdo({"key", "Print"});
    std::set<fs::path> after;
    WaitUntil([&] {
      after = Shots(dir_.path());
      return after.size() > before.size() || !game_->Running();
    });
    for (const fs::path& shot : after)
      if (!before.count(shot)) return testsupport::ReadFileBytes(shot);
    return std::string();
  }

  // The screen as the server holds it, as the 5-6-5 picture it shows.
  testsupport::RgbImage Screen() {
    const std::optional<testsupport::RgbImage> image = server_->Grab();
    EXPECT_TRUE(image.has_value()) << "the screen of " << server_->Name() << " could not be read";
    return image ? testsupport::As16BitPicture(*image, false) : testsupport::RgbImage{};
  }

  fs::path xvfb_, xdotool_;
  testsupport::TempGameDir dir_;
  std::unique_ptr<testsupport::PrivateDisplay> server_;
  std::optional<BackgroundProgram> game_;
};

// Rows `top` to the bottom of a picture, with a rectangle inside them black.
testsupport::RgbImage Band(const testsupport::RgbImage& screen, int top, int holeLeft, int holeTop, int holeSize) {
  testsupport::RgbImage band{screen.width, screen.height - top, {}};
  if (band.height <= 0) return {};
  band.rgb.assign(screen.rgb.begin() + static_cast<ptrdiff_t>(top) * screen.width * 3, screen.rgb.end());
  for (int y = holeTop; y < holeTop + holeSize; ++y)
    for (int x = holeLeft; x < holeLeft + holeSize; ++x)
      std::fill_n(&band.rgb[(static_cast<size_t>(y - top) * band.width + x) * 3], 3, uint8_t{0});
  return band;
}

// The pixels of a rectangle (inclusive, clipped to the picture).
std::string Area(const testsupport::RgbImage& image, int x1, int y1, int x2, int y2) {
  std::string out;
  for (int y = std::max(y1, 0); y <= std::min(y2, image.height - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, image.width - 1); ++x)
      out.append(reinterpret_cast<const char*>(&image.rgb[(static_cast<size_t>(y) * image.width + x) * 3]), 3);
  return out;
}

TEST_F(GameScreenQtTest, AClickADragAndARightClickOnTheWorkers) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;
  const std::string told = Output();
  ASSERT_EQ(std::sscanf(told.substr(told.find("workers ")).c_str(), "workers %d %d %d %d\nworker %d %d", &x1, &y1,
                        &x2, &y2, &x, &y),
            6)
      << told;

  // A click on one worker: its panel band, as the headless game draws it.
  size_t from = Output().size();
  Xdo({"mousemove", std::to_string(x), std::to_string(y)});
  Xdo({"click", "1"});
  ASSERT_TRUE(Told("selected 1", from)) << game_->Stop().err;
  const fs::path golden = testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) / "game_screen_panel_565.png";
  // The panel is drawn and shown a few frames after the selection.
  const std::optional<testsupport::RgbImage> expected = testsupport::ReadPng(golden);
  ASSERT_TRUE(expected.has_value()) << golden;
  testsupport::RgbImage band;
  for (int tries = 0; tries < 50; ++tries) {
    band = Band(Screen(), kPanelBandTop, kMinimapLeft, kMinimapTop, kMinimapSize);
    if (band.rgb == expected->rgb) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(testsupport::MatchesGoldenPng("panel", band, golden));

  // A drag from above the workers' top left to below their bottom right
  // selects all five and draws their marks.
  const testsupport::RgbImage beforeDrag = Screen();
  const std::string shotBeforeDrag = Shoot();
  from = Output().size();
  Xdo({"mousemove", std::to_string(x1 - 20), std::to_string(y1 - 20)});
  Xdo({"mousedown", "1"});
  Xdo({"mousemove", std::to_string(x2 + 20), std::to_string(y2 + 20)});
  Xdo({"mouseup", "1"});
  ASSERT_TRUE(Told("selected 5", from)) << game_->Stop().err;
  bool marked = false;
  WaitUntil([&] {
    marked = Area(Screen(), x1 - 20, y1 - 20, x2 + 20, y2 + 20) != Area(beforeDrag, x1 - 20, y1 - 20, x2 + 20, y2 + 20);
    return marked || !game_->Running();
  });
  EXPECT_TRUE(marked) << "no marks around the workers";
  EXPECT_NE(Shoot(), shotBeforeDrag);

  // A right click on the bare map beside them: they move.
  from = Output().size();
  Xdo({"mousemove", std::to_string(x1 - 60), std::to_string(y1)});
  Xdo({"click", "3"});
  EXPECT_TRUE(Told("workers moved", from)) << game_->Stop().err;

  Xdo({"key", "alt+F4"});
  WaitUntil([&] { return !game_->Running(); });
  EXPECT_EQ(game_->Stop().status, 0);
}

TEST_F(GameScreenQtTest, EdgeScrollTabAndAltF4) {
  Xdo({"mousemove", "400", "300"});
  const std::string still = Shoot();
  // With the pointer on the left edge the view moves: shots until one differs
  // (a loaded machine may draw few frames between two shots).
  Xdo({"mousemove", "0", "300"});
  bool moved = false;
  WaitUntil([&] { return (moved = Shoot() != still) || !game_->Running(); });
  EXPECT_TRUE(moved) << "the view did not move";
  Xdo({"mousemove", "400", "300"});

  // A drag from the minimap (115 pixels square at (329, 470) on this map)
  // far out to the top right: the pointer is held on the minimap's top-right
  // pixel and the view follows it.
  const std::string beforeDrag = Shoot();
  Xdo({"mousemove", "380", "530"});
  Xdo({"mousedown", "1"});
  Xdo({"mousemove", "799", "0"});
  std::string where;
  WaitUntil([&] {
    where = Xdo({"getmouselocation"}).out;
    return where.rfind("x:443 y:470 ", 0) == 0 || !game_->Running();
  });
  EXPECT_EQ(where.substr(0, where.find(" screen")), "x:443 y:470") << "the pointer left the minimap";
  bool followed = false;
  WaitUntil([&] { return (followed = Shoot() != beforeDrag) || !game_->Running(); });
  EXPECT_TRUE(followed) << "the view did not follow the drag";
  Xdo({"mouseup", "1"});
  Xdo({"mousemove", "400", "300"});

  const uint32_t word = SetupWord56(dir_.path());
  Xdo({"key", "Tab"});
  WaitUntil([&] { return SetupWord56(dir_.path()) != word || !game_->Running(); });
  EXPECT_EQ(SetupWord56(dir_.path()), word ^ 1);

  Xdo({"key", "alt+F4"});
  WaitUntil([&] { return !game_->Running(); });
  const testsupport::ProgramRun run = game_->Stop();
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
