// fenhold itself on a private Xvfb display with the Qt desktop, driven by
// XTest events (xdotool) as a player would: it boots to the main menu (the
// screen is its golden picture: the menu over the finished loading
// picture), the single-player page and back, a
// local game on Ford made in the Create Game window and started from the
// room (both windows against their goldens), left by Alt+F4 to its result
// screen, and Quit ends it with status 0; Alt+F4 on a page ends it too; a
// campaign stage goes from its briefing through F10's menu and its quit page
// back to the menus, and one won from the chat line shows its outcome, its
// result screen and the next stage's briefing; closing the window during a
// game ends the program. Every wait is bounded and fails with what was on the
// screen. Skips, saying why, when Xvfb or xdotool is missing or the
// server cannot start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/shell/setup/setup_data.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "testsupport/png_reader.h"
#include "testsupport/png_writer.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "testsupport/window_types.h"
#include "testsupport/screen_grab.h"
#include "w95_lib/services/game_folder.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using testsupport::RgbImage;

using Box = testsupport::ScreenBox;
using testsupport::Without;
// The screen with everything outside `keep` black.
RgbImage Only(RgbImage screen, const Box& keep) {
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x)
      if (x < keep.left || x >= keep.right || y < keep.top || y >= keep.bottom)
        std::fill_n(&screen.rgb[(static_cast<size_t>(y) * screen.width + x) * 3], 3, uint8_t{0});
  return screen;
}


// The replay offer's panel below the result screen's standings (which
// depend on how long the game ran).
constexpr Box kReplayOffer = {180, 440, 620, 590};

// The briefing below its animated map.
constexpr Box kBriefingButtons = {0, 240, 800, 600};

// The room's map, game type and resource settings, which the Create Game
// window below it does not show and the room's chat and tribes leave alone.
constexpr Box kRoomSettings = {420, 90, 600, 270};

// Where the Create Game window's first map line and Create button, the
// room's first tribe box and the first entry of its dropped list, and the
// room's Start button lie on the screen (both windows cover it from its
// top-left corner).
constexpr int kMapListX = 40, kMapListFirstY = 170, kCreateX = 608, kCreateY = 536, kCancelX = 718, kCancelY = 536;
constexpr int kTribeBoxX = 303, kTribeBoxY = 145, kFirstTribeY = 164, kStartX = 650, kStartY = 560;
// Where the first tribe box drops its list; the second slot's box (the
// computer player's) and its list lie this far below.
constexpr Box kTribeList = {253, 157, 353, 232};
constexpr int kTribeRowStep = 27;
// The room's speed bar's right arrow: each click one step faster.
constexpr int kFasterX = 582, kFasterY = 258;

// Where the pointer rests while the game's screen is grabbed: on the panel,
// away from the edges that scroll the view and from what is looked at.
constexpr int kGameRestX = 600, kGameRestY = 460;

class XvfbFrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = testsupport::FindXTools();
    if (!x_.Found()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh)";
    testsupport::LinkContentSet(testsupport::BuildPath(FEN_CONTENT_DIR), dir_.path());
    {
      // Not the first start: no opening movies.
      ScopedGameFolder folder(dir_.path());
      SetupDataReset();
      gSetupData.runCount = 3;
      ASSERT_TRUE(SetupDataWrite());
      SetupDataReset();
    }
    server_ = std::make_unique<testsupport::PrivateDisplay>(x_.xvfb, "800x600x24", dir_.path());
    if (server_->Name().empty()) GTEST_SKIP() << "Xvfb could not start a display";
    testsupport::ProgramEnvironment environment = server_->QtEnvironment(dir_.path());
    environment["SDL_AUDIODRIVER"] = "dummy";
    environment["FEN_TICK_LOG"] = TickLog().string();
    game_.emplace(testsupport::BuildPath(FEN_PROGRAM), std::vector<std::string>{}, dir_.path(), environment);
  }

  void Xdo(const std::vector<std::string>& args) { server_->Xdo(x_.xdotool, args, dir_.path()); }
  void Key(const std::string& key) { Xdo({"key", key}); }
  void Click(int x, int y) {
    Xdo({"mousemove", std::to_string(x), std::to_string(y)});
    Xdo({"click", "1"});
  }

  // Waits until the screen is neither `before` nor of one colour (a game's
  // screen has come); false when it did not or fenhold ended.
  bool LeavesScreen(const RgbImage& before) {
    std::optional<RgbImage> screen;
    const bool left = testsupport::WaitFor(
        [&] {
          if (std::optional<RgbImage> grab = Screen()) screen = std::move(grab);
          return (screen && screen->rgb != before.rgb && !testsupport::OneColour(*screen)) || !game_->Running();
        },
        seconds(240));
    return left && game_->Running();
  }

  // The screen as the 5-6-5 picture it shows, the pointer moved to its
  // corner and the cursor there left out; nothing when no grab came.
  std::optional<RgbImage> Screen() {
    std::optional<RgbImage> grab = Grab();
    if (grab) grab = testsupport::WithoutPointerCorner(std::move(*grab));
    return grab;
  }
  // The same with the corner as grabbed.
  std::optional<RgbImage> Grab() {
    Xdo({"mousemove", std::to_string(restX_), std::to_string(restY_)});
    std::optional<RgbImage> grab = server_->Grab();
    if (!grab) return std::nullopt;
    return testsupport::As16BitPicture(*grab, false);
  }

  // Waits until the part `keep` of the screen differs from that of `before`:
  // a window dropped there has been drawn; false when it was not or fenhold
  // ended.
  bool Changes(const RgbImage& before, const Box& keep) {
    const RgbImage was = Only(before, keep);
    const bool changed = testsupport::WaitFor(
        [&] {
          std::optional<RgbImage> grab = Screen();
          return (grab && Only(std::move(*grab), keep).rgb != was.rgb) || !game_->Running();
        },
        seconds(60));
    return changed && game_->Running();
  }

  // Waits until the part `keep` of the screen is that of the golden picture
  // `name`: the window has come, and input typed now reaches it rather than
  // the window it replaces.
  bool Shows(const std::string& name, const Box& keep) {
    const fs::path file = testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) / ("xvfb_" + name + "_565.png");
    const std::optional<RgbImage> page = testsupport::ReadGoldenScreen(file);
    if (!page) {
      // Without the picture (a new one being made with FEN_UPDATE_GOLDEN=1)
      // the screen of some seconds later is written, whole.
      std::this_thread::sleep_for(seconds(5));
      const std::optional<RgbImage> grab = Screen();
      ADD_FAILURE() << (grab ? testsupport::MatchesGoldenScreen("xvfb_" + name, *grab, file).message()
                             : "no screen grab for " + name);
      return false;
    }
    const RgbImage want = Only(*page, keep);
    const bool shown = testsupport::WaitFor(
        [&] {
          std::optional<RgbImage> grab = Screen();
          return (grab && Only(std::move(*grab), keep).rgb == want.rgb) || !game_->Running();
        },
        seconds(240));
    return shown && game_->Running();
  }

  // Waits until the screen is the golden picture `name` (5-6-5) of this
  // folder; on failure says what was missing, with the last grab beside the
  // test's other outputs. Without the picture (a new one being made with
  // FEN_UPDATE_GOLDEN=1) the screen of some seconds later is written.
  // `keep`, when given, is the part of the screen compared (a page over a
  // game whose view goes on moving); the rest counts as black.
  // `blank` are parts that count as black too (what differs from game to
  // game).
  ::testing::AssertionResult Reaches(const std::string& name, seconds limit = seconds(240), const Box* keep = nullptr,
                                     const std::vector<Box>& blank = {}) {
    const fs::path file = testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) / ("xvfb_" + name + "_565.png");
    const std::optional<RgbImage> page = testsupport::ReadGoldenScreen(file);
    std::optional<RgbImage> screen;
    testsupport::WaitFor(
        [&] {
          if (std::optional<RgbImage> grab = Grab())
            screen = Without(keep ? Only(std::move(*grab), *keep) : std::move(*grab), blank);
          return (page && screen && testsupport::WithoutPointerCorner(*screen).rgb == page->rgb) || !game_->Running();
        },
        page ? limit : seconds(45));
    if (!game_->Running())
      return ::testing::AssertionFailure() << "fenhold ended before " << name << ": " << game_->Stop().err;
    if (!screen) return ::testing::AssertionFailure() << "no screen grab while waiting for " << name;
    return testsupport::MatchesGoldenScreen("xvfb_" + name, *screen, file);
  }

  // The main menu, its centre button's edge lit or not.
  ::testing::AssertionResult MainMenu() {
    return Reaches("main_menu", seconds(240), nullptr, {testsupport::kMainMenuCentreEdge});
  }

  // From the main menu to campaign 0's stage under play: the single-player
  // page, the first campaign's button (it has no hot key), the briefing, and
  // its start.
  void StartTheFirstCampaign() {
    ASSERT_TRUE(MainMenu());
    Key("s");
    ASSERT_TRUE(Reaches("single_player"));
    Xdo({"mousemove", "200", "401", "click", "1"});
    ASSERT_TRUE(Reaches("briefing_0", seconds(240), &kBriefingButtons));
    const std::optional<RgbImage> briefing = Screen();
    ASSERT_TRUE(briefing.has_value());
    Key("s");
    ASSERT_TRUE(LeavesScreen(*briefing)) << "no game screen after the briefing's start";
  }

  // A line typed on the game's chat line (Enter opens and sends it), and
  // time for the tick that takes what it issued.
  void Say(const std::string& line) {
    Key("Return");
    Xdo({"type", line});
    Key("Return");
    std::this_thread::sleep_for(seconds(3));
  }

  // From the single-player page: the Create Game window with the first map
  // (Ford) chosen, a click on it, Create; the room.
  void CreatesAGameOnFord() {
    Key("g");
    ASSERT_TRUE(Reaches("create_game"));
    Click(kMapListX, kMapListFirstY);
    Click(kCreateX, kCreateY);
    ASSERT_TRUE(Shows("room_local", kRoomSettings)) << "no room after Create";
  }

  // In the room: the first tribe rather than a random one for the slot of
  // row `row` (0 the player's, 1 the one below): its tribe box drops its
  // list, and the first entry is chosen from it once it shows (a click
  // before that lands beside the box).
  void ChoosesTheFirstTribe(int row) {
    const int below = row * kTribeRowStep;
    const std::optional<RgbImage> listClosed = Screen();
    ASSERT_TRUE(listClosed.has_value());
    Click(kTribeBoxX, kTribeBoxY + below);
    const Box list = {kTribeList.left, kTribeList.top + below, kTribeList.right, kTribeList.bottom + below};
    ASSERT_TRUE(Changes(*listClosed, list)) << "the tribe box of row " << row << " dropped no list within 60 s";
    Click(kTribeBoxX, kFirstTribeY + below);
  }

  // The player's first tribe; `room`, when given, the room's golden picture
  // the choice must lead to; then Start, and the screen leaves the room for
  // the game's.
  void ChoosesTheFirstTribeAndStarts(const char* room) {
    ASSERT_NO_FATAL_FAILURE(ChoosesTheFirstTribe(0));
    if (room) ASSERT_TRUE(Reaches(room));
    const std::optional<RgbImage> before = Screen();
    ASSERT_TRUE(before.has_value());
    Click(kStartX, kStartY);
    ASSERT_TRUE(LeavesScreen(*before)) << "no game screen after the room's Start";
  }

  // A game left for its result screen: the replay offer below the
  // standings; going on without a replay brings the Create Game window
  // again, for another game; its Cancel, the menus and Quit.
  void LeavesByTheReplayOffer() {
    ASSERT_TRUE(Reaches("replay_offer", seconds(240), &kReplayOffer));
    Key("c");
    ASSERT_TRUE(Reaches("create_game"));
    Click(kCancelX, kCancelY);
    LeavesByTheMenus();
  }

  // F10's menu over the game, its quit page, and leave.
  void LeavesByTheGameMenu() {
    std::this_thread::sleep_for(seconds(2));
    Key("F10");
    std::this_thread::sleep_for(seconds(3));
    Key("q");
    std::this_thread::sleep_for(seconds(3));
    Key("e");
  }

  // From the single-player page: back to the main menu, and Quit ends the
  // program with status 0.
  void LeavesByTheMenus() {
    ASSERT_TRUE(Reaches("single_player"));
    Key("b");
    ASSERT_TRUE(MainMenu());
    Key("q");
    EXPECT_EQ(Ended(), 0);
  }

  // The game's screen as the 5-6-5 picture it shows, the pointer resting on
  // the panel (in a corner it would scroll the view).
  std::optional<RgbImage> GameScreen() {
    Xdo({"mousemove", std::to_string(kGameRestX), std::to_string(kGameRestY)});
    std::optional<RgbImage> grab = server_->Grab();
    if (!grab) return std::nullopt;
    return testsupport::As16BitPicture(*grab, false);
  }

  // Waits up to `limit` until the game's screen is `seen`, keeping the last
  // grab in `screen`; when it did not come, that grab is written beside the
  // test's outputs as `artifact` and named.
  ::testing::AssertionResult Sees(std::optional<RgbImage>& screen, const std::function<bool(const RgbImage&)>& seen,
                                  seconds limit, const char* artifact) {
    if (testsupport::WaitFor(
            [&] {
              screen = GameScreen();
              return screen && seen(*screen);
            },
            limit))
      return ::testing::AssertionSuccess();
    if (!screen) return ::testing::AssertionFailure() << "no screen grab within " << limit.count() << " s";
    fs::create_directories(testsupport::ArtifactDir());
    testsupport::WritePng(testsupport::ArtifactDir() / artifact, *screen);
    return ::testing::AssertionFailure() << "not seen within " << limit.count() << " s; the screen is "
                                         << (testsupport::ArtifactDir() / artifact).string();
  }

  // Where fenhold writes the tick line of every tick of every game.
  fs::path TickLog() const { return dir_.path() / "ticks.txt"; }

  // The tick lines written so far.
  std::vector<std::string> TickLines() const {
    std::ifstream in(TickLog());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The tick of the last line written (0 before the first).
  int LastTick() const {
    const std::vector<std::string> lines = TickLines();
    return lines.empty() ? 0 : std::atoi(lines.back().c_str());
  }

  // Waits until fenhold has ended; its status, or -1 when it did not end.
  int Ended(seconds limit = seconds(180)) {
    if (!testsupport::WaitFor([&] { return !game_->Running(); }, limit)) return -1;
    const testsupport::ProgramRun run = game_->Stop();
    if (run.status != 0) ADD_FAILURE() << "fenhold said: " << run.err;
    return run.status;
  }

  // Where the pointer rests while the screen is grabbed: the screen's
  // corner, left out of the comparisons; during a game a point on the panel
  // (in the corner the pointer scrolls the view).
  int restX_ = testsupport::kPointerRestX, restY_ = testsupport::kPointerRestY;
  testsupport::XTools x_;
  testsupport::TempGameDir dir_;
  std::unique_ptr<testsupport::PrivateDisplay> server_;
  std::optional<testsupport::BackgroundProgram> game_;
};

