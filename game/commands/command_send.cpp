/*
 * Builds the local player's commands in one shared record and passes it to the transport.
 * Sequenced commands are stored in the player's own window and counted, so the gap between
 * gLocalSentCount and gLocalCommandCount is what still has to go out; SendUnsentCommands closes
 * it. Direct commands touch neither the window nor the counts.
 */
#include "game/commands/command_send.h"

#include "game/commands/command_state.h"
#include "game/commands/transport_calls.h"
#include "game/session/game_start.h"
#include "game/session/session_calls.h"
#include "w95_lib/input/input_state.h"

namespace {

constexpr int32_t kNetModeDirectPlayLan = 3;
constexpr uint8_t kLeftShift = 0x2A, kRightShift = 0x36;

// Unpacks the word from the low byte up: 0x02000003 is player 3 with code 2. The sequence field is
// left as it was, so SendCommand must set it before storing.
void Fill(uint32_t word, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5) {
  CommandRecord& r = gOutgoingCommand;
  r.kind = COMMAND_RECORD_KIND;
  r.length = COMMAND_RECORD_SIZE;
  r.player = static_cast<uint8_t>(word);
  r.zero[0] = static_cast<uint8_t>(word >> 8);
  r.zero[1] = static_cast<uint8_t>(word >> 16);
  r.code = static_cast<uint8_t>(word >> 24);
  r.args[0] = a1;
  r.args[1] = a2;
  r.args[2] = a3;
  r.args[3] = a4;
  r.args[4] = a5;
}

}  // namespace

void SendCommand(uint32_t word, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5) {
  if (SessionReplayPlaying()) return;
  Fill(word, a1, a2, a3, a4, a5);
  gOutgoingCommand.sequence = TransportNextExpectedSequence(LocalPlayer());
  ++gLocalCommandCount;
  TransportWindowStore(gOutgoingCommand);
  if (gHumanCount == 1) return;
  if (gSessionCalls.netMode && gSessionCalls.netMode() == kNetModeDirectPlayLan) SendUnsentCommands();
}

void SendCommandQueued(uint32_t word, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5) {
  if (gInputState.keyDown[kLeftShift].load() != 0 || gInputState.keyDown[kRightShift].load() != 0) a1 |= COMMAND_QUEUED;
  SendCommand(word, a1, a2, a3, a4, a5);
}

void SendCommandDirect(uint32_t word, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5) {
  if (SessionReplayPlaying()) return;
  Fill(word, a1, a2, a3, a4, a5);
  TransportSendAll(gOutgoingCommand);
}

void SendUnsentCommands() {
  if (SessionReplayPlaying() || gLocalSentCount == gLocalCommandCount) return;
  // The last number is the count less one: with 5 sent of 8 stored, the range is 5 to 7.
  TransportSendRange(gLocalSentCount, gLocalCommandCount - 1);
  gLocalSentCount = gLocalCommandCount;
}
