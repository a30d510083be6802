// The game screen program on a private Xvfb display with the Qt desktop,
// driven by XTest events (xdotool). Each step waits on what the program says
// its game saw (the pointer and the order under it, the selection, the order
// a click gave), within a deadline that names what it waited for:
//  - the pointer on a screen edge moves the view (two Print Screen shots
//    differ), a drag from the minimap far outside keeps the pointer on the
//    minimap's edge while the view follows, Tab flips bit 0 of the setup
//    file's word at 56, and Alt+F4 ends the program with status 0;
//  - a click on a start worker selects it and the panel band of the screen
//    (minimap left out) is the headless game screen's picture of it; a drag
//    over the workers selects all five and draws their marks; a right click
//    on the bare map, once the game shows a move there, moves them.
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
using testsupport::WaitFor;
using std::chrono::seconds;
namespace fs = std::filesystem;

// How long the game may take to start, and any later step: far more than a
// loaded machine needs, far less than the test's timeout, so that a lost
// event fails saying which.
constexpr seconds kStartLimit{120}, kStepLimit{30};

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
    ASSERT_TRUE(Told("game running", 0, kStartLimit));
  }

  testsupport::ProgramRun Xdo(const std::vector<std::string>& args) {
    return RunProgram(xdotool_, args, dir_.path(), {{"DISPLAY", server_->Name()}});
  }

  // Waits until the program has told a line that begins with `line` after
  // the first `from` bytes of its output. A failure names the line and shows
  // what the program told, and its errors when it ended.
  ::testing::AssertionResult Told(const std::string& line, size_t from = 0, seconds limit = kStepLimit) {
    const auto found = [&] {
      const std::string told = Output();
      for (size_t at = told.find(line, from); at != std::string::npos; at = told.find(line, at + 1))
        if (at == 0 || told[at - 1] == '\n') return true;
      return false;
    };
    if (WaitFor([&] { return found() || !game_->Running(); }, limit) && found())
      return ::testing::AssertionSuccess();
    const bool ended = !game_->Running();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "the game did not tell \"" << line << "\" within " << limit.count() << " s"
            << (ended ? " (it ended)" : "") << "; it told:\n" << Output().substr(from);
    if (ended) failure << "\nits errors:\n" << game_->Stop().err;
    return failure;
  }
  std::string Output() const { return game_->OutputSoFar(); }

  // Alt+F4, then the program's end: how it ended (status -1 when it had not
  // ended within the step's deadline, and was ended).
  testsupport::ProgramRun Leave() {
    Xdo({"key", "alt+F4"});
    const bool ended = WaitFor([&] { return !game_->Running(); }, kStepLimit);
    testsupport::ProgramRun run = game_->Stop();
    if (!ended) run = {-1, run.out, "still running " + std::to_string(kStepLimit.count()) + " s after Alt+F4"};
    return run;
  }

  // A Print Screen shot; its bytes (empty, failing the test, when none came).
  std::string Shoot() {
    const std::set<fs::path> before = Shots(dir_.path());
    Xdo({"key", "Print"});
    std::set<fs::path> after;
    const bool shot = WaitFor([&] {
      after = Shots(dir_.path());
      return after.size() > before.size() || !game_->Running();
    }, kStepLimit);
    EXPECT_TRUE(shot) << "no shot within " << kStepLimit.count() << " s of Print Screen";
    for (const fs::path& file : after)
      if (!before.count(file)) return testsupport::ReadFileBytes(file);
    return std::string();
  }

  // Moves the pointer to (x, y) and waits until the game's hover has seen it
  // there, with the cursor showing `order` when one is named; the failure
  // names the point.
  ::testing::AssertionResult PointAt(int x, int y, std::optional<uint32_t> order = std::nullopt) {
    const size_t from = Output().size();
    Xdo({"mousemove", std::to_string(x), std::to_string(y)});
    return Told("pointer " + std::to_string(x) + " " + std::to_string(y) + " cursor " +
                    (order ? std::to_string(*order) + "\n" : std::string()),
                from);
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
  ASSERT_TRUE(PointAt(x, y));
  size_t from = Output().size();
  Xdo({"click", "1"});
  ASSERT_TRUE(Told("selected 1\n", from));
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
  ASSERT_TRUE(Told("selected 5\n", from));
  const bool marked = WaitFor([&] {
    return Area(Screen(), x1 - 20, y1 - 20, x2 + 20, y2 + 20) != Area(beforeDrag, x1 - 20, y1 - 20, x2 + 20, y2 + 20) ||
           !game_->Running();
  }, kStepLimit) && game_->Running();
  EXPECT_TRUE(marked) << "no marks around the workers within " << kStepLimit.count() << " s";
  EXPECT_NE(Shoot(), shotBeforeDrag);

  // A right click on the bare map beside them, where the game shows a move
  // (a right click gives the order the cursor shows): they move.
  const int moveX = x1 - 60, moveY = y1;
  ASSERT_TRUE(PointAt(moveX, moveY, 4));
  from = Output().size();
  Xdo({"click", "3"});
  ASSERT_TRUE(Told("order 4 at " + std::to_string(moveX) + " " + std::to_string(moveY) + " given\n", from));
  EXPECT_TRUE(Told("workers moved\n", from));

  const testsupport::ProgramRun run = Leave();
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(GameScreenQtTest, EdgeScrollTabAndAltF4) {
  Xdo({"mousemove", "400", "300"});
  const std::string still = Shoot();
  // With the pointer on the left edge the view moves: shots until one differs
  // (a loaded machine may draw few frames between two shots).
  Xdo({"mousemove", "0", "300"});
  const bool moved = WaitFor([&] { return Shoot() != still || !game_->Running(); }, kStepLimit) && game_->Running();
  EXPECT_TRUE(moved) << "the view did not move within " << kStepLimit.count() << " s";
  Xdo({"mousemove", "400", "300"});

  // A drag from the minimap (115 pixels square at (329, 470) on this map)
  // far out to the top right: the pointer is held on the minimap's top-right
  // pixel and the view follows it.
  const std::string beforeDrag = Shoot();
  Xdo({"mousemove", "380", "530"});
  Xdo({"mousedown", "1"});
  Xdo({"mousemove", "799", "0"});
  std::string where;
  WaitFor([&] {
    where = Xdo({"getmouselocation"}).out;
    return where.rfind("x:443 y:470 ", 0) == 0 || !game_->Running();
  }, kStepLimit);
  EXPECT_EQ(where.substr(0, where.find(" screen")), "x:443 y:470") << "the pointer left the minimap";
  const bool followed =
      WaitFor([&] { return Shoot() != beforeDrag || !game_->Running(); }, kStepLimit) && game_->Running();
  EXPECT_TRUE(followed) << "the view did not follow the drag within " << kStepLimit.count() << " s";
  Xdo({"mouseup", "1"});
  Xdo({"mousemove", "400", "300"});

  const uint32_t word = SetupWord56(dir_.path());
  Xdo({"key", "Tab"});
  WaitFor([&] { return SetupWord56(dir_.path()) != word || !game_->Running(); }, kStepLimit);
  EXPECT_EQ(SetupWord56(dir_.path()), word ^ 1) << "Tab did not flip the setup word within " << kStepLimit.count() << " s";

  const testsupport::ProgramRun run = Leave();
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
