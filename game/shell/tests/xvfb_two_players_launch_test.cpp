// Two players launched by another program, each fenhold on a private Xvfb
// display with a game folder of its own: Alice hosts a map from her command
// line, Bob joins her address from his, and they play. In one walk Bob's
// fenhold is killed as a failing machine would end: Alice's game holds, her
// waiting page counts his credit down and, once it is used up, her drop
// takes him out and her game goes on to its outcome and result screen. In
// another Bob surrenders once a leave counts; in the last Alice's fighters
// destroy his base. Each player's result file says how the game ended; in
// the first two each player that stays to the end saves its replay, which
// plays back through fen_replayrun to that machine's own tick lines.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/session/map_members.h"
#include "game/session/victory_check.h"
#include "game/shell/tests/xvfb_seat.h"
#include "testsupport/loopback.h"
#include "w95_lib/archive/archive_reader.h"
#include "world/state/player_setup_block.h"

namespace {

using namespace xvfbnet;

// The waiting page.
constexpr Hidden kWaitingPage{170, 20, 630, 420};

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

// Ford with its two starts side by side on the western camp's cleared
// ground, six cells apart: each main building sees the other. The map's
// members are copied one by one under their own names, the players' block
// with the two start locations moved.
constexpr StartLocation kCampStarts[2] = {{31 * 32, 186 * 32}, {37 * 32, 186 * 32}};
constexpr const char* kCampsMap = "Camps.qvk";

void WriteCampsMap(const fs::path& folder) {
  ScopedGameFolder scoped(folder);
  const std::string from = "Maps\\Ford.qvk", to = std::string("Maps\\") + kCampsMap;
  for (uint32_t i = 0; i < MAP_MEMBER_COUNT; ++i) {
    const int64_t size = ArchiveEntrySize(from, i);
    ASSERT_GE(size, 0) << "Ford has no member " << i;
    std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(from, i, 1);
    ASSERT_TRUE(bytes) << "Ford's member " << i << " cannot be read";
    if (i == MAP_MEMBER_PLAYERS) {
      PlayerSetupBlock players;
      ASSERT_EQ(static_cast<size_t>(size), sizeof players);
      std::memcpy(&players, bytes.get(), sizeof players);
      std::copy(std::begin(kCampStarts), std::end(kCampStarts), players.startLocations);
      std::memcpy(bytes.get(), &players, sizeof players);
    }
    const MapMember& m = kMapMembers[i];
    ASSERT_TRUE(ArchiveAddEntry(to, m.name, bytes.get(), static_cast<uint32_t>(size), m.growth, m.method))
        << "member " << i << " of " << kCampsMap;
  }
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
  void LaunchAndPlay(size_t ticks, const std::string& map = "Ford.qvk",
                     const std::function<void(const fs::path&)>& addMaps = {}) {
    ASSERT_TRUE(host_.Start(Settings(), {"-net", "-id:Alice", "-map:" + map}, addMaps));
    ASSERT_TRUE(host_.Reaches("two_players_launch_room_host"));
    ASSERT_TRUE(guest_.Start(Settings(), {"-net", "-id:Bob", "-ip:127.0.0.1"}, addMaps));
    ASSERT_TRUE(guest_.Reaches("two_players_launch_room_guest"));
    ASSERT_TRUE(host_.Reaches("two_players_launch_room_host_with_guest"));
    ASSERT_NO_FATAL_FAILURE(ChooseTribes());
    ASSERT_TRUE(guest_.Reaches("two_players_launch_room_tribes_Bob"));
    ASSERT_TRUE(host_.Reaches("two_players_launch_room_tribes_Alice"));
    host_.Click(650, 560);   // 시작
    for (Seat* seat : {&host_, &guest_}) seat->InGame(true);
    for (Seat* seat : {&host_, &guest_})
      ASSERT_TRUE(testsupport::WaitFor([&] { return seat->LastTick() >= ticks; }, seconds(400)))
          << seat->Name() << "'s game played to tick " << seat->LastTick() << ", not " << ticks << "; the screen is "
          << seat->Saved("start");
  }

  // The seat is told how the game ended for it (`wins`, as its result file
  // names it): the outcome's box; `again` is done every few seconds until it
  // shows.
  template <class Again>
  ::testing::AssertionResult Outcome(Seat& seat, const std::string& wins, Again again) {
    return seat.Reaches("two_players_launch_outcome_" + seat.Name() + "_" + wins, {}, again, seconds(240),
                        Outside(kOutcomeBox));
  }
  ::testing::AssertionResult Outcome(Seat& seat, const std::string& wins) { return Outcome(seat, wins, [] {}); }

  // The outcome's OK leads the seat to the result screen, whose replay
  // offer's 계속 ends the launched game. Its result file says the game was
  // played and how it ended for it (`wins`).
  void ResultAndEnd(Seat& seat, const std::string& wins) {
    ASSERT_NO_FATAL_FAILURE(Result(seat, wins));
    ASSERT_NO_FATAL_FAILURE(EndAndReadResult(seat, wins));
  }
  // The same, the replay saved first: on the offer 저장 opens the save
  // window, the seat's name and Enter save it. Played back by fen_replayrun
  // it gives the seat's own tick lines, every one.
  void ResultSaveAndEnd(Seat& seat, const std::string& wins) {
    ASSERT_NO_FATAL_FAILURE(Result(seat, wins));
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
    ASSERT_NO_FATAL_FAILURE(EndAndReadResult(seat, wins));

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

  void Result(Seat& seat, const std::string& wins) {
    ASSERT_TRUE(seat.Reaches("two_players_launch_result_" + seat.Name() + "_" + wins, {},
                             [&seat] { seat.Click(400, 310); },   // 확인
                             seconds(240), {kElapsedTime, kResultFigures}));
    seat.InGame(false);
  }

  void EndAndReadResult(Seat& seat, const std::string& wins) {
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
  ASSERT_TRUE(Outcome(host_, "draw"));
  ASSERT_NO_FATAL_FAILURE(ResultSaveAndEnd(host_, "draw"));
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
  ASSERT_TRUE(Outcome(guest_, "lose"));
  ASSERT_TRUE(Outcome(host_, "win"));
  ASSERT_NO_FATAL_FAILURE(ResultSaveAndEnd(guest_, "lose"));
  ASSERT_NO_FATAL_FAILURE(ResultSaveAndEnd(host_, "win"));
}

// A network game won before tick kDrawBeforeTick is a draw. A fighter's
// blow takes one hit point from a main building (500), a worker's at most
// one, and they strike every 14 and 16 ticks: the five fighters and five
// workers, ordered to attack once the game has played to `kAttackTick`,
// cannot bring it down before a check that counts a win.
constexpr uint32_t kAttackTick = 1100;
// The fighter's training time (S on a main building's panel trains one) and
// how many the supply left beside the five workers makes room for.
constexpr uint32_t kFighterTicks = 200, kFighters = 5;
// The top-right counters: the berries and the supply.
constexpr Hidden kSupplyCounter{732, 4, 800, 20};

// Where the base whose flag is of `colour` shows on the screen: under the
// topmost flag of that colour, a block of it at least 12 pixels wide and 6
// high (the workers' marks are thinner); none without one.
template <class Colour>
std::optional<std::pair<int, int>> BaseOnScreen(const RgbImage& s, Colour colour) {
  const auto is = [&](int x, int y) { return colour(&s.rgb[(static_cast<size_t>(y) * s.width + x) * 3]); };
  for (int y = kView.top; y + 5 < kView.bottom; ++y)
    for (int x = kView.left; x + 11 < kView.right; ++x)
      if (is(x, y) && is(x + 11, y) && is(x, y + 5) && is(x + 11, y + 5)) return std::pair{x - 10, y + 60};
  return std::nullopt;
}
// Alice's flag is red, Bob's blue.
bool Red(const uint8_t* p) { return p[0] > 180 && p[1] < 60 && p[2] < 60; }
bool Blue(const uint8_t* p) { return p[2] > 180 && p[0] < 60 && p[1] < 120; }

// Alice trains fighters at her main building and sends them with her
// workers against Bob's base, which they destroy; the check after its fall
// decides the game on both machines at the same tick: her victory, his
// defeat, the outcomes and result screens that say so, and result files
// that say win and lose. Every tick up to that check agrees on both.
TEST_F(TwoPlayersLaunched, AConquestIsAWinForTheConquerorAndADefeatForTheConquered) {
  ASSERT_NO_FATAL_FAILURE(LaunchAndPlay(1, kCampsMap, WriteCampsMap));
  // Alice's view taken to her units shows both bases.
  ASSERT_NO_FATAL_FAILURE(host_.ViewToOwnUnits());
  std::optional<RgbImage> screen;
  std::optional<std::pair<int, int>> alice, bob;
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        return (screen = host_.Screen()) && (alice = BaseOnScreen(*screen, Red)) && (bob = BaseOnScreen(*screen, Blue));
      },
      seconds(60)))
      << "Alice's view does not show both bases; her screen is " << host_.Saved("camps") << ", his "
      << guest_.Saved("camps");

