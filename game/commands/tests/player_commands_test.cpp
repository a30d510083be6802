// Cheats, leaving, drops, votes, alliances and pauses.
#include <gtest/gtest.h>

#include "game/commands/tests/command_fixture.h"
#include "game/session/scenario_block.h"
#include "game/shell/setup/setup_data.h"
#include "world/upgrades/upgrade_table.h"

namespace commands_test {
namespace {

using PlayerCommandTest = CommandWorld;

bool QuitRequested() { return gInputState.quitRequest.load() != 0; }

TEST_F(PlayerCommandTest, CheatsActOnTheSendersMachineOrEverywhereButNeverInNetworkGames) {
  Exec(1, CMD_CHEAT, 0);  // from another machine: not here
  EXPECT_EQ(gGameDecided, 0u);
  Exec(1, CMD_CHEAT, 9);
  EXPECT_EQ(gGameDecided, 1u);
  EXPECT_EQ(GameResult, RESULT_WIN);
  EXPECT_EQ(gScenarioBlock.stageNumber, 6);
  Exec(0, CMD_CHEAT, 15);
  EXPECT_EQ(gPlayerSlots.resourceA[0], 11000u);
  Exec(0, CMD_CHEAT, 18);
  EXPECT_EQ(gMapHeaderBlock.supplyCap[0], 500);
  for (uint32_t sub : {19u, 22u, 23u, 0xFFFFFFFFu}) Exec(0, CMD_CHEAT, sub);
  EXPECT_EQ(gPlayerSlots.resourceA[0], 11000u);

  gMultiplayer = 1;
  Exec(0, CMD_CHEAT, 15);
  EXPECT_EQ(gPlayerSlots.resourceA[0], 11000u);
  // A replay decides by the kind it recorded, whatever the flag says.
  gMultiplayer = 0;
  gSessionCalls.replayPlaying = [] { return true; };
  Exec(0, CMD_CHEAT, 15);
  EXPECT_EQ(gPlayerSlots.resourceA[0], 11000u);
  EXPECT_EQ(gCommandTransportCounts.replayGameKind, 1u);
  gCommandTransport.replayGameKind = [] { return 2u; };
  Exec(0, CMD_CHEAT, 15);
  EXPECT_EQ(gPlayerSlots.resourceA[0], 21000u);
}

// The reveal cheat flips the fog option, which the world reads: a replay
// flips it when its sender was the recording machine's player, whoever
// watches (the viewer is player 9).
TEST_F(PlayerCommandTest, TheRevealCheatFlipsTheFogWhereTheRecordingMachineFlippedIt) {
  struct Case {
    bool replay;
    uint32_t recordedLocal, sender;
    bool flips;
  };
  for (const Case c : {Case{false, 8, 0, true}, Case{false, 8, 1, false}, Case{true, 0, 0, true},
                       Case{true, 1, 0, false}, Case{true, 1, 1, true}}) {
    SCOPED_TRACE(testing::Message() << c.replay << " " << c.recordedLocal << " " << c.sender);
    static uint32_t recorded;
    recorded = c.recordedLocal;
    gSessionCalls.replayPlaying = c.replay ? +[] { return true; } : nullptr;
    gCommandTransport.replayGameKind = [] { return 0u; };
    gCommandTransport.replayLocalPlayer = [] { return recorded; };
    if (c.replay) gPlayerSlots.userPlayer = 9;
    gSetupData.fogOption = 1;
    Exec(c.sender, CMD_CHEAT, 1);
    EXPECT_EQ(gSetupData.fogOption, c.flips ? 0u : 1u);
    gPlayerSlots.userPlayer = 0;
  }
}

TEST_F(PlayerCommandTest, TheStrengthCheatRaisesOnlyTheSendersLiveUnit) {
  const uint32_t unit = Make(0, kWorker);
  UnitAt(unit).maxHp = 50;
  Exec(1, CMD_CHEAT, 16, unit);
  EXPECT_EQ(UnitAt(unit).maxHp, 50);
  Exec(0, CMD_CHEAT, 16, unit);
  const UnitRecord& u = UnitAt(unit);
  EXPECT_EQ(u.level, 9);
  EXPECT_EQ(u.maxHp, 150);
  EXPECT_EQ(u.maxMp, 0);  // no mana: none given
}

TEST_F(PlayerCommandTest, ALeaveLowersTheHumanCountAndTheAcksEndInTheQuitRequest) {
  gLeavePending = 1;
  Exec(2, CMD_LEAVE, 1, 0, 0, 0x102);
  EXPECT_EQ(gHumanCount, 2u);
  EXPECT_EQ(gPlayerSlots.types[2], 20);
  EXPECT_EQ(gPlayerLeaveResult[2], 2);
  EXPECT_EQ(gPlayerSlots.allianceMask[0], 1u | 4u);
  EXPECT_EQ(gPlayerSlots.allianceMask[2], 0xFFFFFFFFu);
  EXPECT_EQ(gAlliedVictoryMask, 4u);
  EXPECT_EQ(gCommandTransportCounts.teamMemberLeft, 1u);
  EXPECT_EQ(gCommandTransportCounts.connectionClear, 1u);
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_EQ(log_.lines[0], "255,255,0 P2line 49");
  // Every machine acknowledges, the leaver too.
  ASSERT_EQ(log_.stored.size(), 1u);
  EXPECT_EQ(log_.stored[0].code, CMD_LEAVE_ACK);
  EXPECT_EQ(log_.stored[0].args[0], 2u);
  // The same leave again (or a quiet one) changes nothing more.
  Exec(2, CMD_LEAVE, 3);
  EXPECT_EQ(gHumanCount, 2u);
  EXPECT_EQ(log_.lines.size(), 1u);

  // Acks of our own leave: the quit comes with the last present player's.
  Exec(0, CMD_LEAVE_ACK, 0);
  EXPECT_FALSE(QuitRequested());
  Exec(1, CMD_LEAVE_ACK, 2);  // acknowledges someone else's leave
  EXPECT_FALSE(QuitRequested());
  Exec(1, CMD_LEAVE_ACK, 0);
  EXPECT_TRUE(QuitRequested());
}

// A machine's own leave keeps its slot while the acknowledgements come, so
// its replay must too: played back (the viewer is player 9), the recording
// machine's leave, and the drop of itself that ended its game, act as they
// did there; another player's leave gives the slot up as it did there.
TEST_F(PlayerCommandTest, AReplayActsOnTheRecordingMachinesOwnLeaveAndDropAsItsGameDid) {
  gSessionCalls.replayPlaying = [] { return true; };
  gCommandTransport.replayLocalPlayer = [] { return 1u; };
  gPlayerSlots.userPlayer = 9;
  Exec(1, CMD_LEAVE, 0, 0, 0, 1);
  EXPECT_EQ(gPlayerSlots.types[1], SLOT_HUMAN);
  EXPECT_EQ(gHumanCount, 3u);
  Exec(2, CMD_LEAVE, 0, 0, 0, 1);
  EXPECT_EQ(gPlayerSlots.types[2], 20);
  EXPECT_FALSE(QuitRequested());
  Exec(1, CMD_DROP_NOTICE, 2, 1, 0, 0);
  EXPECT_EQ(gPlayerSlots.types[1], SLOT_HUMAN);
  EXPECT_EQ(gPlayerSlots.types[0], 20);
  EXPECT_TRUE(QuitRequested());
}

TEST_F(PlayerCommandTest, ALeaveSendsTheRecordsNotYetSent) {
  gLocalCommandCount = 5;
  gLocalSentCount = 3;
  Exec(1, CMD_LEAVE, 0);
  EXPECT_EQ(gCommandTransportCounts.sendRange, 1u);
  EXPECT_EQ(gLocalSentCount, 6u);  // the three, with the acknowledgement
}

// Votes are counted by the transport where they are stored; executed, a vote
// is only kept for the waiting page. The drop itself comes in the dropped
// player's own name; a decision in another's name, or naming no player,
// changes nothing.
TEST_F(PlayerCommandTest, VotesAreKeptAndOnlyADropInTheDroppedPlayersOwnNameDrops) {
  Exec(1, CMD_DROP_NOTICE, 1, 0, 0, 1u << 1);  // names its own voter: ignored
  EXPECT_EQ(gDropVotes[1], 0);
  Exec(1, CMD_DROP_NOTICE, 1, 0, 0, 1u << 2);
  EXPECT_EQ(gDropVotes[1], 1u << 2);
  EXPECT_EQ(gHumanCount, 3u);
  Exec(1, CMD_DROP_NOTICE, 2, 2);  // a decision: the transport's alone
  Exec(1, CMD_DROP_NOTICE, 2, 12);
  EXPECT_EQ(gHumanCount, 3u);
  gMapHeaderBlock.tick = 2000;
  Exec(2, CMD_DROP_NOTICE, 2, 2);
  EXPECT_EQ(gHumanCount, 2u);
  EXPECT_EQ(gPlayerSlots.types[2], 20);
  EXPECT_EQ(gPlayerLeaveResult[2], 1);  // after tick 1800
  EXPECT_EQ(log_.lines.back(), "255,255,0 P2line 50");
}

TEST_F(PlayerCommandTest, DropNoticesActOnlyOnTheReportersMachine) {
  Exec(1, CMD_DROP_NOTICE, 0, 0, 0, 1);  // names its own sender
  Exec(1, CMD_DROP_NOTICE, 0, 0, 0, 2);
  EXPECT_EQ(gHumanCount, 3u);
  Exec(1, CMD_DROP_NOTICE, 0, 0, 0, 0);  // we reported player 1
  EXPECT_EQ(gPlayerSlots.types[1], 20);
  EXPECT_EQ(gHumanCount, 2u);
  EXPECT_FALSE(QuitRequested());
}

// Player 1, the local one, left every other human behind and quits.
void ExpectCutOffFromTheOthers() {
  EXPECT_EQ(gPlayerSlots.types[0], 20);
  EXPECT_EQ(gPlayerSlots.types[1], 0);
  EXPECT_EQ(gPlayerSlots.types[2], 20);
  EXPECT_EQ(gPlayerSlots.types[3], 1);
  EXPECT_EQ(gPlayerLeaveResult[0], 4);
  EXPECT_EQ(gPlayerLeaveResult[2], 4);
  EXPECT_EQ(gHumanCount, 1u);
  EXPECT_TRUE(QuitRequested());
}

TEST_F(PlayerCommandTest, ReportedOurselvesWeDropEveryoneElseAndQuit) {
  gPlayerSlots.types[3] = SLOT_COMPUTER;
  gPlayerSlots.userPlayer = 1;
  Exec(1, CMD_DROP_NOTICE, 0, 0, 0, 1);
  ExpectCutOffFromTheOthers();
}

// The others decided to drop this machine (it fell silent to them): it is
// out of step with them all, not the one player gone while they play on.
TEST_F(PlayerCommandTest, ADecidedDropOfOurselvesDropsEveryoneElseAndQuits) {
  gPlayerSlots.types[3] = SLOT_COMPUTER;
  gPlayerSlots.userPlayer = 1;
  Exec(1, CMD_DROP_NOTICE, 2, 1, 0, 0);
  ExpectCutOffFromTheOthers();
}

TEST_F(PlayerCommandTest, AlliancesSetTheSendersMasksAndSharedVictory) {
  Exec(1, CMD_SET_ALLIANCE, 1, 0, 0, 0x3, 0x1);
  EXPECT_EQ(gPlayerSlots.allianceMask[1], 3u);
  EXPECT_EQ(gPlayerSlots.visionMask[1], 1u);
  EXPECT_EQ(gAlliedVictoryMask, 2u);
  Exec(1, CMD_SET_ALLIANCE, 0, 0, 0, 0x2, 0);
  EXPECT_EQ(gAlliedVictoryMask, 0u);
}

TEST_F(PlayerCommandTest, PausesCountDownAndASenderWithNoneLeftIsIgnored) {
  gMultiplayer = 1;
  for (int i = 0; i < 4; ++i) {
    Exec(1, CMD_PAUSE, 1);
    EXPECT_EQ(gPaused, 1u);
    Exec(1, CMD_PAUSE, 1);  // already paused: nothing more
    Exec(2, CMD_PAUSE, 0);
    EXPECT_EQ(gPaused, 0u);
  }
  EXPECT_EQ(gPausesLeft[1], 0);
  EXPECT_EQ(gPausesLeft[2], 4);
  Exec(1, CMD_PAUSE, 1);
  EXPECT_EQ(gPaused, 0u);
  EXPECT_EQ(log_.lines[0], "0,255,50 P1line 543line 55");
  EXPECT_EQ(log_.lines[1], "0,255,50 P2line 56");
}

TEST_F(PlayerCommandTest, APauseInAGameAloneIsNotCounted) {
  Exec(0, CMD_PAUSE, 1);
  EXPECT_EQ(gPaused, 1u);
  EXPECT_EQ(gPausesLeft[0], 4);
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(PlayerCommandTest, TheQuickBuildCheatShortensEveryTimeAndFinishesSites) {
  const uint32_t site = Make(0, kHall);
  UnitAt(site).bag[0] = 1;
  UnitAt(site).progress = 70;
  Exec(0, CMD_CHEAT, 17);
  EXPECT_EQ(gUnitTypes[kWorker].buildTime, 10);
  EXPECT_EQ(gUpgradeTable[63].formulas[0].initial, 10);
  EXPECT_EQ(gUpgradeTable[63].formulas[0].kind, 0);
  EXPECT_EQ(UnitAt(site).progress, 0);
}

}  // namespace
}  // namespace commands_test
