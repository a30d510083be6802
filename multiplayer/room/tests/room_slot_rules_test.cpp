/*
 * Checks the rules behind the room's slot and tribe boxes: which entries they offer, when they can
 * be used, which groups are shown and how often a slot move may be asked for. The rules are called
 * directly with plain values, so no window or network is needed.
 */
#include "multiplayer/room/room_slot_rules.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint32_t> Values(const std::vector<RoomBoxEntry>& e) {
  std::vector<uint32_t> v;
  for (const RoomBoxEntry& x : e) v.push_back(x.value);
  return v;
}

TEST(RoomSlotEntries, OfferedByTheAllowedBits) {
  // Bit n allows entry n, so 0xC (bits 2 and 3) offers 2 and 3.
  const auto closedOrComputer = RoomSlotEntries(0xC, ROOM_SLOT_COMPUTER, "Ann");
  EXPECT_EQ(Values(closedOrComputer), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(closedOrComputer[0].value, uint32_t{ROOM_SLOT_CLOSED});  // the first entry closes the slot
  EXPECT_EQ(Values(RoomSlotEntries(0xF, ROOM_SLOT_PLAYER, "Ann")), (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(RoomSlotEntries(0xF, ROOM_SLOT_PLAYER, "Ann")[0].text, "Ann");
  // Bit 0 is set here too, but the entry with the player's name appears only while a player holds
  // the slot.
  EXPECT_EQ(Values(RoomSlotEntries(0xF, ROOM_SLOT_OPEN, "Ann")), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(RoomTribeEntries, OnlyTribeTwoOrAllWithRandom) {
  EXPECT_EQ(Values(RoomTribeEntries(1u << 2)), (std::vector<uint32_t>{2}));
  // The index is the position in the list, not the value: tribe 2 is the sole entry, so it sits at
  // 0. A value not offered gives -1.
  EXPECT_EQ(RoomBoxIndexOf(RoomTribeEntries(1u << 2), 2), 0);
  EXPECT_EQ(Values(RoomTribeEntries(0x1F)), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(RoomBoxIndexOf(RoomTribeEntries(1u << 2), 4), -1);
}

TEST(RoomBoxEnabled, HostsOwnBoxNeverAndTribesByFreeBit) {
  EXPECT_FALSE(RoomSlotBoxEnabled(4, true, true));
  EXPECT_TRUE(RoomSlotBoxEnabled(2, true, false));
  EXPECT_FALSE(RoomSlotBoxEnabled(1, true, false));
  EXPECT_FALSE(RoomSlotBoxEnabled(4, false, false));
  EXPECT_FALSE(RoomTribeBoxEnabled(1u << 2, ROOM_SLOT_PLAYER, true, true));
  EXPECT_TRUE(RoomTribeBoxEnabled(0x1F, ROOM_SLOT_PLAYER, false, true));
  EXPECT_TRUE(RoomTribeBoxEnabled(0x1F, ROOM_SLOT_COMPUTER, true, false));
  EXPECT_FALSE(RoomTribeBoxEnabled(0x1F, ROOM_SLOT_PLAYER, true, false));
  EXPECT_TRUE(RoomTribeBoxShown(ROOM_SLOT_COMPUTER));
  EXPECT_FALSE(RoomTribeBoxShown(ROOM_SLOT_CLOSED));
}

TEST(RoomGroupShown, EveryGroupOwningASlotEvenPastTheCount) {
  RoomInfo r{};
  r.slotCount = 4;
  r.groupCount = 2;  // groups 1 and 2 own slots; group 0 none
  r.slotGroup[0] = r.slotGroup[1] = 1;
  r.slotGroup[2] = r.slotGroup[3] = 2;
  EXPECT_FALSE(RoomGroupShown(r, 0));
  EXPECT_TRUE(RoomGroupShown(r, 1));
  // Group 2 equals groupCount and is still shown, so a loop that stops at the count would miss it.
  EXPECT_TRUE(RoomGroupShown(r, 2));
  EXPECT_FALSE(RoomGroupShown(r, 3));
  EXPECT_FALSE(RoomGroupShown(r, 9));
}

TEST(RoomSlotMoveLimit, OneRequestASecond) {
  RoomSlotMoveLimit limit;
  limit.Open(5000);
  // Open counts as a request at 5000. Exactly 1000 later is still refused and 6001 is granted.
  // Refusals do not move the mark, or 6001 would fail after the try at 6000.
  EXPECT_FALSE(limit.Take(5900));
  EXPECT_FALSE(limit.Take(6000));
  EXPECT_TRUE(limit.Take(6001));
  EXPECT_FALSE(limit.Take(6500));
  EXPECT_TRUE(limit.Take(7002));
}

}  // namespace
