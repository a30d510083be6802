/*
 * Works out what a room row's two boxes list and whether they can be used, from the slot's allowed
 * bits, its state and who is looking. The lists leave out what is not allowed, so a box index is
 * not a value: RoomBoxIndexOf turns a value into an index, and a choice reads the value back from
 * its entry.
 */
#include "multiplayer/room/room_slot_rules.h"

#include <algorithm>

#include "multiplayer/skin/menu_text_table.h"

std::vector<RoomBoxEntry> RoomSlotEntries(uint32_t allowed, uint32_t state, const char* playerName) {
  std::vector<RoomBoxEntry> entries;
  if ((allowed & ROOM_ALLOW_PLAYER) != 0 && state == ROOM_SLOT_PLAYER)
    entries.push_back({playerName ? playerName : "", ROOM_SLOT_PLAYER});
  // The order must follow both the text ids and the ROOM_SLOT_ values: i = 2 gives text 181 with
  // value ROOM_SLOT_OPEN + 2.
  const uint32_t bits[] = {ROOM_ALLOW_OPEN, ROOM_ALLOW_CLOSED, ROOM_ALLOW_COMPUTER};
  for (uint32_t i = 0; i < 3; ++i)
    if ((allowed & bits[i]) != 0) entries.push_back({MenuText(ROOM_SLOT_TEXT_OPEN + i), ROOM_SLOT_OPEN + i});
  return entries;
}

std::vector<RoomBoxEntry> RoomTribeEntries(uint32_t allowedTribes) {
  std::vector<RoomBoxEntry> entries;
  const bool free = (allowedTribes & ROOM_TRIBE_FREE) != 0;
  for (uint32_t t = 0; t < ROOM_TRIBE_RANDOM; ++t)
    if (free || (allowedTribes >> t & 1) != 0) entries.push_back({MenuText(ROOM_TRIBE_TEXT_FIRST + t), t});
  if (free) entries.push_back({MenuText(ROOM_TRIBE_TEXT_FIRST + ROOM_TRIBE_RANDOM), ROOM_TRIBE_RANDOM});
  return entries;
}

int32_t RoomBoxIndexOf(const std::vector<RoomBoxEntry>& entries, uint32_t value) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].value == value) return static_cast<int32_t>(i);
  return -1;
}

bool RoomSlotBoxEnabled(size_t entries, bool host, bool ownSlot) { return entries >= 2 && host && !ownSlot; }

bool RoomTribeBoxShown(uint32_t state) { return state == ROOM_SLOT_PLAYER || state == ROOM_SLOT_COMPUTER; }

bool RoomTribeBoxEnabled(uint32_t allowedTribes, uint32_t state, bool host, bool ownSlot) {
  if ((allowedTribes & ROOM_TRIBE_FREE) == 0) return false;
  return ownSlot || (host && state == ROOM_SLOT_COMPUTER);
}

bool RoomGroupShown(const RoomInfo& info, uint32_t group) {
  if (group >= ROOM_GROUP_COUNT) return false;
  for (uint32_t s = 0; s < std::min<uint32_t>(uint32_t{info.slotCount}, ROOM_SLOT_COUNT); ++s)
    if (info.slotGroup[s] == group) return true;
  return false;
}

bool RoomSlotMoveLimit::Take(uint32_t nowMs) {
  // Unsigned subtraction holds across the clock's wrap. Exactly 1000 ms is refused: after 5000,
  // 6000 fails and 6001 passes.
  if (nowMs - last_ <= 1000) return false;
  last_ = nowMs;
  return true;
}
