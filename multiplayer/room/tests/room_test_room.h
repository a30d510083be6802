// The room the tests and fen_netpeer open as host: every slot open and free
// to pick any tribe, the slots split into two groups by halves, and a map
// with one player per slot.
#pragma once

#include <cstring>

#include "multiplayer/room/room_records.h"

inline RoomInfo RoomTestInfo(uint32_t slots, const char* password = "") {
  RoomInfo room{};
  room.slotCount = slots;
  room.groupCount = 2;
  for (uint32_t s = 0; s < slots; ++s) {
    room.slotState[s] = ROOM_SLOT_OPEN;
    room.allowedStates[s] = ROOM_ALLOW_OPEN | ROOM_ALLOW_CLOSED | ROOM_ALLOW_COMPUTER;
    room.slotGroup[s] = s < slots / 2 ? 0 : 1;
    room.allowedTribes[s] = ROOM_TRIBE_FREE;
  }
  std::strncpy(room.password, password, sizeof room.password);
  return room;
}

inline MapInfo RoomTestMap(uint32_t slots) {
  MapInfo map{};
  std::memcpy(map.head.magic, ROOM_MAGIC, 4);
  map.head.playerCount = static_cast<uint8_t>(slots);
  return map;
}
