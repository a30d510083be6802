/*
 * Checks how a network game's result is settled, reported and shown, and what the clean-up
 * afterwards resets. Each case writes the globals that the code under test reads, makes one call,
 * then compares GameResult or the calls logged by SessionRecorder. As those globals outlive a
 * case, each loop sets them again before the call.
 */
#include "game/session/game_end.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_choices.h"
#include "game/session/tests/session_recorder.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_pool.h"

namespace {

using Log = SessionRecorder;

// Fills the start-of-game copy apart from the live slots, so a case can choose the room's size and
// the local player's present type independently. With 2 players, slots 0 and 1 of the copy are
// human and the other six empty.
void StartCopy(int players, uint32_t localType) {
  PlayerSetupBlock start{};
  for (int s = 0; s < 8; ++s) start.types[s] = s < players ? SLOT_HUMAN : SLOT_NONE;
  std::memcpy(gMapHeaderBlock.playerSetupCopy, &start, sizeof start);
  gPlayerSlots.userPlayer = 0;
  gPlayerSlots.types[0] = static_cast<int32_t>(localType);
}

TEST(GameEndTest, ANetworkGamesResultIsReportedAndShown) {
  // Results 3 and 4 stand for an undecided game, with the limit at tick 1800: at 1799 it ends as a
  // draw, from 1800 as a loss, but for an observer still as a draw at 5000. In a room of one,
  // report and page may differ: a win reports 2 yet shows page 0.
  const struct {
    int players;
    uint32_t result, tick, localType;
    const char* reported;
    const char* shown;
    uint32_t after;
  } cases[] = {
      {2, RESULT_WIN, 100, SLOT_HUMAN, "LobbyReportResult 0", "OutcomePage 0", RESULT_WIN},
      {2, RESULT_LOSE, 100, SLOT_HUMAN, "LobbyReportResult 1", "OutcomePage 1", RESULT_LOSE},
      {2, RESULT_DRAW, 100, SLOT_HUMAN, "LobbyReportResult 2", "OutcomePage 2", RESULT_DRAW},
      {2, 3, 1800, SLOT_HUMAN, "LobbyReportResult 1", "OutcomePage 1", RESULT_LOSE},
      {2, 4, 1800, SLOT_HUMAN, "LobbyReportResult 1", "OutcomePage 1", RESULT_LOSE},
      {2, 3, 1799, SLOT_HUMAN, "LobbyReportResult 2", "OutcomePage 2", RESULT_DRAW},
      {2, 3, 5000, SLOT_OBSERVER, "LobbyReportResult 2", "OutcomePage 2", RESULT_DRAW},
      // A room of one player reports a draw; undecided shows as above.
      {1, RESULT_WIN, 100, SLOT_HUMAN, "LobbyReportResult 2", "OutcomePage 0", RESULT_DRAW},
      {1, 3, 1800, SLOT_HUMAN, "LobbyReportResult 2", "OutcomePage 1", RESULT_DRAW},
      {1, 3, 100, SLOT_HUMAN, "LobbyReportResult 2", "OutcomePage 2", RESULT_DRAW},
  };
  for (const auto& c : cases) {
    EmptyWorld(16, 16);
    Log::Install();
    StartCopy(c.players, c.localType);
    GameResult = c.result;
    gMapHeaderBlock.tick = c.tick;
    MultiplayerEndResult();
    // The whole log is compared, so the report must come before the page and any further logged
    // call fails the case.
    EXPECT_EQ(Log::log, (std::vector<std::string>{c.reported, c.shown})) << c.players << " " << c.result << " " << c.tick;
    EXPECT_EQ(GameResult, c.after);
  }
}

TEST(GameEndTest, SettlementAndCleanUp) {
  // Alice (0) against Bob (1), who still has his base, has lost it, or is
  // her ally sharing victory; Bob's slot may be given up already.
  enum Bob { kStanding, kConquered, kAllyWithoutBase, kGoneWithoutBase };
  // Against a standing opponent a win holds only with leave result 1; 0, 2 and 4 turn it into a
  // draw. A conquered opponent needs no leave result, and a loss stays a loss in either position.
  const struct {
    uint32_t result;
    uint8_t leave;
    Bob bob;
    uint32_t after;
  } cases[] = {{RESULT_WIN, 0, kStanding, RESULT_DRAW},       {RESULT_WIN, 2, kStanding, RESULT_DRAW},
               {RESULT_WIN, 4, kStanding, RESULT_DRAW},       {RESULT_WIN, 1, kStanding, RESULT_WIN},
               {RESULT_LOSE, 0, kStanding, RESULT_LOSE},      {RESULT_WIN, 0, kConquered, RESULT_WIN},
               {RESULT_LOSE, 0, kConquered, RESULT_LOSE},     {RESULT_WIN, 0, kAllyWithoutBase, RESULT_DRAW},
               {RESULT_WIN, 2, kGoneWithoutBase, RESULT_DRAW}};
  for (const auto& c : cases) {
    EmptyWorld(16, 16);
    gPlayerSlots.userPlayer = 0;
    for (int s = 0; s < 8; ++s) {
      gPlayerSlots.types[s] = s < 2 ? SLOT_HUMAN : SLOT_NONE;
      // Each slot starts allied with itself alone: slot 1 has mask 0x2.
      gPlayerSlots.allianceMask[s] = 1u << s;
    }
    gAlliedVictoryMask = 0;
    const auto building = [](uint32_t owner, uint32_t type) {
      const uint32_t unit = UnitAlloc();
      UnitAt(unit).owner = owner;
      UnitAt(unit).type = type;
    };
    building(0, 96);
    building(1, c.bob == kStanding ? 112 : 106);  // 106 keeps nobody in the game
    // Mask 0x3 holds bits 0 and 1, so the alliance runs both ways and both players share the
    // victory.
    if (c.bob == kAllyWithoutBase) {
      gPlayerSlots.allianceMask[0] = gPlayerSlots.allianceMask[1] = 0x3;
      gAlliedVictoryMask = 0x3;
    }
    if (c.bob == kGoneWithoutBase) gPlayerSlots.types[1] = SLOT_NONE;
    std::memset(gPlayerLeaveResult, 0, sizeof gPlayerLeaveResult);
    // Slot 5 belongs to neither player, so the cases with leave result 1 or 0 differ only if the
    // settlement looks beyond the two occupied slots.
    gPlayerLeaveResult[5] = c.leave;
    GameResult = c.result;
    MultiplayerSettlement();
    EXPECT_EQ(GameResult, c.after) << c.result << " " << int{c.leave} << " " << c.bob;
  }

  for (int32_t mode : {0, 3, 5, 6}) {
    Log::Install();
    // The lambda below captures nothing, so the mode has to reach it through a static.
    static int32_t netMode;
    netMode = mode;
    gSessionCalls.netMode = [] { return netMode; };
    gSessionCalls.directPlayClose = [] { Log::log.push_back("DirectPlayClose"); };
    // Set beforehand, so that the check for 0 proves the clean-up cleared it.
    gGameDecided = 1;
    GameResult = RESULT_LOSE;
    GameEndCleanUp();
    EXPECT_EQ(gGameDecided, 0u);
    // Of the four modes tried, just 3 and 5 must close the connection; the music change is
    // expected in all four.
    EXPECT_EQ(Log::Logged("DirectPlayClose"), mode == 3 || mode == 5) << mode;
    EXPECT_TRUE(Log::Logged("MusicSetType 2"));
  }
  // Drops the hooks set above, so they do not carry over into a later test.
  gSessionCalls = {};
}

}  // namespace
