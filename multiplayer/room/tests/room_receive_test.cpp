// The DirectPlay receive path of the room.
#include <gtest/gtest.h>

#include <vector>

#include "multiplayer/room/room_messages.h"
#include "multiplayer/room/room_receive.h"
#include "w95_lib/net/net_play.h"

namespace {

// Packs the words in the machine's own byte order, four bytes each, so three words give a 12-byte
// message.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> out(words.size() * 4);
  std::memcpy(out.data(), std::data(words), out.size());
  return out;
}

TEST(RoomReceive, ChatWaitsForASeatMessagesDoNotAndTheRestIsDropped) {
  // The inbox and the seated flag outlive a single test, so both are set to a known state first.
  gRoomInbox.Clear();
  gRoomSeated = false;
  NetPlayState state;
  const auto chat = *ChatLineBuild(0xC8C800, "Ann> ", 0xC8C8C8, "hi");
  // The third word is the message's whole size in bytes: five words of four make 20.
  const auto message = Words({ROOM_KIND_MESSAGE, ROOM_MSG_TRIBE, 20, 1, 2});
  RoomReceive(&state, chat.data(), static_cast<uint32_t>(chat.size()), 7, 0);
  RoomReceive(&state, message.data(), static_cast<uint32_t>(message.size()), 7, 0);
  const auto other = Words({1, 2, 3});
  RoomReceive(&state, other.data(), static_cast<uint32_t>(other.size()), 7, 0);
  // Three bytes cannot hold even the first word, the kind, so nothing may be posted.
  RoomReceive(&state, message.data(), 3, 7, 0);
  auto posts = gRoomInbox.Drain();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].message, ROOM_POST_MESSAGE);
  EXPECT_EQ(posts[0].sender, 7u);
  EXPECT_EQ(posts[0].bytes, message);

  gRoomSeated = true;
  RoomReceive(&state, chat.data(), static_cast<uint32_t>(chat.size()), 7, 0);
  posts = gRoomInbox.Drain();
  // One post, not two: the chat line received before the seat was dropped, not kept for later.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].message, ROOM_POST_CHAT);

  // The session service's own notice that this machine became the host.
  EXPECT_EQ(state.host, 0);
  // Sender 0 is DirectPlay's system id; the notice changes the state and posts nothing.
  const auto host = Words({plat::DPSYS_HOST});
  RoomReceive(&state, host.data(), 4, 0, 0);
  EXPECT_EQ(state.host, 1);
  EXPECT_TRUE(gRoomInbox.Drain().empty());
  gRoomSeated = false;
}

}  // namespace
