// What the commands share across a game: the record being executed, the
// local player's record counts, the leave handshake, the drop votes and the
// pauses each player may still start. The player slots, `gHumanCount` and
// `gPlayerLeaveResult` are the game start's.
#pragma once

#include <cstdint>

#include "game/commands/command_record.h"
#include "game/render/local_player.h"

// The record ExecuteCommand runs: a receive window's slot or the replay feed.
extern const CommandRecord* CurrentCommand;

// The one shared outgoing record that the senders fill.
extern CommandRecord gOutgoingCommand;
// Local records stored in the own receive window, and how many of them have
// been sent.
extern uint32_t gLocalCommandCount;
extern uint32_t gLocalSentCount;

// The local player's wait for the others to acknowledge its leave.
extern uint8_t gLeavePending;
extern uint8_t gLeaveAcks[8];
// Per player, the players it votes to drop (bit n = player n).
extern uint8_t gDropVotes[8];
// Per player, the pauses it may still start.
extern uint8_t gPausesLeft[8];
inline constexpr uint8_t kPausesAtStart = 4;

// Everything above back to a game's start (pauses 4 each).
void CommandStateReset();

// A player number that indexes the eight per-player tables.
inline bool PlayerIndexValid(uint32_t p) { return p < 8; }
// The kind of game as replays record it: 0 alone (a campaign stage or a
// loaded game), 1 with other machines, 2 set up in the room as a local
// game. During playback it is the recorded kind.
uint32_t CommandGameKind();
inline constexpr uint32_t GAME_KIND_NETWORK = 1;