TEST_F(XvfbFrontEndTest, BootsToTheMenuPlaysALocalGameAndQuits) {
  ASSERT_TRUE(MainMenu());
  Key("s");
  ASSERT_TRUE(Reaches("single_player"));
  Key("b");
  ASSERT_TRUE(MainMenu());
  Key("s");
  ASSERT_TRUE(Reaches("single_player"));
  // A local game on Ford; the room, Start; Alt+F4 brings the page back.
  ASSERT_NO_FATAL_FAILURE(CreatesAGameOnFord());
  // A chat line typed into the room's chat edit (it has the focus) shows in
  // its list under the player's name.
  Xdo({"type", "gl hf"});
  Key("Return");
  // The first tribe, so that the result screen behind the replay offer is
  // always the same.
  ASSERT_NO_FATAL_FAILURE(ChoosesTheFirstTribeAndStarts("room_local"));
  // A command (a cheat code on the chat line) makes the game one a replay
  // can be saved of. Leaving it shows its result screen with the replay
  // offer below the standings; going on without a replay brings the page
  // back.
  Say("heavy pockets");
  Key("alt+F4");
  LeavesByTheReplayOffer();
}

// Campaign 0 from the single-player page: its briefing, the stage played,
// F10's menu over the game, its quit page and leave: a campaign stage left
// fades out to the single-player page (no result screen, which follows a
// decided stage); back, and Quit ends the program.
TEST_F(XvfbFrontEndTest, PlaysACampaignStageLeavesItByTheMenuAndQuits) {
  ASSERT_NO_FATAL_FAILURE(StartTheFirstCampaign());
  // The menu's pages let the game show through, so only where they lead is
  // compared.
  LeavesByTheGameMenu();
  LeavesByTheMenus();
}

