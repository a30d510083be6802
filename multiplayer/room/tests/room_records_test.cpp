// The records' sizes against the smallest message each type may arrive as,
// and the nine game types.
#include <gtest/gtest.h>

#include "game/session/room_settings.h"
#include "multiplayer/room/room_messages.h"

// The comparison is for equality, so RoomMessageMinimum has to return exactly the record's size.
// Several types share one record: 1, 8 and 43 all arrive as a RoomValueMessage.
TEST(RoomRecords, EachTypeArrivesAtLeastAsLargeAsItsBody) {
  const struct {
    uint32_t type;
    size_t size;
  } table[] = {
      {1, sizeof(RoomValueMessage)},   {8, sizeof(RoomValueMessage)},     {9, sizeof(RoomJoinRequest)},
      {10, sizeof(RoomInfo)},          {11, sizeof(RoomPairMessage)},     {12, sizeof(RoomPlayerMessage)},
      {21, sizeof(RoomMapInfoMessage)}, {22, sizeof(RoomMapChunkHead)},   {29, sizeof(RoomSettings)},
      {32, sizeof(RoomPlayerMessage)}, {34, sizeof(RoomAddressBook)},     {36, sizeof(RoomAddressMessage)},
      {37, sizeof(RoomPairMessage)},   {38, sizeof(RoomProbe)},           {40, sizeof(RoomMessageHeader)},
      {41, sizeof(RoomAvatarMessage)}, {43, sizeof(RoomValueMessage)},
  };
  for (const auto& row : table) EXPECT_EQ(RoomMessageMinimum(row.type), row.size) << "type " << row.type;
  // A type without a record gives 0. The list takes gaps between known types, such as 31 and 35,
  // and 0xFFFFFFFF, so a lookup by index must check its range first.
  for (const uint32_t none : {0u, 31u, 35u, 42u, 44u, 0xFFFFFFFFu}) EXPECT_EQ(RoomMessageMinimum(none), 0u) << none;
}

TEST(RoomRecords, GameTypesRefuseTheirModes) {
  EXPECT_EQ(RoomGameTypeOf(0).refusedModes, 0);
  // Bit n stands for mode n: 2 + 8 + 64 = 74 refuses modes 1, 3 and 6.
  EXPECT_EQ(RoomGameTypeOf(2).refusedModes, (1 << 1) | (1 << 3) | (1 << 6));
  EXPECT_FALSE(RoomGameTypeOf(2).computers);
  EXPECT_EQ(RoomGameTypeOf(2).lobbyCounters, 1);
  EXPECT_EQ(RoomGameTypeOf(4).lobbyCounters, 2);
  EXPECT_TRUE(RoomGameTypeOf(7).avatars);
  // Here 8 + 64 = 72, so unlike type 2 this one accepts mode 1.
  EXPECT_EQ(RoomGameTypeOf(8).refusedModes, (1 << 3) | (1 << 6));
  EXPECT_TRUE(RoomGameTypeOf(8).relayValue);
  EXPECT_EQ(RoomGameTypeOf(5).start, RoomStartRule::kNone);
}
