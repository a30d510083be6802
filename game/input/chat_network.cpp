/*
 * Connects the chat line's player lookups and sends to the game transport, and passes text
 * arriving there to MessageLineAdd. The table entries capture nothing and read gRecords at each
 * call, so a later install changes what they answer.
 */
#include "game/input/chat_network.h"

#include "game/commands/transport/transport_game.h"
#include "game/input/message_line_add.h"
#include "game/input/outside_calls.h"

namespace {

ChatPlayerRecords gRecords;
constexpr int32_t kSlots = 8;

}  // namespace

void ChatNetworkInstall(const ChatPlayerRecords& records) {
  gRecords = records;
  InputOutsideCalls& chat = gInputOutsideCalls;
  chat.playerName = [](int32_t slot) { return gRecords.name ? gRecords.name(slot) : ""; };
  chat.playerConnectionId = [](int32_t slot) { return gRecords.connectionId ? gRecords.connectionId(slot) : 0u; };
  // A line to one connection goes to the slot that holds it.
  chat.netSendTo = [](uint32_t connection, const uint8_t* data, uint32_t size) {
    // Id 0 is refused first, because a slot without a connection also answers 0 and would match.
    // An id that no slot holds sends nothing.
    if (connection == 0 || gRecords.connectionId == nullptr) return;
    for (int32_t slot = 0; slot < kSlots; ++slot)
      if (gRecords.connectionId(slot) == connection) {
        GameTransport().SendTo(data, size, static_cast<uint32_t>(slot));
        return;
      }
  };
  chat.netBroadcast = [](const uint8_t* data, uint32_t size) { GameTransport().SendText(data, size); };
  gTransportLater.textLine = [](const uint8_t* body, uint32_t size) { MessageLineAdd(body, size); };
}
