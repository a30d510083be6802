// Two players launched by another program, each fenhold on a private Xvfb
// display with a game folder of its own: Alice hosts Ford from her command
// line, Bob joins her address from his, and they play. In one walk Bob's
// fenhold is killed as a failing machine would end: Alice's game holds, her
// waiting page counts his credit down and, once it is used up, her drop
// takes him out and her game goes on to its outcome and result screen. In
// the other Bob surrenders once a leave counts. Each player that stays to
// the end saves its replay, which plays back through fen_replayrun to that
// machine's own tick lines, and its result file says how the game ended.
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/tests/xvfb_seat.h"
#include "testsupport/loopback.h"

namespace {

using namespace xvfbnet;

// The waiting page, the outcome's box and the result screen's elapsed game
// time and the players' figures and bars.
constexpr Hidden kWaitingPage{170, 20, 630, 420}, kOutcomeBox{204, 132, 598, 268}, kElapsedTime{440, 0, 800, 34},
    kResultFigures{148, 60, 800, 160}, kGamePage{252, 62, 550, 360};

// The lines fen_replayrun writes for a replay: tick -> its checksums.
std::map<uint32_t, std::string> ReplayLines(const fs::path& folder, const fs::path& replay, std::string* err) {
  const testsupport::ProgramRun run = testsupport::RunProgram(
      testsupport::BuildPath(FEN_REPLAYRUN), {replay.string(), "--content", folder.string()}, folder);
  *err = run.err;
  std::map<uint32_t, std::string> out;
  std::istringstream in(run.out);
  uint32_t tick;
  std::string sync, shared;
  while (in >> tick >> sync >> shared) out[tick] = sync + " " + shared;
  return out;
}

std::string FileText(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TwoPlayersLaunched : public SeatsWalk {
 protected:
  TwoPlayersLaunched() : SeatsWalk({&host_, &guest_}) {}
  // Both on this machine: the room listens on a free port and the game's
  // datagrams take any.
  std::string Settings() const {
    return "40 = \"Test lobby\"\r\n41 = \"127.0.0.1\"\r\n42 = \"1\"\r\n45 = \"" + std::to_string(roomPort_) +
           "\"\r\n46 = \"0\"\r\n";
  }

  // Alice hosts Ford from her command line and Bob joins her address from
  // his; in the room they take the elves and the tyranos (not random: the
  // pages and the result screen are the tribe's own) and her Start begins
  // the game, which both play for `ticks` ticks.
  void LaunchAndPlay(size_t ticks) {
    ASSERT_TRUE(host_.Start(Settings(), {"-net", "-id:Alice", "-map:Ford.qvk"}));
    ASSERT_TRUE(host_.Reaches("two_players_launch_room_host"));
    ASSERT_TRUE(guest_.Start(Settings(), {"-net", "-id:Bob", "-ip:127.0.0.1"}));
    ASSERT_TRUE(guest_.Reaches("two_players_launch_room_guest"));
    ASSERT_TRUE(host_.Reaches("two_players_launch_room_host_with_guest"));
    ASSERT_NO_FATAL_FAILURE(host_.Choose({345, 146}, {302, 186}));    // Alice's tribe list, its 엘프
    ASSERT_NO_FATAL_FAILURE(guest_.Choose({345, 218}, {302, 277}));   // Bob's tribe list, its 티라노
    ASSERT_TRUE(guest_.Reaches("two_players_launch_room_tribes_Bob"));
    ASSERT_TRUE(host_.Reaches("two_players_launch_room_tribes_Alice"));
    host_.Click(650, 560);   // 시작
    for (Seat* seat : {&host_, &guest_}) seat->InGame(true);
    for (Seat* seat : {&host_, &guest_})
      ASSERT_TRUE(testsupport::WaitFor([&] { return seat->LastTick() >= ticks; }, seconds(400)))
          << seat->Name() << "'s game played to tick " << seat->LastTick() << ", not " << ticks << "; the screen is "
          << seat->Saved("start");
  }

  // The outcome's OK leads the seat to the result screen; on its replay
  // offer 저장 opens the save window, the seat's name and Enter save the
  // replay, and 계속 ends the launched game. Its result file says the game
  // was played and how it ended for it (`wins`), and its replay played back
  // by fen_replayrun gives its own tick lines, every one. `route`: the
  // walk's part of the result screen's picture name.
  void ResultSaveAndEnd(Seat& seat, const std::string& wins, const std::string& route) {
    ASSERT_TRUE(seat.Reaches("two_players_launch_result_" + seat.Name() + route, {}, [&seat] { seat.Click(400, 310); },   // 확인
                             seconds(240), {kElapsedTime, kResultFigures}));
    seat.InGame(false);
    const std::optional<RgbImage> offer = seat.Screen();
    ASSERT_TRUE(offer);
    seat.Key("s");
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
          const std::optional<RgbImage> now = seat.Screen();
          return now && now->rgb != offer->rgb;
        },
        seconds(120)))
        << "no save window; the screen is " << seat.Saved("replay_offer");
    const std::string name = seat.Account();
    seat.Type(name);
    seat.Key("Return");
    const fs::path replay = seat.Folder() / "Replays" / (name + ".ply");
    ASSERT_TRUE(testsupport::WaitFor([&] { return fs::exists(replay); }, seconds(120)))
        << "no replay saved; the screen is " << seat.Saved("replay_save");
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
          seat.Key("c");
          return !seat.Running();
        },
        seconds(120)))
        << seat.Name() << "'s launched fenhold did not end; the screen is " << seat.Saved("end");

    const std::string result = FileText(seat.Folder() / "Result.txt");
    EXPECT_NE(result.find("GameEnd = 0 (no error)"), std::string::npos) << result;
    EXPECT_NE(result.find("Wins = " + wins + "\n"), std::string::npos) << result;

    std::string err;
    const std::map<uint32_t, std::string> live = seat.Ticks(), replayed = ReplayLines(seat.Folder(), replay, &err);
    ASSERT_FALSE(replayed.empty()) << "fen_replayrun wrote no lines for " << seat.Name() << ": " << err;
    ASSERT_FALSE(live.empty()) << seat.Name() << " wrote no tick lines";
    // A replay that parts from the game is left beside the test with both
    // sets of lines.
    const auto keep = [&] {
      const fs::path to = testsupport::ArtifactDir();
      fs::create_directories(to);
      fs::copy_file(replay, to / replay.filename(), fs::copy_options::overwrite_existing);
      fs::copy_file(seat.Folder() / "ticks.txt", to / (name + "_ticks.txt"), fs::copy_options::overwrite_existing);
      std::ofstream out(to / (name + "_replayed.txt"));
      for (const auto& [tick, sums] : replayed) out << tick << " " << sums << "\n";
      return to.string();
    };
    for (const auto& [tick, sums] : live) {
      const auto again = replayed.find(tick);
      ASSERT_NE(again, replayed.end()) << seat.Name() << "'s replay has no tick " << tick << "; it ends at "
                                       << replayed.rbegin()->first << "; the replay and the lines are in " << keep();
      ASSERT_EQ(again->second, sums) << seat.Name() << "'s replay parts from the game at tick " << tick
                                     << "; the replay and the lines are in " << keep();
    }
  }

};

