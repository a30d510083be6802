#include "game/session/game_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/session/frame_timer.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/tests/session_recorder.h"
#include "game/shell/setup/setup_data.h"
#include "platform/clock/manual_clock.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/input_state.h"
#include "world/state/map_header_block.h"

namespace {

using Log = SessionRecorder;

// Each tick call records its name and the tick it saw.
template <int N>
void RecordStep() {
  Log::log.push_back(std::string(gTickSteps[N].name) + "@" + std::to_string(gMapHeaderBlock.tick));
}
template <int... N>
void RecordSteps(std::integer_sequence<int, N...>) {
  ((gTickSteps[N].call = RecordStep<N>), ...);
}

class GameLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    GameStateFlagsReset();
    SetupDataReset();
    InputStateReset();
    MapHeaderBlockNewMap(gMapHeaderBlock);
    Log::Install();
    TickStepsReset();
    RecordSteps(std::make_integer_sequence<int, kTickStepCount>());
    // A small white back surface shows whether the screen faded.
    back_.fill(0xFFFF);
    saved_ = {gDisplayState.backPixels, gDisplayState.width, gDisplayState.height};
    gDisplayState.backPixels = reinterpret_cast<uint8_t*>(back_.data());
    gDisplayState.width = 4;
    gDisplayState.height = 4;
    // The pacing of an earlier test's loop does not carry over.
    FramePacingStart(clock_->Peek());
  }
  void TearDown() override {
    gDisplayState.backPixels = saved_.backPixels;
    gDisplayState.width = saved_.width;
    gDisplayState.height = saved_.height;
    gSessionCalls = {};
    TickStepsReset();
  }

  bool Faded() const { return back_[0] == 0; }

  std::array<uint16_t, 16> back_{};
  struct {
    uint8_t* backPixels;
    int32_t width, height;
  } saved_{};
  plat::ScopedManualClock clock_{1000};
};

TEST_F(GameLoopTest, AStepRunsTheSeventeenCallsAfterTheAdvance) {
  gMapHeaderBlock.tick = 41;
  StepFrame();
  const std::vector<std::string> expected = {
      "GameInput", "NetTickSync", "GameClockTick@42", "TickRateCount@42", "UnitListsRebuild@42", "TriggerPass@42",
      "CheckVictory@42", "AiTick@42", "WorldUpdate@42", "UpdateDeadList@42", "MapObjectsUpdate@42",
      "UpdateEffects@42", "UpdateFog@42", "AnimCellsTick@42", "FlushSoundRequests@42", "MusicTick@42",
      "TeamRelayStep@42", "RecordViewport@42", "TriggerFramePass@42", "RenderFrame"};
  EXPECT_EQ(Log::log, expected);
  EXPECT_EQ(gMapHeaderBlock.frameCount, 1u);
  // A sync that misses commands skips the step; the frame is still drawn.
  Log::log.clear();
  Log::syncOk = false;
  clock_->Advance(100);
  StepFrame();
  EXPECT_EQ(Log::log, (std::vector<std::string>{"GameInput", "NetTickSync", "RenderFrame"}));
  EXPECT_EQ(gMapHeaderBlock.tick, 42u);
}

TEST_F(GameLoopTest, PassesBetweenTicksDrawOncePerDisplayFrameAndWaitBetween) {
  // Each pass: the time it began, S when it stepped, d when it drew.
  const auto passes = [&](int n) {
    std::string seen;
    for (int i = 0; i < n; ++i) {
      const uint32_t at = clock_->Peek();
      Log::log.clear();
      StepFrame();
      seen += std::to_string(at) + (Log::Logged("RecordViewport@" + std::to_string(gMapHeaderBlock.tick)) ? " S" : " ");
      seen += Log::Logged("RenderFrame") ? "d," : ",";
    }
    return seen;
  };
  gSetupData.gameSpeed = 0;  // 45 ms: slots start at 1035, 1080, ...
  EXPECT_EQ(passes(7), "1000 Sd,1016 d,1032 d,1035 Sd,1051 d,1067 d,1080 Sd,");
  // Paused, the ticks' input passes draw and the frames between keep coming.
  gPaused = 1;
  EXPECT_EQ(passes(4), "1096 d,1112 d,1125 d,1141 d,");
  gPaused = 0;
  // A game behind in catch-up mode steps a tick every millisecond, drawing
  // every fiftieth.
  gCatchUp = 1;
  FramePacingStart(clock_->Peek());
  clock_->Advance(3000);
  const std::string behind = passes(50);
  EXPECT_EQ(behind.substr(0, 16), "4157 S,4158 S,41") << behind;
  EXPECT_EQ(behind.substr(behind.size() - 8), "4206 Sd,") << behind;
}

// Scripted ends of a game: after `passes` input steps the script sets what
// the test gives.
struct Script {
  static inline int passes = 0;
  static inline void (*then)() = nullptr;
  static void Input() {
    if (--passes == 0 && then) then();
  }
};

