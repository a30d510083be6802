// The game's transport in the game's tables: the commands store, number and
// send through it, a drop runs through the command table only in the dropped
// player's name, and a system message of the session service reaches it as
// a lost player, whom this machine votes out.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/commands/command_send.h"
#include "game/commands/command_state.h"
#include "game/commands/execute_command.h"
#include "game/commands/transport/shim_carrier.h"
#include "game/commands/transport/transport_game.h"
#include "game/commands/transport_calls.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/session_calls.h"
#include "w95_lib/app/lib_hooks.h"
#include "world/state/player_setup_block.h"

namespace {

class TransportGameTest : public testing::Test {
 protected:
  void SetUp() override {
    CommandTransportReset();
    CommandStateReset();
    TransportLaterReset();
    gSessionCalls = {};
    TransportInstall();
    std::memset(&gPlayerSlots, 0, sizeof gPlayerSlots);
    for (int p = 3; p < 8; ++p) gPlayerSlots.types[p] = 20;
    gPlayerSlots.userPlayer = 0;
    gHumanCount = 3;
    gMultiplayer = 1;
    GameTransport().SetCarrier(&hub_.CarrierOf(0));
    GameTransport().WindowsReset();
    GameTransport().WindowsPrime();
    GameTransport().TimeoutsReset();
  }
  void TearDown() override {
    GameTransport().SetCarrier(nullptr);
    gMultiplayer = 0;
    gSessionCalls = {};
    CommandTransportReset();
    gLibHooks.NetDirectPlayDispatch = nullptr;
  }
  ShimHub hub_;
};

TEST_F(TransportGameTest, CommandsAreNumberedStoredAndSentThroughTheTransport) {
  EXPECT_EQ(gTransportLaterCounts.replayStart, 1u);
  ASSERT_NE(gSessionCalls.netTickSync, nullptr);
  SendCommand(CommandWord(0, CMD_UNIT_ORDER), 1, 2, 3, 4, 5);
  EXPECT_EQ(GameTransport().Window(0).nextExpected, 7u);
  EXPECT_EQ(gLocalCommandCount, 7u);
  SendUnsentCommands();
  EXPECT_EQ(hub_.MessagesSent(), 2u);  // to players 1 and 2
  EXPECT_EQ(hub_.BytesSent(), 72u);
}

TEST_F(TransportGameTest, TheWaitingPageReadsTheCreditAndVotesOnlyPlayersWaitedForWithNoCreditLeft) {
  EXPECT_EQ(TransportWaitBudgetMs(1), 25000u);
  EXPECT_EQ(TransportWaitBudgetMs(8), 0u);
  EXPECT_FALSE(TransportWaitingFor(3));  // no player
  EXPECT_FALSE(TransportWaitingFor(8));
  const uint64_t sent = hub_.MessagesSent();
  TransportDropVote(0b110);  // nobody waited for: no vote
  EXPECT_EQ(hub_.MessagesSent(), sent);
  EXPECT_EQ(GameTransport().Window(0).nextExpected, 6u);
  EXPECT_EQ(GameTransport().VotedBy(0), 0u);
}

// Command-table drops act only in the dropped player's own name (the
// transport runs those at a cut); a decision or a claim in any other name, or
// naming no player, changes nothing.
TEST_F(TransportGameTest, ADropRunsThroughTheCommandTableOnlyInTheDroppedPlayersOwnName) {
  struct Case {
    uint32_t sender, a1, a2;
    int32_t type2;
  };
  for (const Case c : {Case{1, DROP_DECIDED, 2, 0}, Case{1, DROP_DECIDED, 9, 0}, Case{1, DROP_DECIDED, 19, 0},
                       Case{1, DROP_CLAIM, 2, 0}, Case{2, DROP_DECIDED, 2, 20}}) {
    SCOPED_TRACE(testing::Message() << c.sender << " " << c.a1 << " " << c.a2);
    SetUp();
    CommandRecord drop = NetRecord(0, c.sender, CMD_DROP_NOTICE, c.a1, c.a2);
    CurrentCommand = &drop;
    ExecuteCommand();
    CurrentCommand = nullptr;
    EXPECT_EQ(gPlayerSlots.types[2], c.type2);
    EXPECT_EQ(gHumanCount, c.type2 == 20 ? 2u : 3u);
    for (uint32_t p = 8; p < 20; ++p) EXPECT_EQ(gPlayerSlots.types[p], 0) << p;
    TearDown();
  }
}

// The session service's "player destroyed" for player 1's id reaches the
// game thread as a lost player, whom this machine votes out at once and
// claims, in records of its own.
TEST_F(TransportGameTest, ALostPlayerIsVotedOutAndClaimedInTheOwnRecords) {
  const plat::DPID ids[8] = {11, 12, 13};
  GameLanCarrier().SetPlayerIds(ids, 11);
  plat::DPMSG_DESTROYPLAYERORGROUP gone{plat::DPSYS_DESTROYPLAYERORGROUP, 1, 12};
  ASSERT_NE(gLibHooks.NetDirectPlayDispatch, nullptr);
  gLibHooks.NetDirectPlayDispatch(nullptr, reinterpret_cast<const uint8_t*>(&gone), sizeof gone, 0, 0);
  EXPECT_EQ(GameTransport().Window(0).nextExpected, 6u);  // not on the receive thread
  gSessionCalls.netTickSync();
  EXPECT_EQ(gCommandTransportCounts.connectionClear, 1u);
  const NetCommandWindow& w = GameTransport().Window(0);
  CommandRecord vote, claim;
  std::memcpy(&vote, w.slots[6], sizeof vote);
  std::memcpy(&claim, w.slots[7], sizeof claim);
  EXPECT_EQ(vote.code, CMD_DROP_NOTICE);
  EXPECT_EQ(vote.args[0], DROP_VOTE);
  EXPECT_EQ(vote.args[3], 1u << 1);
  EXPECT_EQ(claim.args[0], DROP_CLAIM);
  EXPECT_EQ(claim.args[1], 1u);
  EXPECT_EQ(claim.args[2], 5u);  // player 1's records held: its six primed ones
  EXPECT_EQ(GameTransport().VotedBy(0), 1u << 1);
}

// A game played alone after a network game: the windows are emptied and
// the lead is gone, so a command runs in the tick it is issued and no
// record of the game before runs; a new recording begins.
TEST_F(TransportGameTest, AGameAloneAfterANetworkGameBeginsClean) {
  SendCommand(CommandWord(0, CMD_UNIT_ORDER), 1, 2, 3, 4, 5);  // the network game's, never run
  gMultiplayer = 0;
  gHumanCount = 1;
  const uint64_t recordings = gTransportLaterCounts.replayStart;
  GameTransportBeginAlone();
  EXPECT_EQ(gTransportLaterCounts.replayStart, recordings + 1);
  EXPECT_EQ(GameTransport().Lead(), 0u);
  EXPECT_EQ(gLocalCommandCount, 0u);
  static std::vector<CommandRecord> ran;
  ran.clear();
  gCommandTransport.syncCommand = [](const CommandRecord& r) { GameTransport().SyncCommand(r); };
  TransportLaterReset();
  gTransportLater.replayRecord = [](const CommandRecord* r) {
    if (r) ran.push_back(*r);
  };
  SendCommand(CommandWord(0, CMD_SET_SECOND_TARGET), 0, 0, 0, 9, 9);
  ASSERT_TRUE(gSessionCalls.netTickSync());
  ASSERT_EQ(ran.size(), 2u);  // this frame's own record and its synchronisation record
  EXPECT_EQ(ran[0].code, CMD_SET_SECOND_TARGET);
  EXPECT_EQ(ran[0].sequence, 0u);
  EXPECT_EQ(ran[1].code, CMD_SYNC);
}

}  // namespace