  // A click on her base selects it; S for each fighter queues them there,
  // and the supply counter counts them at once.
  host_.Click(alice->first, alice->second);
  ASSERT_TRUE(host_.Changes(*screen, kPortraits)) << "a click on Alice's base selected nothing; the screen is "
                                                  << host_.Saved("base");
  const std::optional<RgbImage> selected = host_.Screen();
  ASSERT_TRUE(selected);
  for (uint32_t i = 0; i < kFighters; ++i) host_.Key("s");
  ASSERT_TRUE(host_.Changes(*selected, kSupplyCounter)) << "the supply counter did not count the fighters; the screen is "
                                                        << host_.Saved("training");
  const uint32_t queued = host_.LastTick();
  const uint32_t attack = std::max(kAttackTick, queued + kFighters * kFighterTicks + 60);
  ASSERT_TRUE(testsupport::WaitFor([&] { return host_.LastTick() >= attack; }, seconds(300)))
      << "Alice's game played to tick " << host_.LastTick() << ", not " << attack;

  // A box over the view selects her units; a right click on Bob's base,
  // once the pointer has rested on it, sends them against it. The click is
  // given again until the game is decided (a unit that struck back at a
  // defender stands idle after it).
  const std::optional<RgbImage> before = host_.Screen();
  ASSERT_TRUE(before);
  host_.BoxOverTheView();
  ASSERT_TRUE(host_.Changes(*before, kPortraits)) << "Alice's box selected nothing; the screen is " << host_.Saved("army");
  const auto attackBob = [&] {
    host_.PointAt(bob->first, bob->second);
    host_.Xdo({"click", "3"});
  };
  attackBob();
  ASSERT_TRUE(Outcome(host_, "win", attackBob));
  ASSERT_TRUE(Outcome(guest_, "lose"));