void RunScripted(int passes, void (*then)()) {
  Script::passes = passes;
  Script::then = then;
  Log::onInput = Script::Input;
  RunGameLoop();
}

TEST_F(GameLoopTest, ALocalRestartReturnsWithoutAFade) {
  gLocalGame = 1;
  RunScripted(3, [] { gRestartRequest = 1; });
  EXPECT_FALSE(Faded());
  EXPECT_EQ(gGameRunning.load(), 0u);
  EXPECT_EQ(gRestartRequest, 1u);  // the front end reloads the game
  EXPECT_TRUE(Log::Logged("MusicSetType 3"));
  EXPECT_TRUE(Log::Logged("InterfaceLayout 4"));
  EXPECT_FALSE(Log::Logged("StageStart"));
}

TEST_F(GameLoopTest, ACampaignRestartFadesAndStartsTheStageAgain) {
  Log::stageStarts = {true};
  RunScripted(2, [] {
    gRestartRequest = 1;
    // After the stage started again, the player quits.
    Script::passes = 2;
    Script::then = [] { gInputState.quitRequest = 1; };
  });
  EXPECT_TRUE(Faded());
  EXPECT_EQ(gRestartRequest, 0u);
  EXPECT_EQ(std::count(Log::log.begin(), Log::log.end(), "StageStart"), 1);
  EXPECT_EQ(std::count(Log::log.begin(), Log::log.end(), "MusicSetType 3"), 2);  // the loop started twice
  EXPECT_EQ(gInputState.quitRequest.load(), 0u);
}

TEST_F(GameLoopTest, LeavingTheLastStagesEndsAsAQuit) {
  for (int32_t stage : {8, 15}) {
    Log::Install();
    RecordSteps(std::make_integer_sequence<int, kTickStepCount>());
    back_.fill(0xFFFF);
    Log::stageLeft = stage;
    RunScripted(1, [] {
      gGameDecided = 1;
      GameResult = RESULT_WIN;
    });
    EXPECT_TRUE(Log::Logged("StageEnd"));
    EXPECT_FALSE(Log::Logged("StageStart")) << stage;
    EXPECT_TRUE(Log::Logged("DialogVoicesStop"));
    EXPECT_TRUE(Faded());
  }
  // Another stage goes on to the next; one that cannot start fades out.
  Log::Install();
  Log::stageLeft = 3;
  RecordSteps(std::make_integer_sequence<int, kTickStepCount>());
  back_.fill(0xFFFF);
  RunScripted(1, [] { gGameDecided = 1; });
  EXPECT_TRUE(Log::Logged("StageStart"));
  EXPECT_TRUE(Faded());
  EXPECT_EQ(gGameRunning.load(), 0u);
}

TEST_F(GameLoopTest, ADecidedNetworkGameSendsItsLeaveAndGoesOn) {
  const struct {
    uint32_t result;
    uint8_t leftLate;
    const char* leave;
  } cases[] = {
      {RESULT_WIN, 0, "IssueLeave 0"},   // nobody left late: settled as a draw
      {RESULT_WIN, 1, "IssueLeave 0"},   // a win stands
      {RESULT_DRAW, 0, "IssueLeave 0"},
      {RESULT_LOSE, 0, "IssueLeave 1"},
  };
  for (const auto& c : cases) {
    Log::Install();
    RecordSteps(std::make_integer_sequence<int, kTickStepCount>());
    gMultiplayer = 1;
    gPlayerLeaveResult[3] = c.leftLate;
    static uint32_t result;
    result = c.result;
    RunScripted(2, [] {
      gGameDecided = 1;
      GameResult = result;
      Script::passes = 3;
      Script::then = [] { gInputState.quitRequest = 1; };
    });
    EXPECT_TRUE(Log::Logged(c.leave)) << c.result;
    EXPECT_EQ(gGameDecided, 0u);
    // The later quit ends the game with its result.
    EXPECT_TRUE(Log::Logged("MusicSetType 2"));
  }
}

TEST_F(GameLoopTest, LocalEndsShowTheOutcomeOrCountAsALoss) {
  gLocalGame = 1;
  RunScripted(1, [] {
    gGameDecided = 1;
    GameResult = RESULT_WIN;
  });
  EXPECT_TRUE(Log::Logged("OutcomePage 0"));
  EXPECT_TRUE(Log::Logged("MusicSetType 2"));
  EXPECT_TRUE(Log::Logged("MessageRouteClear"));

  Log::Install();
  RecordSteps(std::make_integer_sequence<int, kTickStepCount>());
  RunScripted(1, [] { gInputState.quitRequest = 1; });
  EXPECT_EQ(GameResult, RESULT_LOSE);
  EXPECT_TRUE(Log::Logged("ResultScreen 1 0"));
  EXPECT_FALSE(Faded());
}

}  // namespace