// The outcome page's title picture inside its frame (the game shows around
// it, through the page's see-through panel) and its OK button.
constexpr Box kOutcomePanel = {204, 132, 598, 278};
constexpr int kOutcomeOkX = 400, kOutcomeOkY = 314;

// Campaign 0 won from the chat line: the stage holds back the first win (a
// trigger intercepts any victory and fires once), the second is taken. The
// outcome page, the end video, the result screen under the replay offer
// (the stage was recorded like every game; the standings are fixed: nothing
// was fought yet), then the next
// stage's briefing; backing out of it leads to the menus, and Quit ends the
// program with status 0.
TEST_F(XvfbFrontEndTest, WinsACampaignStageFromTheChatLineToItsResultScreen) {
  ASSERT_NO_FATAL_FAILURE(StartTheFirstCampaign());
  for (int win = 0; win < 2; ++win) Say("show me the harvest");
  ASSERT_TRUE(Reaches("campaign_outcome_win", seconds(240), &kOutcomePanel));
  Click(kOutcomeOkX, kOutcomeOkY);
  // The end video plays to its end; then the standings, and the replay
  // offer over them; going on without a replay leads to the next stage.
  ASSERT_TRUE(Reaches("campaign_result_win"));
  Key("c");
  ASSERT_TRUE(Reaches("briefing_1", seconds(240), &kBriefingButtons));
  Key("b");
  LeavesByTheMenus();
}

