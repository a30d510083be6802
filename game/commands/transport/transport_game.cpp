/*
 * Connects the network transport to the running game. GameMachine answers the transport's
 * questions from the game's globals and passes its requests on to command execution or to the
 * optional entries of gTransportLater, which may be empty. TransportInstall points the command and
 * session tables at the single GameTransport, so stores and sends issued by commands reach it
 * without their callers naming it. GameTransportUseMode picks the carrier that moves the bytes,
 * and session messages come in through the NetDirectPlayDispatch hook.
 */
#include "game/commands/transport/transport_game.h"

#include <cstring>

#include "game/commands/command_state.h"
#include "game/commands/execute_command.h"
#include "game/commands/issue_orders.h"
#include "game/commands/sync_checksum.h"
#include "game/commands/transport_calls.h"
#include "game/session/game_state_flags.h"
#include "game/session/session_calls.h"
#include "game/session/team_relay.h"
#include "platform/clock/clock.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/udp_endpoint.h"
#include "world/state/player_setup_block.h"

TransportLaterCalls gTransportLater;
TransportLaterCounts gTransportLaterCounts;

void TransportLaterReset() {
  gTransportLater = {};
  gTransportLaterCounts = {};
}

namespace {

// Holds no state of its own: what the transport reads or changes through it lives in the game's
// globals.
class GameMachine final : public NetMachine {
 public:
  uint32_t Now() override { return plat::ActiveClock().Now(); }
  // Without the leading :: the name would find this method and call itself without end.
  uint32_t LocalPlayer() override { return ::LocalPlayer(); }
  int32_t PlayerType(uint32_t p) override { return p < 8 ? gPlayerSlots.types[p] : PLAYER_GONE; }
  bool Multiplayer() override { return gMultiplayer.load(std::memory_order_acquire) != 0; }
  // Returned by reference, so a change the transport makes to either count is a change to the
  // game's own global.
  uint32_t& LocalCommandCount() override { return gLocalCommandCount; }
  uint32_t& LocalSentCount() override { return gLocalSentCount; }
  void IssueSync() override { SyncChecksum(); }
  void Execute(const CommandRecord& record) override {
    // The previous record is put back afterwards, so when a command causes another to execute, the
    // outer one finds its own record in CurrentCommand again.
    const CommandRecord* outer = CurrentCommand;
    CurrentCommand = &record;
    ExecuteCommand();
    CurrentCommand = outer;
  }
  void RecordReplay(const CommandRecord* record) override {
    ++gTransportLaterCounts.replayRecord;
    if (gTransportLater.replayRecord) gTransportLater.replayRecord(record);
  }
  void RecordReplayExtra(const CommandRecord& record) override {
    ++gTransportLaterCounts.replayExtra;
    // Extra records go to the same recorder entry as ordinary ones; only the separate count tells
    // them apart.
    if (gTransportLater.replayRecord) gTransportLater.replayRecord(&record);
  }
  void ReplayStart() override {
    ++gTransportLaterCounts.replayStart;
    if (gTransportLater.replayStart) gTransportLater.replayStart();
  }
  bool ReplayPlaying() override { return SessionReplayPlaying(); }
  bool ReplayFeed() override {
    ++gTransportLaterCounts.replayFeed;
    return gTransportLater.replayFeed ? gTransportLater.replayFeed() : true;
  }
  void WaitingPageOpen() override {
    ++gTransportLaterCounts.waitingPageOpen;
    if (gTransportLater.waitingPageOpen) gTransportLater.waitingPageOpen();
  }
  void WaitingPageClose() override {
    ++gTransportLaterCounts.waitingPageClose;
    if (gTransportLater.waitingPageClose) gTransportLater.waitingPageClose();
  }
  void TextLine(const uint8_t* body, uint32_t size) override {
    ++gTransportLaterCounts.textLine;
    if (gTransportLater.textLine) gTransportLater.textLine(body, size);
  }
  void ConnectionClear(uint32_t p) override { TransportConnectionClear(p); }
  void TimeoutsReset() override {
    std::memset(gDropVotes, 0, sizeof gDropVotes);
    std::memset(gPausesLeft, kPausesAtStart, sizeof gPausesLeft);
    gPaused = 0;
  }
};

GameMachine gGameMachine;

// The argument is ignored: the session object is looked up in gNetPlayState at each call.
std::shared_ptr<plat::DirectPlay> SessionObject(void*) { return NetPlayObject(&gNetPlayState); }

}  // namespace

