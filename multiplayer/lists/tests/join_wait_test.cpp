/*
 * Feeds JoinWait byte images of room messages and checks which ones it takes while it waits on one
 * host. The helpers stamp a record's kind, type and length and flatten it to bytes. Each table row
 * then goes to a fresh JoinWait begun with sender 5, and the closing part sends accepted messages
 * to a single one to read back what it stored.
 */
#include "multiplayer/lists/join_wait.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "multiplayer/room/room_messages.h"

namespace {

// The record comes by value, so stamping its header leaves the caller's copy alone, and the same
// result can be sent again as ROOM_MSG_TRIBE. T needs a header member and must be plain data,
// since memcpy flattens it.
template <class T>
std::vector<uint8_t> Bytes(T record, uint32_t type) {
  record.header.kind = ROOM_KIND_MESSAGE;
  record.header.type = type;
  record.header.total = sizeof(T);
  std::vector<uint8_t> out(sizeof(T));
  std::memcpy(out.data(), &record, sizeof(T));
  return out;
}

// RoomInfo carries kind, type and length as direct members, so Bytes cannot stamp it. With 4 slots
// receiver 2 is taken and receiver 4 is not, as slots count from 0.
std::vector<uint8_t> RoomInfoBytes(uint32_t slots, uint32_t receiver) {
  RoomInfo info{};
  info.messageKind = ROOM_KIND_MESSAGE;
  info.messageType = ROOM_MSG_ROOM_INFO;
  info.messageLength = sizeof info;
  info.slotCount = slots;
  info.receiverSlot = receiver;
  info.groupCount = 2;
  std::vector<uint8_t> out(sizeof info);
  std::memcpy(out.data(), &info, sizeof info);
  return out;
}

}  // namespace

TEST(JoinWait, TakesTheHostsMessagesOnlyFromTheHostAndAtTheirSizes) {
  RoomPairMessage result{};
  result.a = 0x01020003;
  result.b = 7;
  RoomPlayerMessage player{};
  player.slot = 3;
  std::memcpy(player.record.name, "guest", 6);
  RoomPlayerMessage farSlot = player;
  farSlot.slot = 8;
  RoomMapInfoMessage map{};
  std::memcpy(map.map.head.title, "Ridge", 6);

  const std::vector<uint8_t> resultBytes = Bytes(result, ROOM_MSG_JOIN_RESULT);
  const std::vector<uint8_t> mapBytes = Bytes(map, ROOM_MSG_MAP_INFO);
  std::vector<uint8_t> shortMap(mapBytes.begin(), mapBytes.end() - 1);
  struct Case {
    const char* what;
    uint32_t sender;
    std::vector<uint8_t> bytes;
    JoinWait::Taken taken;
  } cases[] = {
      {"result from the host", 5, resultBytes, JoinWait::kJoinResult},
      {"result from another", 6, resultBytes, JoinWait::kNothing},
      {"result from the system", 0, resultBytes, JoinWait::kNothing},
      {"map", 5, mapBytes, JoinWait::kMapInfo},
      {"map one byte short", 5, shortMap, JoinWait::kNothing},
      {"record", 5, Bytes(player, ROOM_MSG_SLOT_RECORD), JoinWait::kPlayer},
      {"record beyond the slots", 5, Bytes(farSlot, ROOM_MSG_SLOT_RECORD), JoinWait::kNothing},
      {"room", 5, RoomInfoBytes(4, 2), JoinWait::kRoomInfo},
      {"room with a receiver outside", 5, RoomInfoBytes(4, 4), JoinWait::kNothing},
      {"room of nine slots", 5, RoomInfoBytes(9, 0), JoinWait::kNothing},
      {"another type", 5, Bytes(result, ROOM_MSG_TRIBE), JoinWait::kNothing},
      {"a chat line", 5, {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, JoinWait::kNothing},
  };
  for (const Case& c : cases) {
    // A new JoinWait for each row keeps an earlier room message from leaving roomArrived set for
    // the next.
    JoinWait wait;
    wait.Begin(5);
    EXPECT_EQ(wait.Take(c.sender, c.bytes), c.taken) << c.what;
    EXPECT_EQ(wait.roomArrived, c.taken == JoinWait::kRoomInfo) << c.what;
  }
  JoinWait wait;
  wait.Begin(5);
  wait.Take(5, resultBytes);
  // The pair's b arrives as the result code and its a as the host's version.
  EXPECT_EQ(wait.resultCode, 7u);
  EXPECT_EQ(wait.hostVersion, 0x01020003u);
  wait.Take(5, Bytes(player, ROOM_MSG_SLOT_RECORD));
  EXPECT_STREQ(wait.players[3].name, "guest");
  wait.Take(5, mapBytes);
  EXPECT_STREQ(wait.map.head.title, "Ridge");
}
