// Two players launched by another program, each fenhold on a private Xvfb
// display with a game folder of its own: Alice hosts Ford from her command
// line, Bob joins her address from his, and they play. Then Bob's fenhold is
// killed as a failing machine would end: Alice's game holds, her waiting
// page counts his credit down and, once it is used up, her drop takes him
// out and her game goes on to its outcome, the result screen and the replay
// offer; the replay she saves plays back through fen_replayrun to her own
// tick lines, and her result file says the game was played.
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/tests/xvfb_two_players_seat.h"
#include "testsupport/loopback.h"

namespace {

using namespace xvfbnet;

// The waiting page, the outcome's box and the result screen's elapsed game
// time and the players' figures and bars.
constexpr Hidden kWaitingPage{170, 20, 630, 420}, kOutcomeBox{204, 132, 598, 268}, kElapsedTime{440, 0, 800, 34},
    kResultFigures{148, 60, 800, 160};

// The lines fen_replayrun writes for a replay: tick -> its checksums.
std::map<uint32_t, std::string> ReplayLines(const fs::path& folder, const std::string& replay, std::string* err) {
  const testsupport::ProgramRun run =
      testsupport::RunProgram(testsupport::BuildPath(FEN_REPLAYRUN),
                              {(folder / replay).string(), "--content", folder.string()}, folder);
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

class TwoPlayersLaunched : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = testsupport::FindXTools();
    if (!x_.Found()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh)";
    roomPort_ = testsupport::TcpListener().port();
  }
  void TearDown() override {
    if (HasFailure())
      for (Seat* seat : {&host_, &guest_}) std::cerr << seat->Name() << "'s fenhold said:\n" << seat->StopAndTell() << "\n";
  }
  // Both on this machine: the room listens on a free port and the game's
  // datagrams take any.
  std::string Settings() const {
    return "40 = \"Test lobby\"\r\n41 = \"127.0.0.1\"\r\n42 = \"1\"\r\n45 = \"" + std::to_string(roomPort_) +
           "\"\r\n46 = \"0\"\r\n";
  }

  testsupport::XTools x_;
  uint16_t roomPort_ = 0;
  Seat host_{x_, "Alice", "alice"}, guest_{x_, "Bob", "bobby"};
};

TEST_F(TwoPlayersLaunched, AKilledJoinerIsDroppedAndTheHostGoesOnToItsResult) {
  ASSERT_TRUE(host_.Start(Settings(), {"-net", "-id:Alice", "-map:Ford.qvk"}));
  ASSERT_TRUE(host_.Reaches("two_players_launch_room_host"));
  ASSERT_TRUE(guest_.Start(Settings(), {"-net", "-id:Bob", "-ip:127.0.0.1"}));
  ASSERT_TRUE(guest_.Reaches("two_players_launch_room_guest"));
  ASSERT_TRUE(host_.Reaches("two_players_launch_room_host_with_guest"));
  // Tribes chosen, not random: the pages and the result screen are the
  // tribe's own.
  ASSERT_NO_FATAL_FAILURE(host_.Choose({345, 146}, {302, 186}));    // Alice's tribe list, its 엘프
  ASSERT_NO_FATAL_FAILURE(guest_.Choose({345, 218}, {302, 277}));   // Bob's tribe list, its 티라노
  ASSERT_TRUE(guest_.Reaches("two_players_launch_room_tribes_Bob"));
  ASSERT_TRUE(host_.Reaches("two_players_launch_room_tribes_Alice"));
  host_.Click(650, 560);   // 시작
  for (Seat* seat : {&host_, &guest_}) seat->InGame(true);
  constexpr size_t kTicks = 100;
  for (Seat* seat : {&host_, &guest_})
    ASSERT_TRUE(testsupport::WaitFor([&] { return seat->Ticks().size() >= kTicks; }, seconds(300)))
        << seat->Name() << "'s game played " << seat->Ticks().size() << " ticks, not " << kTicks << "; the screen is "
        << seat->Saved("start");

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
  ASSERT_TRUE(host_.Reaches("two_players_launch_result_Alice", {}, [this] { host_.Click(400, 310); },   // 확인
                            seconds(240), {kElapsedTime, kResultFigures}));
  host_.InGame(false);
  // The replay offer: 저장 opens the save window; the name and Enter save
  // it; 계속 ends the launched game.
  const std::optional<RgbImage> offer = host_.Screen();
  ASSERT_TRUE(offer);
  host_.Key("s");
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        const std::optional<RgbImage> now = host_.Screen();
        return now && now->rgb != offer->rgb;
      },
      seconds(120)))
      << "no save window; the screen is " << host_.Saved("replay_offer");
  host_.Type("alice");
  host_.Key("Return");
  ASSERT_TRUE(testsupport::WaitFor([&] { return fs::exists(host_.Folder() / "Replays" / "alice.ply"); }, seconds(120)))
      << "no replay saved; the screen is " << host_.Saved("replay_save");
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        host_.Key("c");
        return !host_.Running();
      },
      seconds(120)))
      << "Alice's launched fenhold did not end; the screen is " << host_.Saved("end");

  const std::string result = FileText(host_.Folder() / "Result.txt");
  EXPECT_NE(result.find("GameEnd = 0 (no error)"), std::string::npos) << result;
  EXPECT_NE(result.find("Wins = draw"), std::string::npos) << result;

  // Her replay is her game: every tick she played, the same checksums.
  std::string err;
  const std::map<uint32_t, std::string> live = host_.Ticks(),
                                        replayed = ReplayLines(host_.Folder(), "Replays/alice.ply", &err);
  ASSERT_FALSE(replayed.empty()) << "fen_replayrun wrote no lines: " << err;
  ASSERT_GT(live.size(), kTicks);
  // A replay that parts from the game is left beside the test with both
  // sets of lines.
  const auto keep = [&] {
    const fs::path to = testsupport::ArtifactDir();
    fs::create_directories(to);
    fs::copy_file(host_.Folder() / "Replays" / "alice.ply", to / "alice.ply", fs::copy_options::overwrite_existing);
    fs::copy_file(host_.Folder() / "ticks.txt", to / "alice_ticks.txt", fs::copy_options::overwrite_existing);
    std::ofstream out(to / "alice_replayed.txt");
    for (const auto& [tick, sums] : replayed) out << tick << " " << sums << "\n";
    return to.string();
  };
  size_t compared = 0;
  for (const auto& [tick, sums] : live) {
    const auto again = replayed.find(tick);
    ASSERT_NE(again, replayed.end()) << "the replay has no tick " << tick << "; it ends at " << replayed.rbegin()->first
                                     << "; the replay and the lines are in " << keep();
    ASSERT_EQ(again->second, sums) << "the replay parts from the game at tick " << tick
                                   << "; the replay and the lines are in " << keep();
    ++compared;
  }
  EXPECT_EQ(compared, live.size());
}

}  // namespace