// The two starts of Ford as the game shows them at 800 x 600 with the first
// tribe's panel: where the start's units lie on the minimap, where a click on
// the minimap centres the view on its hall and where the hall then shows, and
// where a click puts the view over the start's berry field and where the
// bush nearest the hall then lies on the screen (its left cell, where the
// amount is kept); with the view on the hall, where a click places a
// building of 3 x 2 cells on the start's open grass (clear of the hall, the
// pond and the berry field), and the box its picture lies in.
struct FordStart {
  Box minimapArea;
  int hallClickX, hallClickY;
  Box hall;
  int fieldClickX, fieldClickY;
  int siteX, siteY;
  Box site;
};
constexpr FordStart kFordStarts[2] = {
    {{329, 527, 386, 585}, 345, 555, {394, 198, 504, 283}, 343, 558, 560, 270, {512, 200, 700, 350}},
    {{386, 470, 444, 527}, 425, 499, {394, 228, 504, 313}, 427, 496, 560, 300, {512, 230, 700, 380}}};
constexpr Box kMinimap = {329, 470, 444, 585};
// The minimap's middle, on the way from either start to the other.
constexpr Box kMinimapMiddle = {372, 514, 398, 540};
// The gold and supply counters at the top right, and the panel's portraits
// of a selection.
constexpr Box kGoldCounter = {676, 4, 730, 20};
constexpr Box kSupplyCounter = {732, 4, 800, 20};
constexpr Box kPortraits = {12, 510, 140, 595};
// The warm pixels of a training ground's box once it stands finished (its
// last construction stage has fewer than half of them).
constexpr int kFinishedTrainingGround = 3000;
// The ticks a spearman takes to train.
constexpr int kSpearmanTicks = 200;

// The in-game save and load pages (inside their frames), the first slot and
// the page's save or load button; the front end's load page, its first slot
// and its load button.
constexpr Box kSlotPage = {176, 24, 626, 414};
constexpr int kSlotX = 400, kSlotY = 84, kSlotPageDoX = 330, kSlotPageDoY = 369;
constexpr int kFrontSlotX = 400, kFrontSlotY = 144, kFrontLoadX = 330, kFrontLoadY = 429;

// The standings of the result screen's first two rows (the computer
// player's and the player's): their numbers and bars, which differ from game
// to game.
const std::vector<Box> kStandingsNumbers = {{140, 83, 800, 104}, {140, 128, 800, 149}};

// Pixels of the box whose red stands clearly above their green: on the
// grass around a start, the walls and roof of a building.
int WarmPixels(const RgbImage& s, const Box& b) {
  int n = 0;
  for (int y = b.top; y < b.bottom; ++y)
    for (int x = b.left; x < b.right; ++x) {
      const size_t i = (static_cast<size_t>(y) * s.width + x) * 3;
      n += s.rgb[i] > s.rgb[i + 1] + 10;
    }
  return n;
}

// The middle of the box's warm pixels (of a building drawn there).
std::pair<int, int> WarmMiddle(const RgbImage& s, const Box& b) {
  long sx = 0, sy = 0, n = 0;
  for (int y = b.top; y < b.bottom; ++y)
    for (int x = b.left; x < b.right; ++x) {
      const size_t i = (static_cast<size_t>(y) * s.width + x) * 3;
      if (s.rgb[i] <= s.rgb[i + 1] + 10) continue;
      sx += x;
      sy += y;
      ++n;
    }
  return n == 0 ? std::pair{(b.left + b.right) / 2, (b.top + b.bottom) / 2}
                : std::pair{static_cast<int>(sx / n), static_cast<int>(sy / n)};
}

