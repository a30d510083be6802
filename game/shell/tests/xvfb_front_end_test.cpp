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
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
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

struct Box {
  int left, top, right, bottom;  // right and bottom outside
};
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
// Where the first tribe box drops its list.
constexpr Box kTribeList = {253, 157, 353, 232};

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
    Xdo({"mousemove", std::to_string(testsupport::kPointerRestX), std::to_string(testsupport::kPointerRestY)});
    std::optional<RgbImage> grab = server_->Grab();
    if (!grab) return std::nullopt;
    return testsupport::WithoutPointerCorner(testsupport::As16BitPicture(*grab, false));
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
    const std::optional<RgbImage> page = testsupport::ReadPng(file);
    if (!page) return false;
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
  ::testing::AssertionResult Reaches(const std::string& name, seconds limit = seconds(240),
                                     const Box* keep = nullptr) {
    const fs::path file = testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) / ("xvfb_" + name + "_565.png");
    const std::optional<RgbImage> page = testsupport::ReadPng(file);
    std::optional<RgbImage> screen;
    testsupport::WaitFor(
        [&] {
          if (std::optional<RgbImage> grab = Screen()) screen = keep ? Only(std::move(*grab), *keep) : std::move(*grab);
          return (page && screen && screen->rgb == page->rgb) || !game_->Running();
        },
        page ? limit : seconds(45));
    if (!game_->Running()) return ::testing::AssertionFailure() << "fenhold ended before " << name << ": " << game_->Stop().err;
    if (!screen) return ::testing::AssertionFailure() << "no screen grab while waiting for " << name;
    return testsupport::MatchesGoldenPng("xvfb_" + name, *screen, file);
  }

  // From the main menu to campaign 0's stage under play: the single-player
  // page, the first campaign's button (it has no hot key), the briefing, and
  // its start.
  void StartTheFirstCampaign() {
    ASSERT_TRUE(Reaches("main_menu"));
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

  // In the room: the first tribe rather than a random one (the tribe box
  // drops its list, and the first entry is chosen from it once it shows: a
  // click before that lands beside the box); `room`, when given, the room's
  // golden picture the choice must lead to; then Start, and the screen
  // leaves the room for the game's.
  void ChoosesTheFirstTribeAndStarts(const char* room) {
    const std::optional<RgbImage> listClosed = Screen();
    ASSERT_TRUE(listClosed.has_value());
    Click(kTribeBoxX, kTribeBoxY);
    ASSERT_TRUE(Changes(*listClosed, kTribeList)) << "the tribe box dropped no list within 60 s";
    Click(kTribeBoxX, kFirstTribeY);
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
    ASSERT_TRUE(Reaches("main_menu"));
    Key("q");
    EXPECT_EQ(Ended(), 0);
  }

  // Waits until fenhold has ended; its status, or -1 when it did not end.
  int Ended(seconds limit = seconds(180)) {
    if (!testsupport::WaitFor([&] { return !game_->Running(); }, limit)) return -1;
    const testsupport::ProgramRun run = game_->Stop();
    if (run.status != 0) ADD_FAILURE() << "fenhold said: " << run.err;
    return run.status;
  }

  testsupport::XTools x_;
  testsupport::TempGameDir dir_;
  std::unique_ptr<testsupport::PrivateDisplay> server_;
  std::optional<testsupport::BackgroundProgram> game_;
};

