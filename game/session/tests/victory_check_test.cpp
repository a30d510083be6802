/*
 * Tests the victory check on small hand-made worlds. A test sets player slots, alliances,
 * condition masks and a few units, then Check runs CheckVictory once and turns the two result
 * globals into a word. A game played alone and game type 5 follow the map's condition masks, other
 * network games go by buildings, and an observer's result depends on the player slots and the
 * shared victory mask. Nothing is decided unless the tick is a multiple of 64.
 */
#include "game/session/victory_check.h"

#include <gtest/gtest.h>

#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_choices.h"
#include "game/session/room_settings.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "world/orders/state_numbers.h"
#include "world/testing/empty_world.h"

namespace {

class VictoryCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    EmptyWorld(64, 64);
    GameStateFlagsReset();
    gSessionCalls = {};
    gScenarioBlock = {};
    gRoomSettings = {};
    for (int s = 0; s < 8; ++s) {
      gPlayerSlots.types[s] = SLOT_NONE;
      // Each player is allied with itself alone; without its own bit the local player's units
      // would also count as enemies in the map's conditions.
      gPlayerSlots.allianceMask[s] = 1u << s;
    }
    gPlayerSlots.userPlayer = 0;
    gMapHeaderBlock.tick = 64;
  }

  static uint32_t Add(uint32_t owner, uint32_t type, uint32_t state = 0) {
    const uint32_t unit = UnitAlloc();
    UnitAt(unit).owner = owner;
    UnitAt(unit).type = type;
    UnitAt(unit).state = state;
    return unit;
  }

  // "" undecided, else "win", "lose" or "draw".
  static std::string Check() {
    // CheckVictory leaves both values alone when it decides nothing, so an earlier result must be
    // cleared or it would be read again.
    gGameDecided = 0;
    GameResult = RESULT_UNDECIDED;
    CheckVictory();
    if (gGameDecided == 0) return "";
    return GameResult == RESULT_WIN ? "win" : GameResult == RESULT_LOSE ? "lose" : "draw";
  }

  static void Network(uint32_t gameType) {
    gMultiplayer = 1;
    gRoomSettings.gameType = gameType;
  }
};

TEST_F(VictoryCheckTest, TheMapsConditionsDecideAGameAlone) {
  // Mask bits are 1 for any unit, 2 for a non-building and 4 for a building; a set bit that the
  // side no longer meets decides. In the third row a lone building gives 1 + 4 = 5, so defeat bit
  // 2 is unmet and the game is lost.
  const struct {
    uint32_t defeat, victory;
    bool ownUnit, ownBuilding, enemyUnit, enemyBuilding;
    const char* result;
  } cases[] = {
      {1, 0, false, false, true, true, "lose"},
      {1, 0, false, true, true, true, ""},
      {2, 0, false, true, true, true, "lose"},   // no unit below the buildings
      {4, 0, true, false, true, true, "lose"},   // no building
      {4, 0, true, true, true, true, ""},
      {0, 1, true, true, false, false, "win"},
      {0, 2, true, true, false, true, "win"},    // no enemy unit below the buildings
      {0, 4, true, true, true, false, "win"},
      {0, 4, true, true, true, true, ""},
      {1, 1, false, false, false, false, "lose"},  // defeat is tested first
  };
  for (const auto& c : cases) {
    EmptyWorld(64, 64);
    gPlayerSlots.allianceMask[0] = 1;
    gPlayerSlots.allianceMask[1] = 2;
    gScenarioBlock.defeatConditions = c.defeat;
    gScenarioBlock.winConditions = c.victory;
    gMapHeaderBlock.tick = 128;
    if (c.ownUnit) Add(0, 5);
    if (c.ownBuilding) Add(0, 96);
    if (c.enemyUnit) Add(1, 5);
    if (c.enemyBuilding) Add(1, 100);
    Add(9, 5);  // neutrals never count
    EXPECT_EQ(Check(), c.result) << c.defeat << " " << c.victory << " " << c.ownUnit << c.ownBuilding << c.enemyUnit
                                 << c.enemyBuilding;
  }
}