// Where a berry bush is drawn on the screen: the middle of the berries (red
// or blue dots among the bush's green) of the bush that shows the most of
// them within the map's view (above the panel); nothing when none shows.
std::optional<std::pair<int, int>> BerryBushOnScreen(const RgbImage& s) {
  constexpr int kViewBottom = 460;
  const auto at = [&s](int x, int y) { return &s.rgb[(static_cast<size_t>(y) * s.width + x) * 3]; };
  const auto berry = [](const uint8_t* p) {
    return (p[0] > 160 && p[1] < 90 && p[2] < 90) || (p[2] > 160 && p[0] < 90 && p[1] < 130);
  };
  const auto leaf = [](const uint8_t* p) { return p[1] > p[0] + 30 && p[1] > p[2] + 30; };
  std::vector<std::pair<int, int>> berries;
  for (int y = 4; y < kViewBottom - 4; ++y)
    for (int x = 4; x < s.width - 4; ++x) {
      if (!berry(at(x, y))) continue;
      int leaves = 0;
      for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) leaves += leaf(at(x + dx, y + dy));
      if (leaves >= 8) berries.emplace_back(x, y);
    }
  // The bush: a box of a bush's size around the berry with the most others in it.
  std::optional<std::pair<int, int>> best;
  size_t most = 0;
  for (const auto& [bx, by] : berries) {
    long sx = 0, sy = 0;
    size_t n = 0;
    for (const auto& [x, y] : berries)
      if (std::abs(x - bx) <= 30 && std::abs(y - by) <= 18) sx += x, sy += y, ++n;
    if (n > most) most = n, best = std::pair{static_cast<int>(sx / static_cast<long>(n)), static_cast<int>(sy / static_cast<long>(n))};
  }
  if (most < 12) return std::nullopt;
  return best;
}

// Pixels of the box in the minimap's colour of the local player's units.
int OwnDots(const RgbImage& s, const Box& b) {
  int n = 0;
  for (int y = b.top; y < b.bottom; ++y)
    for (int x = b.left; x < b.right; ++x) {
      const size_t i = (static_cast<size_t>(y) * s.width + x) * 3;
      n += s.rgb[i] < 16 && s.rgb[i + 1] > 200 && s.rgb[i + 2] < 32;
    }
  return n;
}

