// The room's choices as the game start and the victory check read them, over
// the room settings (the room fills them, peers send them). Values are taken
// only within what the game knows: a start location index below 8, tribes
// 0-3, slot kinds 0, 1, 2, 3 and 20 (others count as 20), game types 0-8
// (others as 0), resource choices 0-7 (others keep the map's), speeds within
// the interval table.
#pragma once

#include <cstdint>

#include "game/session/room_settings.h"

// Slot kinds of the room; the player types use the same values but never 3.
enum : uint32_t { SLOT_HUMAN = 0, SLOT_COMPUTER = 1, SLOT_OBSERVER = 2, SLOT_TEAM_MEMBER = 3, SLOT_NONE = 20 };

class RoomChoices {
 public:
  explicit RoomChoices(RoomSettings& settings) : s_(settings) {}

  // 0 keeps the map's resources; 1-7 the amounts of the table.
  uint32_t ResourceChoice() const { return s_.startResources <= 7 ? s_.startResources : 0; }
  uint32_t RevealChoice() const { return s_.revealSwitch; }
  // An index into the interval table's game speeds.
  uint32_t Speed() const { return s_.gameSpeed <= 15 ? s_.gameSpeed : 15; }
  uint32_t GameType() const { return s_.gameType <= 8 ? s_.gameType : 0; }
  // The start location index of a slot, or -1 for none.
  int32_t StartLocation(int slot) const {
    return s_.startPosition[slot] < 8 ? static_cast<int32_t>(s_.startPosition[slot]) : -1;
  }
  uint32_t SlotKind(int slot) const { return s_.slotKind[slot] <= SLOT_TEAM_MEMBER ? s_.slotKind[slot] : static_cast<uint32_t>(SLOT_NONE); }
  uint32_t Tribe(int slot) const { return s_.tribe[slot] < 4 ? s_.tribe[slot] : 0; }

 private:
  RoomSettings& s_;
};
