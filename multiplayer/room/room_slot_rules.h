// What a room row offers and allows: the entries of its slot and tribe
// boxes by the slot's allowed bits, which entry shows, when each box is
// enabled, and the one-second limit on group moves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "multiplayer/room/room_records.h"

// One box entry: its text and the value choosing it gives.
struct RoomBoxEntry {
  std::string text;
  uint32_t value;
};

inline constexpr uint32_t ROOM_SLOT_TEXT_OPEN = 179;   // 180 closed, 181 computer
inline constexpr uint32_t ROOM_TRIBE_TEXT_FIRST = 146;  // 146-149 the tribes, 150 random

// The slot box: the player's name while `state` is 0 and players are
// allowed, then open, closed and computer as allowed.
std::vector<RoomBoxEntry> RoomSlotEntries(uint32_t allowed, uint32_t state, const char* playerName);
// The tribe box: each tribe allowed, and random with the free bit.
std::vector<RoomBoxEntry> RoomTribeEntries(uint32_t allowedTribes);
// The index of the entry of `value`, or -1.
int32_t RoomBoxIndexOf(const std::vector<RoomBoxEntry>& entries, uint32_t value);

// A slot box is enabled only on the host, for a slot not its own, with a
// choice to make.
bool RoomSlotBoxEnabled(size_t entries, bool host, bool ownSlot);
// A tribe box shows for a player or computer; it is enabled with the free
// bit, for the own slot or, on the host, a computer's.
bool RoomTribeBoxShown(uint32_t state);
bool RoomTribeBoxEnabled(uint32_t allowedTribes, uint32_t state, bool host, bool ownSlot);

// A group heading is shown (and a move to it taken) for each group that
// owns a slot below the count, whatever the group count says.
bool RoomGroupShown(const RoomInfo& info, uint32_t group);

// The limit on the own group-move requests: one a second, counted from the
// room's opening and from the last request sent.
class RoomSlotMoveLimit {
 public:
  void Open(uint32_t nowMs) { last_ = nowMs; }
  // True (and the time noted) when the request may go out now.
  bool Take(uint32_t nowMs);

 private:
  uint32_t last_ = 0;
};