  // Both machines played the same game tick by tick to the check that
  // decided it, one that counts a win. (Each then leaves the game, and from
  // the tick the leaves are carried out the two part by design: each gives
  // the other's slot up.)
  const std::map<uint32_t, std::string> a = host_.Ticks(), b = guest_.Ticks();
  ASSERT_FALSE(a.empty()) << "Alice wrote no tick lines";
  ASSERT_FALSE(b.empty()) << "Bob wrote no tick lines";
  const uint32_t first = std::max(a.begin()->first, b.begin()->first);
  const uint32_t decided = (std::min(a.rbegin()->first, b.rbegin()->first) - 1) / kVictoryCheckEvery * kVictoryCheckEvery;
  EXPECT_LE(first, 1u) << "the tick lines begin at tick " << first;
  EXPECT_GE(decided, kDrawBeforeTick) << "Bob's base fell too early for a win";
  for (uint32_t tick = first; tick <= decided; ++tick) {
    const auto x = a.find(tick), y = b.find(tick);
    ASSERT_TRUE(x != a.end() && y != b.end()) << "tick " << tick << " has no line on " << (x == a.end() ? "Alice's" : "Bob's");
    ASSERT_EQ(x->second, y->second) << "the checksums part at tick " << tick << ", before the check at " << decided;
  }

  ASSERT_NO_FATAL_FAILURE(ResultAndEnd(guest_, "lose"));
  ASSERT_NO_FATAL_FAILURE(ResultAndEnd(host_, "win"));
}

}  // namespace
