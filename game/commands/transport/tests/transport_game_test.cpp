// The game's transport in the game's tables: the commands store, number and
// send through it, a decided drop runs through the command table, and a
// system message of the session service reaches it as a lost player.
#include <gtest/gtest.h>

#include <cstring>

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

TEST_F(TransportGameTest, TheWaitingPageReadsTheCreditAndItsDropVoteGoesOutAtOnceAndCountsHere) {
  EXPECT_EQ(TransportWaitBudgetMs(1), 25000u);
  EXPECT_EQ(TransportWaitBudgetMs(8), 0u);
  EXPECT_FALSE(TransportWaitingFor(3));  // no player
  EXPECT_FALSE(TransportWaitingFor(8));
  const uint64_t sent = hub_.MessagesSent();
  TransportDropVote(0b110);
  EXPECT_EQ(hub_.MessagesSent(), sent + 2);                // to players 1 and 2, not queued for a tick
  EXPECT_EQ(GameTransport().Window(0).nextExpected, 6u);   // not numbered into the own window
  EXPECT_EQ(gDropVotes[0], 0b110);                         // executed here
}

TEST_F(TransportGameTest, ADecidedDropRunsThroughTheCommandTableAndALostPlayerGoesToTheDecider) {
  CommandRecord drop{};
  drop.kind = 1;
  drop.length = 36;
  drop.player = 1;
  drop.code = CMD_DROP_NOTICE;
  drop.args[0] = DROP_DECIDED;
  drop.args[1] = 2;
  CurrentCommand = &drop;
  ExecuteCommand();
  CurrentCommand = nullptr;
  EXPECT_EQ(gPlayerSlots.types[2], 20);
  EXPECT_EQ(gHumanCount, 2u);

  // The session service's "player destroyed" for player 1's id: this
  // machine (0) decides, in its own next record.
  const plat::DPID ids[8] = {11, 12, 13};
  GameLanCarrier().SetPlayerIds(ids, 11);
  plat::DPMSG_DESTROYPLAYERORGROUP gone{plat::DPSYS_DESTROYPLAYERORGROUP, 1, 12};
  ASSERT_NE(gLibHooks.NetDirectPlayDispatch, nullptr);
  gLibHooks.NetDirectPlayDispatch(nullptr, reinterpret_cast<const uint8_t*>(&gone), sizeof gone, 0, 0);
  EXPECT_EQ(GameTransport().Window(0).nextExpected, 6u);  // not on the receive thread
  GameTransport().DrainArrivals();
  EXPECT_EQ(GameTransport().Window(0).nextExpected, 7u);
  EXPECT_EQ(gCommandTransportCounts.connectionClear, 2u);  // the drop above, and the lost player
}

}  // namespace
