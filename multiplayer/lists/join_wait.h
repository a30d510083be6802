// What a joining window takes from the host while it waits to enter a room:
// the room description (10), the join result (11), the map description (21)
// and the slots' player records (32). Each is taken only from the host's
// connection or player id and only at its size; anything else changes
// nothing. The result codes become the player's message here.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "multiplayer/room/room_records.h"
#include "platform/net/winsock.h"
#include "platform/win/win_types.h"

class RoomInbox;

struct JoinWait {
  enum Taken { kNothing, kRoomInfo, kJoinResult, kMapInfo, kPlayer };

  // A fresh wait for the room of `hostId`.
  void Begin(uint32_t hostId);
  // One room message from `sender`; what it was.
  Taken Take(uint32_t sender, std::span<const uint8_t> message);

  uint32_t hostId = 0;
  bool roomArrived = false, mapArrived = false;
  RoomInfo info{};
  MapInfo map{};
  std::array<PlayerRecord, ROOM_SLOT_COUNT> players{};
  uint32_t resultCode = 0, hostVersion = 0;  // of the last join result
};

// The message of a join result: codes 0-6 menu texts 42-48, 8 menu text
// 50, 9 menu text 51, 7 menu text 49 with both versions split into their
// low 16 bits, bits 16-23 and bits 24-31; empty for the rest (10 accepts).
std::string JoinResultText(uint32_t code, uint32_t ownVersion, uint32_t hostVersion);

// Reads what the host connection `socket` holds and cuts it: each whole room
// message goes into `inbox` with `message` posted to `window`, chat lines
// are dropped. False when bytes no host sends arrived: the connection can
// never be read again, and the caller closes it.
bool JoinHostRead(plat::SOCKET socket, RoomInbox& inbox, plat::HWND window, uint32_t message);
