// Network matches of separate processes on loopback: the runner's scenario
// map, seats over UDP and over the session service, lossy or not, agree
// tick by tick; a seat whose world goes wrong, or that dies, is dropped by
// all the others in one tick and the rest agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/session/map_container.h"
#include "game/session/scenario_block.h"
#include "game/session/tests/scenario_game_fixture.h"
#include "testsupport/run_program.h"
#include "world/runner/scenario.h"
#include "world/state/player_setup_block.h"

namespace {

class MatchRun : public ScenarioGameFixture {
 protected:
  void SetUp() override {
    ScenarioGameFixture::SetUp();
    ScenarioRun run;
    run.options.units = 120;
    BuildScenario(run);
    for (int p = 0; p < 8; ++p) gPlayerSlots.startLocations[p] = {static_cast<int32_t>(300 + 150 * p), 400};
    ASSERT_TRUE(SaveGame("match.qvk", "match")) << MapContainerError();
  }
  // A tick every 15 ms: the match's time runs three times faster than the
  // real one, no more. A live seat that the machine's load holds still for
  // the whole of a player's waiting credit (25 s of the match's time) is
  // rightly dropped by the others and the match no longer agrees; at nine
  // times the speed that credit was 2.8 s, which a loaded machine can take
  // from a seat.
  testsupport::ProgramRun Run(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--seed", "3", "--map", (dir_.path() / "match.qvk").string(), "--out",
                                     (dir_.path() / "out").string(), "--interval", "15"};
    args.insert(args.end(), extra.begin(), extra.end());
    return testsupport::RunProgram(FEN_MATCHRUN, args, dir_.path());
  }
  std::string Read(const std::string& name) {
    std::ifstream f(dir_.path() / "out" / name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Every seat wrote the same lines, one a tick, the last of them tick `ticks`.
  void ExpectSeatFilesAlike(int players, int ticks) {
    const std::string first = Read("seat-0.sums");
    const size_t lastLine = first.rfind('\n', first.size() - 2);
    EXPECT_EQ(first.substr(lastLine + 1, first.find(' ', lastLine + 1) - lastLine - 1), std::to_string(ticks))
        << "seat 0's last line: " << first.substr(lastLine + 1);
    for (int k = 1; k < players; ++k)
      EXPECT_TRUE(Read("seat-" + std::to_string(k) + ".sums") == first) << "seat " << k << "'s lines differ from seat 0's";
  }
};

TEST_F(MatchRun, SeatsOnEachCarrierAgreeLossyOrNot) {
  struct Case {
    std::vector<std::string> args;
    int players, ticks;
  };
  const Case cases[] = {
      {{"--players", "2", "--ticks", "1500"}, 2, 1500},
      {{"--players", "8", "--ticks", "600", "--loss", "10"}, 8, 600},
      {{"--players", "3", "--ticks", "600", "--carrier", "lan"}, 3, 600},
  };
  for (const Case& c : cases) {
    const auto r = Run(c.args);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("seats agree"), std::string::npos) << r.out;
    ExpectSeatFilesAlike(c.players, c.ticks);
  }
}

TEST_F(MatchRun, ADesyncedSeatIsDroppedByAllTheOthersInOneTick) {
  const auto r = Run({"--players", "4", "--ticks", "400", "--desync", "2@100"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("drop 2 tick"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("result 2"), std::string::npos) << r.out;  // before tick 1800
}

// Seat 0 is the local-network session's host and every drop's first decider.
// Only the killed seat's silence lasts a player's whole waiting credit.
TEST_F(MatchRun, AKilledSeatIsDroppedAndTheRestAgree) {
  for (const char* carrier : {"udp", "lan"}) {
    for (const char* seat : {"2", "0"}) {
      const auto r =
          Run({"--players", "3", "--ticks", "300", "--kill", std::string(seat) + "@150", "--carrier", carrier});
      EXPECT_EQ(r.status, 0) << carrier << " seat " << seat << r.out << r.err;
      EXPECT_NE(r.out.find("drop " + std::string(seat) + " tick"), std::string::npos) << carrier << r.out;
    }
  }
}

// Both planted faults at once: each is checked and reported.
TEST_F(MatchRun, ADesyncAndAKillAreEachDroppedByAllTheOthers) {
  const auto r = Run({"--players", "4", "--ticks", "400", "--desync", "2@100", "--kill", "3@150"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("drop 2 tick"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("drop 3 tick"), std::string::npos) << r.out;
}

// The seats' replays are saved in their folders, and the recording files
// they were made from are gone.
TEST_F(MatchRun, ASavedReplayLeavesNoRecordingFilesBehind) {
  const auto r = Run({"--players", "2", "--ticks", "100", "--replay"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  for (const char* seat : {"seat-0", "seat-1"}) {
    const std::filesystem::path folder = dir_.path() / "out" / seat;
    EXPECT_TRUE(std::filesystem::exists(folder / (std::string(seat) + ".ply"))) << seat;
    for (const char* recording : {"Replay.tmp", "Replayvpo.tmp"})
      EXPECT_FALSE(std::filesystem::exists(folder / recording)) << seat << " " << recording;
  }
}

TEST_F(MatchRun, ABadOptionOrMapEndsWithTwoSayingWhy) {
  auto r = testsupport::RunProgram(FEN_MATCHRUN, {"--players", "9"}, dir_.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--players 9"), std::string::npos) << r.err;
  r = Run({"--players", "2", "--ticks", "10", "--map", (dir_.path() / "none.qvk").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("none.qvk"), std::string::npos) << r.err;
  // A map of two players for two seats and a computer: refused once, before
  // any seat starts.
  gScenarioBlock.playerCount = 2;
  ASSERT_TRUE(SaveGame("two.qvk", "two")) << MapContainerError();
  r = Run({"--players", "2", "--computers", "1", "--ticks", "10", "--map", (dir_.path() / "two.qvk").string()});
  EXPECT_EQ(r.status, 2);
  const std::string refusal = "a map of 2 players has no room for 2 seats and 1 computer players";
  const size_t first = r.err.find(refusal);
  EXPECT_NE(first, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(refusal, first + 1), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("ended with"), std::string::npos) << r.err;  // no seat ran
}

}  // namespace