TEST_F(XvfbFrontEndTest, BootsToTheMenuPlaysALocalGameAndQuits) {
  ASSERT_TRUE(Reaches("main_menu"));
  Key("s");
  ASSERT_TRUE(Reaches("single_player"));
  Key("b");
  ASSERT_TRUE(Reaches("main_menu"));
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
// amount is kept).
struct FordStart {
  Box minimapArea;
  int hallClickX, hallClickY;
  Box hall;
  int fieldClickX, fieldClickY, bushX, bushY;
};
constexpr FordStart kFordStarts[2] = {
    {{329, 527, 386, 585}, 345, 555, {394, 198, 504, 283}, 343, 558, 400, 240},
    {{386, 470, 444, 527}, 425, 499, {394, 228, 504, 313}, 427, 496, 432, 272}};
constexpr Box kMinimap = {329, 470, 444, 585};
// The gold counter at the top right, and the panel's portraits of a selection.
constexpr Box kGoldCounter = {676, 4, 730, 20};
constexpr Box kPortraits = {12, 510, 140, 595};
// Where the pointer rests while the game's screen is grabbed: on the panel,
// away from the edges that scroll the view and from what is looked at.
constexpr int kGameRestX = 600, kGameRestY = 460;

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

// A skirmish on Ford against the room's computer player, played by mouse and
// keys: the main building stands drawn while idle, a box selects the start
// workers (their portraits fill the panel), a click on the minimap takes the
// view to the start's berry field and a right click on a bush sends them
// gathering until the gold counter changes; F10's menu leaves the game for
// its result screen with the replay offer, and the menus lead out of the
// program.
TEST_F(XvfbFrontEndTest, PlayedSkirmishOnFordGathersFromABush) {
  ASSERT_TRUE(Reaches("main_menu"));
  Key("s");
  ASSERT_TRUE(Reaches("single_player"));
  ASSERT_NO_FATAL_FAILURE(CreatesAGameOnFord());
  ASSERT_NO_FATAL_FAILURE(ChoosesTheFirstTribeAndStarts(nullptr));

  // The grabs of the game leave the pointer on the panel: in a corner it
  // would scroll the view.
  const auto game = [&]() -> std::optional<RgbImage> {
    Xdo({"mousemove", std::to_string(kGameRestX), std::to_string(kGameRestY)});
    std::optional<RgbImage> grab = server_->Grab();
    if (!grab) return std::nullopt;
    return testsupport::As16BitPicture(*grab, false);
  };
  const auto saved = [&](const RgbImage& screen, const char* name) {
    fs::create_directories(testsupport::ArtifactDir());
    testsupport::WritePng(testsupport::ArtifactDir() / name, screen);
    return (testsupport::ArtifactDir() / name).string();
  };
  // Which start is the local player's: its units' dots on the minimap.
  std::optional<RgbImage> start;
  const FordStart* ford = nullptr;
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        start = game();
        if (!start) return false;
        for (const FordStart& f : kFordStarts)
          if (OwnDots(*start, f.minimapArea) > 0) ford = &f;
        return ford != nullptr;
      },
      seconds(60)))
      << "no own units on the minimap; the screen is " << (start ? saved(*start, "start.png") : "not grabbed");

  // The hall, idle, where a click on the minimap centres the view on it.
  Click(ford->hallClickX, ford->hallClickY);
  std::optional<RgbImage> hall;
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        hall = game();
        return hall && WarmPixels(*hall, ford->hall) > 1500;
      },
      seconds(30)))
      << "the idle main building was not drawn (" << (hall ? WarmPixels(*hall, ford->hall) : -1)
      << " warm pixels); the screen is " << (hall ? saved(*hall, "hall.png") : "not grabbed");

  // A box over the view selects the start workers: portraits on the panel.
  Xdo({"mousemove", "20", "40", "mousedown", "1", "mousemove", "400", "240", "mousemove", "780", "420", "mouseup",
       "1"});
  std::optional<RgbImage> selected;
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        selected = game();
        return selected && Only(*selected, kPortraits).rgb != Only(*hall, kPortraits).rgb;
      },
      seconds(30)))
      << "the box selected nothing; the screen is " << (selected ? saved(*selected, "selected.png") : "not grabbed");

  // To the berry field by the minimap, and a right click on the bush; a
  // second one once the workers have walked near enough to have seen all of
  // it (the first is a walk there when its cell was still unexplored).
  Click(ford->fieldClickX, ford->fieldClickY);
  for (int order = 0; order < 2; ++order) {
    Xdo({"mousemove", std::to_string(ford->bushX), std::to_string(ford->bushY)});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Xdo({"click", "3"});
    if (order == 0) std::this_thread::sleep_for(seconds(8));
  }
  std::optional<RgbImage> gathered;
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        gathered = game();
        return gathered && Only(*gathered, kGoldCounter).rgb != Only(*hall, kGoldCounter).rgb;
      },
      seconds(90)))
      << "the gold counter did not change within 90 s of the gather order; the screen is "
      << (gathered ? saved(*gathered, "gathered.png") : "not grabbed");

  // Out through F10's menu and its quit page: the result screen offers the
  // replay; without one, the Create Game window, its Cancel and the menus.
  LeavesByTheGameMenu();
  LeavesByTheReplayOffer();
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
  ASSERT_TRUE(Reaches("main_menu"));
  Key("s");
  ASSERT_TRUE(Reaches("single_player"));
  Key("alt+F4");
  EXPECT_EQ(Ended(), 0);
}

}  // namespace