TEST_F(VictoryCheckTest, RunsOnlyOnItsTicksAndNeverInPlayback) {
  gScenarioBlock.defeatConditions = 1;
  gMapHeaderBlock.tick = 63;
  EXPECT_EQ(Check(), "");
  gMapHeaderBlock.tick = 192;
  EXPECT_EQ(Check(), "lose");
  gSessionCalls.replayPlaying = [] { return true; };
  EXPECT_EQ(Check(), "");
}

TEST_F(VictoryCheckTest, AUnitAboutToDieDoesNotCount) {
  gScenarioBlock.defeatConditions = 1;
  Add(0, 5, STATE_KILL_REQUEST | 1);
  EXPECT_EQ(Check(), "lose");
  gScenarioBlock.defeatConditions = 0;
  gScenarioBlock.winConditions = 1;
  Add(0, 5);
  Add(1, 5, STATE_KILL_REQUEST);
  EXPECT_EQ(Check(), "win");
  // An ally's units do not stand in the way of a victory.
  gPlayerSlots.allianceMask[2] = 1u << 2 | 1u;
  // Only the ally's own mask is read here, so a one-sided alliance is enough, unlike under the
  // network rules.
  Add(2, 5);
  EXPECT_EQ(Check(), "win");
}

TEST_F(VictoryCheckTest, NetworkGamesPlayByBuildings) {
  Network(0);
  gPlayerSlots.types[0] = gPlayerSlots.types[1] = SLOT_HUMAN;
  gAlliedVictoryMask = 0x3;
  Add(0, 106);  // keeps nobody in the game
  EXPECT_EQ(Check(), "lose");
  Add(0, 96);
  const uint32_t enemy = Add(1, 112);
  EXPECT_EQ(Check(), "");
  UnitAt(enemy).type = 106;
  // 1792 is 28 x 64, the last check before tick 1800, so a win still counts as a draw; the next
  // check, at 1856, gives the win.
  gMapHeaderBlock.tick = 1792;
  EXPECT_EQ(Check(), "draw");
  gMapHeaderBlock.tick = 1856;
  EXPECT_EQ(Check(), "win");
  // Allies both ways who share victory win together.
  UnitAt(enemy).type = 112;
  gPlayerSlots.allianceMask[0] = 0x3;
  EXPECT_EQ(Check(), "");
  gPlayerSlots.allianceMask[1] = 0x3;
  EXPECT_EQ(Check(), "win");
  gAlliedVictoryMask = 0x1;
  EXPECT_EQ(Check(), "");
}

TEST_F(VictoryCheckTest, ALoneNetworkPlayerDrawsAtTheFirstCheck) {
  Network(0);
  gPlayerSlots.types[0] = SLOT_HUMAN;
  gPlayerSlots.types[1] = SLOT_OBSERVER;
  Add(0, 96);
  // The observer's building would oppose the local player, but with only one slot in the game that
  // no longer holds up the decision, and tick 64 is too early for a win.
  Add(1, 96);
  EXPECT_EQ(Check(), "draw");
}

TEST_F(VictoryCheckTest, GameTypeFiveKeepsTheMapsConditions) {
  Network(5);
  gPlayerSlots.types[0] = gPlayerSlots.types[1] = SLOT_HUMAN;
  gScenarioBlock.winConditions = 2;
  Add(0, 5);
  Add(1, 96);  // the enemy has only a building
  EXPECT_EQ(Check(), "win");
  gScenarioBlock.defeatConditions = 4;
  EXPECT_EQ(Check(), "lose");
}

TEST_F(VictoryCheckTest, AnObserverSeesADrawWhenThePlayersAreOneSide) {
  Network(0);
  gPlayerSlots.userPlayer = 2;
  gPlayerSlots.types[2] = SLOT_OBSERVER;
  gPlayerSlots.types[0] = gPlayerSlots.types[1] = SLOT_HUMAN;
  gAlliedVictoryMask = 0x3;
  EXPECT_EQ(Check(), "");
  gPlayerSlots.allianceMask[0] = gPlayerSlots.allianceMask[1] = 0x3;
  EXPECT_EQ(Check(), "draw");
  gAlliedVictoryMask = 0x2;
  EXPECT_EQ(Check(), "");
  // A single player leaves no pair to test, so the missing shared victory no longer matters.
  gPlayerSlots.types[1] = SLOT_NONE;  // one player left
  EXPECT_EQ(Check(), "draw");
}

}  // namespace