TEST_F(TwoPlayersLaunched, AKilledJoinerIsDroppedAndTheHostGoesOnToItsResult) {
  ASSERT_NO_FATAL_FAILURE(LaunchAndPlay(100));
  guest_.Kill();
  // Alice's game holds for Bob: her page counts his credit down from 25
  // seconds; at 0 its drop button is there, and its key takes him out.
  ASSERT_TRUE(host_.Reaches("two_players_launch_waiting_Alice", {}, [] {}, seconds(240), Outside(kWaitingPage)));
  const uint32_t held = host_.LastTick();
  host_.Key("d");
  ASSERT_TRUE(testsupport::WaitFor([&] { return host_.LastTick() > held; }, seconds(120)))
      << "Alice's game stayed at tick " << host_.LastTick() << " after the drop; the screen is " << host_.Saved("dropped");
  // Alone, her game is decided at its next check (a draw this early) and
  // she is told so under the line that says Bob was dropped.
  ASSERT_TRUE(host_.Reaches("two_players_launch_outcome_Alice", {}, [] {}, seconds(240), Outside(kOutcomeBox)));
  ASSERT_NO_FATAL_FAILURE(ResultSaveAndEnd(host_, "draw", ""));
}

// Played past the tick from which a leave counts, Bob surrenders by F10's
// menu and its quit page: his outcome is a defeat, hers a victory, and so
// say their result files; each saves its replay, which plays back to that
// machine's own tick lines (Bob's from his own slot, the room's second).
TEST_F(TwoPlayersLaunched, AfterASurrenderEachMachinesReplayIsItsGame) {
  constexpr uint32_t kSurrenderTick = 1800;
  ASSERT_NO_FATAL_FAILURE(LaunchAndPlay(kSurrenderTick + 1));
  guest_.Key("F10");
  ASSERT_TRUE(guest_.Reaches("two_players_launch_game_menu_Bob", {}, [] {}, seconds(240), Outside(kGamePage)));
  guest_.Key("q");
  ASSERT_TRUE(guest_.Reaches("two_players_launch_quit_page_Bob", {}, [this] { guest_.Key("q"); }, seconds(240),
                             Outside(kGamePage)));
  guest_.Click(400, 197);   // 항복
  for (Seat* seat : {&guest_, &host_})
    ASSERT_TRUE(seat->Reaches("two_players_launch_outcome_" + seat->Name() + "_surrender", {}, [] {}, seconds(240),
                              Outside(kOutcomeBox)));
  ASSERT_NO_FATAL_FAILURE(ResultSaveAndEnd(guest_, "lose", "_surrender"));
  ASSERT_NO_FATAL_FAILURE(ResultSaveAndEnd(host_, "win", "_surrender"));
}

}  // namespace
