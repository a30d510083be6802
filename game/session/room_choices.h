// The room's choices as the game start and the victory check read them: a
// view over the room settings' bytes (the room fills them, peers send them).
// Values from peers are taken only within what the game knows: a start
// location index below 8, tribes 0-3, slot kinds 0, 1, 2, 3 and 20, game
// types 0-8, resource choices 0-7, speeds within the interval table.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t ROOM_SETTINGS_SIZE = 8092;

// Slot kinds of the room; the player types use the same values but never 3.
enum : uint32_t { SLOT_HUMAN = 0, SLOT_COMPUTER = 1, SLOT_OBSERVER = 2, SLOT_TEAM_MEMBER = 3, SLOT_NONE = 20 };

class RoomChoices {
 public:
  explicit RoomChoices(uint8_t* settings) : bytes_(settings) {}

  // 0 keeps the map's resources; 1-7 the amounts of the table.
  uint32_t ResourceChoice() const;
  uint32_t RevealChoice() const;
  uint32_t ScreenSizeChoice() const;
  void SetScreenSizeChoice(uint32_t choice);
  // An index into the interval table's game speeds.
  uint32_t Speed() const;
  uint32_t GameType() const;
  // The start location index of a slot, or -1 for none.
  int32_t StartLocation(int slot) const;
  uint32_t SlotKind(int slot) const;
  void SetSlotKind(int slot, uint32_t kind);
  uint32_t Tribe(int slot) const;

 private:
  uint32_t Word(size_t offset) const;
  uint8_t* bytes_;
};