NetTransport& GameTransport() {
  // Allocated on first use and never deleted, so its destructor does not run at program exit.
  static NetTransport* transport = new NetTransport(gGameMachine, gNetLock);
  return *transport;
}

UdpCarrier& GameUdpCarrier() {
  // The carrier keeps a reference and a pointer, so later changes to the peer addresses take
  // effect without building a new one.
  static UdpCarrier carrier(gUdpEndpoint, UdpPeerAddresses);
  return carrier;
}

LanCarrier& GameLanCarrier() {
  static LanCarrier carrier(SessionObject, nullptr);
  return carrier;
}

void GameTransportUseMode(int32_t netMode) {
  if (netMode >= 0 && netMode <= 2) {
    GameTransport().SetCarrier(&GameUdpCarrier());
    UdpAcceptPeersOnly(true);
  } else {
    GameTransport().SetCarrier(&GameLanCarrier());
  }
}

void GameTransportUseRoomCarrier(uint32_t netMode, const uint32_t* ids, uint32_t ownId) {
  GameTransportUseMode(static_cast<int32_t>(netMode));
  // Only modes 3-5 read ids, so the other modes may pass null.
  if (netMode < 3 || netMode > 5) return;
  plat::DPID players[8];
  for (uint32_t p = 0; p < 8; ++p) players[p] = ids[p];
  GameLanCarrier().SetPlayerIds(players, ownId);
}

bool TransportWaitingFor(uint32_t p) { return p < 8 && GameTransport().Waited(p); }

uint32_t TransportWaitBudgetMs(uint32_t p) {
  if (p >= 8) return 0;
  const int32_t credit = GameTransport().Credit(p);
  // Credit is signed and can be overdrawn: -250 gives 0 here, where a bare cast would give
  // 4294967046 milliseconds.
  return credit > 0 ? static_cast<uint32_t>(credit) : 0u;
}

void TransportDropVote(uint32_t mask) { GameTransport().Vote(mask); }

void TransportDropOut() {
  const uint32_t local = ::LocalPlayer();
  // A local player number of 8 or more has no slot to drop, so no notice is issued.
  if (local < 8) IssueDropNotice(DROP_NOTICE, 0, 0, local);
}

void GameTransportBeginAlone() {
  CommandStateReset();
  GameTransport().SetLead(0);
  GameTransport().WindowsReset();
}

// Must run after CommandTransportReset, which would empty the gCommandTransport entries set here.
void TransportInstall() {
  gSessionCalls.commandsBeginAlone = GameTransportBeginAlone;
  gCommandTransport.windowStore = [](const CommandRecord& r) { GameTransport().WindowStore(r); };
  gCommandTransport.nextExpectedSequence = [](uint32_t p) {
    // The check keeps the window lookup within the 8 players; a higher number gets 0, the same
    // answer as an unset entry.
    return p < 8 ? GameTransport().Window(p).nextExpected : 0u;
  };
  gCommandTransport.sendRange = [](uint32_t first, uint32_t last) { GameTransport().SendRange(first, last); };
  gCommandTransport.sendAll = [](const CommandRecord& r) { GameTransport().SendAll(&r, sizeof r); };
  gCommandTransport.syncCommand = [](const CommandRecord& r) { GameTransport().SyncCommand(r); };
  gCommandTransport.teamMemberLeft = TeamMemberLeft;
  gSessionCalls.netTickSync = [] { return GameTransport().TickSync(); };
  gSessionCalls.messageRouteClear = [] { gNetPlayRoute.store(kNetRouteNone, std::memory_order_release); };
  gSessionCalls.directPlayClose = [] {
    NetPlayDestroyPlayer(&gNetPlayState);
    NetPlayClose(&gNetPlayState);
  };
  gLibHooks.NetDirectPlayDispatch = [](NetPlayState* state, const uint8_t* message, uint32_t size, uint32_t from,
                                       uint32_t) {
    bool host = false;
    GameLanCarrier().Arrive(GameTransport(), message, size, from, &host);
    // The host flag is only raised here: a message that does not report a host leaves the stored
    // value as it was.
    if (host && state) state->host.store(1);
  };
}
