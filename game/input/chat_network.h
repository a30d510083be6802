// In-game chat between machines: the chat line's sends go out on the game's
// command transport (to one player's connection, or to every other player),
// and the text lines that arrive on it become message lines. Each program
// that plays network games installs it with the way to its players' room
// records.
#pragma once

#include <cstdint>

struct ChatPlayerRecords {
  // A slot's player name (CP949, NUL-terminated; "" without a record) and
  // connection id (0: none).
  const char* (*name)(int32_t slot) = nullptr;
  uint32_t (*connectionId)(int32_t slot) = nullptr;
};

// Fills the chat's entries of the input's and the transport's tables.
void ChatNetworkInstall(const ChatPlayerRecords& records);
