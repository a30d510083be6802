// The game's one transport: its machine is the game's state (the local
// player, the player slots, the command globals, the synchronisation
// checksum, the command table), its lock gNetLock, its carrier the UDP
// endpoint or the local-network session by network mode. TransportInstall
// fills the game's call tables with it.
#pragma once

#include <cstdint>

#include "game/commands/transport/lan_carrier.h"
#include "game/commands/transport/net_transport.h"
#include "game/commands/transport/udp_carrier.h"
#include "platform/records/table_entries.h"

NetTransport& GameTransport();
UdpCarrier& GameUdpCarrier();
LanCarrier& GameLanCarrier();
// The carrier of a network mode: UDP in modes 0-2, the session in 3-5.
void GameTransportUseMode(int32_t netMode);
// The carrier of a network mode, and in the session's modes (3-5) each slot's
// player id (`ids`, 8 of them) and this machine's, as a room hands them on
// (the shape of the room's entry for it, which the programs fill with this).
void GameTransportUseRoomCarrier(uint32_t netMode, const uint32_t* ids, uint32_t ownId);

// What the transport asks of parts of the game built later (the replay
// recorder and feed, the waiting page, the message lines): each call is
// counted and does only what its comment says until its entry is set.
struct TransportLaterCalls {
  void (*replayStart)() = nullptr;
  void (*replayRecord)(const CommandRecord* record) = nullptr;  // none: nullptr
  bool (*replayFeed)() = nullptr;                                // unset: true
  void (*waitingPageOpen)() = nullptr;
  void (*waitingPageClose)() = nullptr;
  void (*textLine)(const uint8_t* body, uint32_t size) = nullptr;
};
TABLE_ENTRIES(TransportLaterCalls, replayStart, replayRecord, replayFeed, waitingPageOpen, waitingPageClose, textLine)
extern TransportLaterCalls gTransportLater;
struct TransportLaterCounts {
  uint64_t replayStart = 0, replayRecord = 0, replayExtra = 0, replayFeed = 0, waitingPageOpen = 0,
           waitingPageClose = 0, textLine = 0;
};
extern TransportLaterCounts gTransportLaterCounts;
void TransportLaterReset();

// The waiting page's figures and its drop: whether this machine waits for
// player p's records, p's wait credit left in milliseconds (0 when used up),
// and the local player's vote to drop the players of `mask`, sent at once
// and executed here (so the local vote counts in this frame).
bool TransportWaitingFor(uint32_t p);
uint32_t TransportWaitBudgetMs(uint32_t p);
void TransportDropVote(uint32_t mask);
// This machine cannot go on (a page it needs is missing): it tells the
// others at once that it drops out, and they drop it as a lost player.
void TransportDropOut();

// Before every game played alone (a campaign stage, a local game and each
// of its restarts, a loaded game): no record of the game before runs in it,
// commands run in the tick they are issued, and its own recording begins.
void GameTransportBeginAlone();

// The transport's entries of the commands' and the session's call tables and
// of the engine's route hook.
void TransportInstall();
