/*
 * Reads single choices out of the raw settings bytes by offset and bounds most of them at each
 * read. An out-of-range value therefore stays stored as it was and only the answer changes.
 */
#include "game/session/room_choices.h"

#include <algorithm>
#include <cstring>

namespace {

// Offsets must follow the RoomSettings layout: the eight 4-byte starts at 40 end at 72, where the
// slot kinds begin.
constexpr size_t kResources = 12, kReveal = 16, kScreenSize = 24, kSpeed = 32, kGameType = 36, kStarts = 40,
                 kSlotKinds = 72, kTribes = 80;
constexpr uint32_t kLastSpeed = 15;
constexpr uint32_t kLastGameType = 8;
constexpr uint32_t kLastResourceChoice = 7;
constexpr uint32_t kTribeCount = 4;

}  // namespace

uint32_t RoomChoices::Word(size_t offset) const {
  uint32_t v;
  // Copying the bytes avoids an unaligned or wrongly typed read.
  std::memcpy(&v, bytes_ + offset, 4);
  return v;
}

uint32_t RoomChoices::ResourceChoice() const {
  const uint32_t v = Word(kResources);
  return v <= kLastResourceChoice ? v : 0;
}
uint32_t RoomChoices::RevealChoice() const { return Word(kReveal); }
uint32_t RoomChoices::ScreenSizeChoice() const { return Word(kScreenSize); }
void RoomChoices::SetScreenSizeChoice(uint32_t choice) { std::memcpy(bytes_ + kScreenSize, &choice, 4); }
// Speed is clamped, so 20 gives 15, whereas a game type of 9 falls back to 0.
uint32_t RoomChoices::Speed() const { return std::min(Word(kSpeed), kLastSpeed); }
uint32_t RoomChoices::GameType() const {
  const uint32_t v = Word(kGameType);
  return v <= kLastGameType ? v : 0;
}
int32_t RoomChoices::StartLocation(int slot) const {
  // Slot 3 reads at 40 + 12 = 52. The comparison is unsigned, so a stored 0xFFFFFFFF also gives
  // -1.
  const uint32_t v = Word(kStarts + 4 * static_cast<size_t>(slot));
  return v < 8 ? static_cast<int32_t>(v) : -1;
}
uint32_t RoomChoices::SlotKind(int slot) const {
  const uint32_t v = bytes_[kSlotKinds + slot];
  return v <= SLOT_TEAM_MEMBER ? v : SLOT_NONE;
}
void RoomChoices::SetSlotKind(int slot, uint32_t kind) { bytes_[kSlotKinds + slot] = static_cast<uint8_t>(kind); }
uint32_t RoomChoices::Tribe(int slot) const {
  const uint32_t v = bytes_[kTribes + slot];
  return v < kTribeCount ? v : 0;
}
