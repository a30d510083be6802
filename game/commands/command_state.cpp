/*
 * Defines the state the commands share, puts it back for a new game and tells which kind of game
 * is running.
 */
#include "game/commands/command_state.h"

#include <cstring>

#include "game/commands/transport_calls.h"
#include "game/session/game_state_flags.h"
#include "game/session/session_calls.h"
#include "world/state/player_setup_block.h"

const CommandRecord* CurrentCommand = nullptr;
CommandRecord gOutgoingCommand{};
uint32_t gLocalCommandCount = 0;
uint32_t gLocalSentCount = 0;
uint8_t gLeavePending = 0;
uint8_t gLeaveAcks[8] = {};
uint8_t gDropVotes[8] = {};
uint8_t gPausesLeft[8] = {};

void CommandStateReset() {
  CurrentCommand = nullptr;
  gOutgoingCommand = {};
  gLocalCommandCount = 0;
  gLocalSentCount = 0;
  gLeavePending = 0;
  std::memset(gLeaveAcks, 0, sizeof gLeaveAcks);
  std::memset(gDropVotes, 0, sizeof gDropVotes);
  // memset fills bytes, which gives each player 4 only because the elements are one byte wide.
  std::memset(gPausesLeft, kPausesAtStart, sizeof gPausesLeft);
}

uint32_t CommandGameKind() {
  // Playback is asked first, so the recorded kind wins over the flags of the running session.
  if (SessionReplayPlaying()) return TransportReplayGameKind();
  if (gMultiplayer.load(std::memory_order_acquire) != 0) return GAME_KIND_NETWORK;
  return gLocalGame != 0 ? 2 : 0;
}