// A skirmish on Ford against the room's computer player (both of the first
// tribe, at the fastest speed), played by mouse and keys: the main building
// stands drawn while idle, a box selects the start workers (their portraits
// fill the panel), a click on the minimap takes the view to the start's
// berry field and a right click on a bush sends them gathering until the
// gold counter changes; back at the hall, the tech build list's training
// ground is placed beside it and stands drawn once finished and idle; a
// click selects it, two spearmen are trained there and, selected by a box,
// sent by the attack key and a click on the minimap towards the enemy's
// start, which they walk to; the game is saved in the first slot under a
// typed name; F10's menu leaves it for its result screen (its boxes as the
// golden picture), whose replay is saved; the front end's load page shows
// the slot under that name, and the game loaded from it shows the training
// ground again; left again through the menu, the menus lead out of the
// program. The replay then plays back in fen_replayrun to the tick lines the
// game wrote.
TEST_F(XvfbFrontEndTest, PlayedSkirmishOnFordFromGatheringToTheLoadedGame) {
  ASSERT_TRUE(MainMenu());
  Key("s");
  ASSERT_TRUE(Reaches("single_player"));
  ASSERT_NO_FATAL_FAILURE(CreatesAGameOnFord());
  ASSERT_NO_FATAL_FAILURE(ChoosesTheFirstTribe(1));
  for (int step = 0; step < 10; ++step) Click(kFasterX, kFasterY);
  ASSERT_NO_FATAL_FAILURE(ChoosesTheFirstTribeAndStarts(nullptr));

  // Which start is the local player's: its units' dots on the minimap.
  std::optional<RgbImage> start;
  const FordStart* ford = nullptr;
  ASSERT_TRUE(Sees(
      start,
      [&](const RgbImage& screen) {
        for (const FordStart& f : kFordStarts)
          if (OwnDots(screen, f.minimapArea) > 0) ford = &f;
        return ford != nullptr;
      },
      seconds(60), "start.png"))
      << "no own units on the minimap";
  const FordStart& enemy = kFordStarts[ford == &kFordStarts[0] ? 1 : 0];

  // The hall, idle, where a click on the minimap centres the view on it.
  Click(ford->hallClickX, ford->hallClickY);
  std::optional<RgbImage> hall;
  ASSERT_TRUE(Sees(
      hall, [&](const RgbImage& screen) { return WarmPixels(screen, ford->hall) > 1500; }, seconds(30), "hall.png"))
      << "the idle main building was not drawn (" << (hall ? WarmPixels(*hall, ford->hall) : -1) << " warm pixels)";

  // A box over the view selects the start workers: portraits on the panel.
  Xdo({"mousemove", "20", "40", "mousedown", "1", "mousemove", "400", "240", "mousemove", "780", "420", "mouseup",
       "1"});
  std::optional<RgbImage> selected;
  ASSERT_TRUE(Sees(
      selected, [&](const RgbImage& screen) { return Only(screen, kPortraits).rgb != Only(*hall, kPortraits).rgb; },
      seconds(30), "selected.png"))
      << "the box selected nothing";

  // To the berry field by the minimap; a right click in the middle of the
  // view walks the workers there (its cells are still unexplored), and once
  // a bush shows on the screen a right click where its picture is drawn
  // sends them gathering.
  Click(ford->fieldClickX, ford->fieldClickY);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Xdo({"mousemove", "400", "240"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Xdo({"click", "3"});
  std::optional<RgbImage> field;
  std::optional<std::pair<int, int>> bush;
  ASSERT_TRUE(Sees(
      field, [&](const RgbImage& screen) { return (bush = BerryBushOnScreen(screen)).has_value(); }, seconds(90),
      "field.png"))
      << "no berry bush drawn in the view over the start's berry field";
  Xdo({"mousemove", std::to_string(bush->first), std::to_string(bush->second)});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Xdo({"click", "3"});
  std::optional<RgbImage> gathered;
  ASSERT_TRUE(Sees(
      gathered, [&](const RgbImage& screen) { return Only(screen, kGoldCounter).rgb != Only(*hall, kGoldCounter).rgb; },
      seconds(90), "gathered.png"))
      << "the gold counter did not change within 90 s of the gather order";

  // Back at the hall, the workers still selected: the tech build list (T),
  // its training ground (A), and a click on the grass beside the hall; one
  // worker builds it. Finished, it stands drawn while idle.
  Click(ford->hallClickX, ford->hallClickY);
  std::this_thread::sleep_for(seconds(1));
  Key("t");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Key("a");
  Xdo({"mousemove", std::to_string(ford->siteX), std::to_string(ford->siteY)});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Xdo({"click", "1"});
  std::optional<RgbImage> built;
  ASSERT_TRUE(Sees(
      built, [&](const RgbImage& screen) { return WarmPixels(screen, ford->site) > kFinishedTrainingGround; },
      seconds(150), "built.png"))
      << "no finished training ground drawn beside the hall within 150 s ("
      << (built ? WarmPixels(*built, ford->site) : -1) << " warm pixels)";

  // A click on its middle selects it (its portrait on the panel); S twice
  // trains two spearmen: the supply counter counts them, and after their
  // training time (by the game's tick lines) a box around the training
  // ground selects them with the builder beside it.
  const auto [middleX, middleY] = WarmMiddle(*built, ford->site);
  Click(middleX, middleY);
  std::optional<RgbImage> chosen;
  ASSERT_TRUE(Sees(
      chosen, [&](const RgbImage& screen) { return Only(screen, kPortraits).rgb != Only(*built, kPortraits).rgb; },
      seconds(30), "chosen.png"))
      << "a click on the training ground selected nothing";
  Key("s");
  Key("s");
  std::optional<RgbImage> training;
  ASSERT_TRUE(Sees(
      training,
      [&](const RgbImage& screen) { return Only(screen, kSupplyCounter).rgb != Only(*chosen, kSupplyCounter).rgb; },
      seconds(30), "training.png"))
      << "the supply counter did not count the spearmen within 30 s";
  const int queued = LastTick();
  ASSERT_TRUE(testsupport::WaitFor([&] { return LastTick() > queued + 2 * kSpearmanTicks + 40; }, seconds(90)))
      << "the game did not reach tick " << queued + 2 * kSpearmanTicks + 40 << " within 90 s (it is at " << LastTick()
      << ")";
  const int top = std::max(ford->site.top - 60, 20), bottom = std::min(ford->site.bottom + 60, 430);
  Xdo({"mousemove", std::to_string(ford->hall.right + 4), std::to_string(top), "mousedown", "1", "mousemove",
       std::to_string(ford->site.right), std::to_string(bottom), "mousemove", std::to_string(ford->site.right + 60),
       std::to_string(bottom), "mouseup", "1"});
  std::this_thread::sleep_for(seconds(1));

  // The attack key and a click on the minimap at the enemy's hall: they walk
  // towards it, through the minimap's middle.
  Key("a");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Click(enemy.hallClickX, enemy.hallClickY);
  std::optional<RgbImage> attacking;
  ASSERT_TRUE(Sees(
      attacking, [&](const RgbImage& screen) { return OwnDots(screen, kMinimapMiddle) > 0; }, seconds(120),
      "attacking.png"))
      << "no own unit reached the minimap's middle within 120 s of the attack order";

  // F10's menu, its save page; a click on the first slot opens it for a
  // name, typed; the page's save button saves the game and closes it.
  restX_ = kGameRestX;
  restY_ = kGameRestY;
  Key("F10");
  std::this_thread::sleep_for(seconds(2));
  Key("s");
  ASSERT_TRUE(Reaches("save_page", seconds(60), &kSlotPage));
  Click(kSlotX, kSlotY);
  Xdo({"type", "ford base"});
  ASSERT_TRUE(Reaches("save_named", seconds(60), &kSlotPage));
  Click(kSlotPageDoX, kSlotPageDoY);
  ASSERT_TRUE(
      testsupport::WaitFor([&] { return fs::exists(dir_ / "Save" / "_Vk7_00.sav") || !game_->Running(); }, seconds(60)))
      << "the game was not saved in the first slot within 60 s";

  // Out through F10's menu and its quit page: the result screen, its boxes
  // as their picture (the numbers and bars differ from game to game); its
  // replay saved under a name, then the Create Game window and its Cancel.
  LeavesByTheGameMenu();
  restX_ = testsupport::kPointerRestX;
  restY_ = testsupport::kPointerRestY;
  ASSERT_TRUE(Reaches("skirmish_result", seconds(240), nullptr, kStandingsNumbers));
  Key("s");
  std::this_thread::sleep_for(seconds(3));
  Xdo({"type", "ford"});
  Key("Return");
  ASSERT_TRUE(
      testsupport::WaitFor([&] { return fs::exists(dir_ / "Replays" / "ford.ply") || !game_->Running(); }, seconds(60)))
      << "the replay was not saved within 60 s";
  ASSERT_TRUE(Reaches("create_game"));
  Click(kCancelX, kCancelY);
  ASSERT_TRUE(Reaches("single_player"));
  const std::vector<std::string> played = TickLines();

  // The front end's load page: the slot shows the typed name; loaded, the
  // game shows the training ground where it stood, from the view it was
  // saved with (the pointer rests on the panel from then on).
  Key("l");
  ASSERT_TRUE(Reaches("load_used_slot"));
  restX_ = kGameRestX;
  restY_ = kGameRestY;
  Click(kFrontSlotX, kFrontSlotY);
  const std::optional<RgbImage> loadPage = Screen();
  ASSERT_TRUE(loadPage.has_value());
  Click(kFrontLoadX, kFrontLoadY);
  ASSERT_TRUE(LeavesScreen(*loadPage)) << "no game screen after the load";
  std::optional<RgbImage> loaded;
  ASSERT_TRUE(Sees(
      loaded, [&](const RgbImage& screen) { return WarmPixels(screen, ford->site) > kFinishedTrainingGround; },
      seconds(60), "loaded.png"))
      << "the loaded game does not show the training ground (" << (loaded ? WarmPixels(*loaded, ford->site) : -1)
      << " warm pixels)";

  // A command makes the loaded game one a replay can be saved of; left
  // through the menu, the replay offer leads back to the single-player page
  // (the game came from no room), and the menus out.
  Say("heavy pockets");
  LeavesByTheGameMenu();
  restX_ = testsupport::kPointerRestX;
  restY_ = testsupport::kPointerRestY;
  ASSERT_TRUE(Reaches("replay_offer", seconds(240), &kReplayOffer));
  Key("c");
  LeavesByTheMenus();

  // The replay of the first game, played by fen_replayrun on the content
  // set, prints the lines the game wrote tick by tick.
  std::string live;
  for (const std::string& line : played) live += line + "\n";
  const testsupport::ProgramRun replay = testsupport::RunProgram(
      testsupport::BuildPath(FEN_REPLAYRUN),
      {(dir_ / "Replays" / "ford.ply").string(), "--content", dir_.path().string()}, dir_.path());
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out, live);
}

// Closing the game's window (a window manager's close button) during a game
// ends the program at once, as the main window's close does outside a
// network game; Alt+F4 as keys leaves the game instead (above).
TEST_F(XvfbFrontEndTest, ClosingTheWindowDuringAGameEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(StartTheFirstCampaign());
  const std::optional<int> asked = testsupport::AskWindowsToClose(server_->Name());
  ASSERT_TRUE(asked.has_value());
  EXPECT_EQ(*asked, 1);
  EXPECT_EQ(Ended(seconds(60)), 0) << "the program went on after its window was closed";
}

TEST_F(XvfbFrontEndTest, AltF4OnAPageEndsTheProgram) {
  ASSERT_TRUE(MainMenu());
  Key("s");
  ASSERT_TRUE(Reaches("single_player"));
  Key("alt+F4");
  EXPECT_EQ(Ended(), 0);
}

}  // namespace
