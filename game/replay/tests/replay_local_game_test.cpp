// A game played alone through the game loop and the transport, recorded,
// saved and played back: the replay's lines are the game's at every speed,
// with its view track and with a sound track shorter than the game.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/replay/replay_sound.h"
#include "game/replay/tests/recorded_game.h"
#include "scripting/ai_script/ai_script.h"
#include "platform/clock/manual_clock.h"
#include "platform/fs/file_ops.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

namespace {

class ReplayLocalGame : public testing::Test {
 protected:
  void SetUp() override {
    SetGameFolder(dir_.path());
    ReplayRecorderReset();
    ASSERT_TRUE(replaytest::WriteScenarioMap(80));
    ASSERT_TRUE(plat::fs::MakeDirectoryPath(GameFolder(), "Replays"));
  }
  void TearDown() override {
    ReplayRecorderReset();
    ReplaySoundReset();
    MapContainerHooksReset();
  }
  testsupport::TempGameDir dir_;
  plat::ScopedManualClock clock_{0, 0};
};

// The first line where two runs differ ("" when none do).
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string l, r;
  while (true) {
    const bool more = static_cast<bool>(std::getline(x, l)), other = static_cast<bool>(std::getline(y, r));
    if (!more && !other) return "";
    if (!more || !other || l != r) return (more ? l : "(end)") + " | " + (other ? r : "(end)");
  }
}

// The sound track: 20 s long, played on the test's clock, 3 s ahead of the
// game's start.
struct ShortTrack {
  static inline uint32_t start = 0;
  static uint32_t Position() { return std::min<uint32_t>(plat::ActiveClock().Now() - start + 3000, 20000); }
};

TEST_F(ReplayLocalGame, TheReplayPrintsTheGamesLines) {
  ASSERT_TRUE(replaytest::PlayLive(600, true, "Replays\\alone.ply"));
  const std::string live = replaytest::gRun.lines;
  ASSERT_GE(std::count(live.begin(), live.end(), '\n'), 600);
  EXPECT_TRUE(plat::fs::Exists(GameFolder(), "Replays\\alone.vpo"));
  for (uint32_t speed : {0u, 2u, 5u, 6u}) {
    ASSERT_TRUE(replaytest::PlayBack("Replays\\alone.ply", speed));
    EXPECT_EQ(FirstDifference(replaytest::gRun.lines, live), "") << "speed " << speed;
  }
  dir_.Write("Replays/alone.mp3", "a track");
  gReplaySound.play = [](std::string_view) {
    ShortTrack::start = plat::ActiveClock().Now();
    return true;
  };
  gReplaySound.stop = gReplaySound.pause = gReplaySound.resume = [] {};
  gReplaySound.setVolume = [](int32_t) {};
  gReplaySound.length = [] { return 20000; };
  gReplaySound.position = [] { return static_cast<int32_t>(ShortTrack::Position()); };
  gReplaySound.playing = [] { return ShortTrack::Position() < 20000; };
  ASSERT_TRUE(replaytest::PlayBack("Replays\\alone.ply", 4));
  EXPECT_EQ(FirstDifference(replaytest::gRun.lines, live), "") << "with a sound track";
  EXPECT_EQ(ShortTrack::Position(), 20000u) << "the game ended before its sound track";
}

// The playback ends on the recorded game's last tick at every speed: the
// result screen is given the numbers the game's own result screen had.
TEST_F(ReplayLocalGame, TheReplayEndsWhereTheGameEndedAtEverySpeed) {
  ASSERT_TRUE(replaytest::WriteComputerScript());
  ASSERT_TRUE(replaytest::PlayLive(300, true, "Replays\\end.ply", {"game.qvk", false, 0x2}));
  const std::string live = replaytest::gRun.result;
  ASSERT_EQ(live.rfind("tick 301\n", 0), 0u) << live;
  for (uint32_t speed : {0u, 3u, 4u, 6u}) {
    gAiState = {};
    AiScriptsReset();
    ASSERT_TRUE(replaytest::PlayBack("Replays\\end.ply", speed));
    EXPECT_EQ(replaytest::gRun.result, live) << "speed " << speed;
  }
}

// A computer player plays in the replay as it played in the game: in a
// local game of the room, whose start is set up again (a second replay in
// the same run too: the computer player's name field holds no stale bytes),
// and in a loaded game, whose computer player only runs when its script is
// compiled again after the replay's map loads.
TEST_F(ReplayLocalGame, ComputerPlayersPlayAsTheyPlayed) {
  ASSERT_TRUE(replaytest::WriteComputerScript());
  ASSERT_TRUE(replaytest::WriteLoadedGameMap(80, "loaded.qvk"));
  const struct {
    const char* name;
    replaytest::LiveGame game;
  } kCases[] = {
      {"local game", {"game.qvk", false, 0x2}},
      {"loaded game", {"loaded.qvk", true, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(replaytest::PlayLive(600, true, "Replays\\ai.ply", c.game));
    const std::string live = replaytest::gRun.lines;
    EXPECT_GT(gAiState.runCount[1], 5);
    EXPECT_EQ(gAiState.scriptMember[1], 0);
    for (uint32_t speed : {6u, 0u}) {
      // As in a program started to watch it: nothing compiled or played yet.
      gAiState = {};
      AiScriptsReset();
      ASSERT_TRUE(replaytest::PlayBack("Replays\\ai.ply", speed));
      EXPECT_EQ(FirstDifference(replaytest::gRun.lines, live), "") << "speed " << speed;
      EXPECT_GT(gAiState.runCount[1], 5) << "speed " << speed;
    }
  }
}

}  // namespace
