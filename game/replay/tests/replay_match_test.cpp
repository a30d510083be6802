// Network matches whose seats save their replays: each replay, played by
// fen_replayrun at any speed, prints its seat's lines tick by tick, a killed
// seat's too; on the content set's maps with computer players as well, on
// both carriers, where a replay carries the content set's version.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/replay/tests/recorded_game.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class ReplayMatch : public testing::Test {
 protected:
  void SetUp() override {
    SetGameFolder(dir_.path());
    ASSERT_TRUE(replaytest::WriteScenarioMap(120, "match.qvk")) << MapContainerError();
  }
  void TearDown() override { MapContainerHooksReset(); }
  // A tick every 15 ms: three times the game's speed, so that a live seat
  // that the machine's load holds still does not use up its waiting credit
  // (25 s of the match's time) and get dropped.
  testsupport::ProgramRun Match(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--seed", "5", "--map", (dir_.path() / "match.qvk").string(), "--out",
                                     (dir_.path() / "out").string(), "--interval", "15", "--replay"};
    args.insert(args.end(), extra.begin(), extra.end());
    return testsupport::RunProgram(FEN_MATCHRUN, args, dir_.path());
  }
  std::filesystem::path Seat(uint32_t k, const char* what) {
    return dir_.path() / "out" / (std::string("seat-") + std::to_string(k) + what);
  }
  testsupport::ProgramRun Play(uint32_t k, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {(dir_.path() / "out" / ("seat-" + std::to_string(k)) /
                                      ("seat-" + std::to_string(k) + ".ply"))
                                         .string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return testsupport::RunProgram(FEN_REPLAYRUN, args, dir_.path());
  }
  testsupport::TempGameDir dir_;
};

TEST_F(ReplayMatch, EverySeatsReplayPrintsItsLinesAtEverySpeed) {
  const auto match = Match({"--players", "3", "--ticks", "600"});
  ASSERT_EQ(match.status, 0) << match.out << match.err;
  // The speed changes only how the playback paces its ticks, the seat only
  // what it plays: seat 0 at every speed, the others at the slowest and the
  // fastest.
  struct Playback {
    uint32_t seat;
    const char* speed;
  };
  for (const Playback& p : {Playback{0, "0"}, Playback{0, "3"}, Playback{0, "4"}, Playback{0, "6"}, Playback{1, "0"},
                            Playback{2, "6"}}) {
    const std::string live = ReadText(Seat(p.seat, ".sums"));
    ASSERT_GT(live.size(), 600u * 10);
    const auto replay = Play(p.seat, {"--speed", p.speed});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, live) << "seat " << p.seat << " speed " << p.speed;
  }
}

TEST_F(ReplayMatch, AKilledSeatsMatchPlaysBackForEverySeat) {
  const auto match = Match({"--players", "3", "--ticks", "500", "--kill", "2@150"});
  ASSERT_EQ(match.status, 0) << match.out << match.err;
  for (uint32_t k = 0; k < 3; ++k) {
    const auto replay = Play(k);
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, ReadText(Seat(k, ".sums"))) << "seat " << k;
  }
}

std::filesystem::path ContentSet() {
  if (const char* dir = std::getenv("FEN_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
  return testsupport::BuildPath(FEN_CONTENT_DIR);
}

// Four seats and four computer players on a map of the content set, one
// datagram in ten lost: the seats agree (fen_matchrun compares them), each
// replay plays back to its seat's lines with the content set, and without
// it is refused as another game version's, as the game's Replay list does.
TEST_F(ReplayMatch, OnTheContentSetSeatsAndComputersAgreeAndEveryReplayPlaysBack) {
  const std::string content = std::filesystem::absolute(ContentSet()).string();
  // The map named in the content set, and as the shell sees it from the
  // runner's folder (a path that exists there is used there).
  const std::string besideShell = std::filesystem::relative(content + "/Maps/Octagon.qvk", dir_.path()).string();
  for (const char* carrier : {"udp", "lan"}) {
    SCOPED_TRACE(carrier);
    std::filesystem::remove_all(dir_.path() / "out");
    const std::string map = carrier == std::string("udp") ? "Maps/Octagon.qvk" : besideShell;
    const auto match = Match({"--content", content, "--map", map, "--players", "4", "--computers", "4",
                              "--ticks", "240", "--loss", "10", "--carrier", carrier});
    ASSERT_EQ(match.status, 0) << match.out << match.err;
    for (uint32_t k = 0; k < 4; ++k) {
      const auto replay = Play(k, {"--content", content});
      ASSERT_EQ(replay.status, 0) << replay.err;
      EXPECT_EQ(replay.out, ReadText(Seat(k, ".sums"))) << "seat " << k;
    }
  }
  const auto refused = Play(0);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("another game version"), std::string::npos) << refused.err;
}

TEST_F(ReplayMatch, ABadFileIsNamedWithTheReason) {
  std::ofstream(dir_.path() / "junk.ply") << "not an archive";
  const auto r = testsupport::RunProgram(FEN_REPLAYRUN, {(dir_.path() / "junk.ply").string()}, dir_.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("junk.ply: "), std::string::npos) << r.err;
  const auto absent = testsupport::RunProgram(FEN_REPLAYRUN, {(dir_.path() / "absent.ply").string()}, dir_.path());
  EXPECT_EQ(absent.status, 1);
  EXPECT_NE(absent.err.find("absent.ply: no such file"), std::string::npos) << absent.err;
  // The map alone is an archive but not a replay.
  const auto map = testsupport::RunProgram(FEN_REPLAYRUN, {(dir_.path() / "match.qvk").string()}, dir_.path());
  EXPECT_EQ(map.status, 1);
  EXPECT_NE(map.err.find("match.qvk: its last member is shorter than a replay header"), std::string::npos) << map.err;
  EXPECT_EQ(testsupport::RunProgram(FEN_REPLAYRUN, {"--help"}, dir_.path()).status, 0);
}

}  // namespace
