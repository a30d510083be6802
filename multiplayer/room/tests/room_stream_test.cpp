// The TCP connection's bytes cut as they arrive in pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multiplayer/room/room_messages.h"
#include "multiplayer/room/room_stream.h"

namespace {

// The third word is the total size. The copy is limited to `total`, so a size below 12 does not
// write past the vector.
std::vector<uint8_t> Message(uint32_t type, uint32_t total) {
  std::vector<uint8_t> m(total, 0);
  const uint32_t words[] = {ROOM_KIND_MESSAGE, type, total};
  std::memcpy(m.data(), words, std::min<size_t>(sizeof words, total));
  return m;
}

// Feeds `bytes` in pieces of `piece`, cutting after each; the kinds and sizes
// cut, and whether the connection had to close.
std::string CutAll(const std::vector<uint8_t>& bytes, size_t piece) {
  std::vector<uint8_t> buffer;
  std::string out;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    buffer.insert(buffer.end(), bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + piece));
    // One piece may complete several messages, so cutting goes on until the rest is too short.
    for (;;) {
      const RoomStreamCut c = RoomStreamNext(buffer);
      if (c.status == RoomStreamCut::kWait) break;
      if (c.status == RoomStreamCut::kClose) return out + "close";
      out += (c.status == RoomStreamCut::kChat ? "chat" : "msg") + std::to_string(c.size) + " ";
      // Drops just what was cut; the bytes behind it begin the next message.
      buffer.erase(buffer.begin(), buffer.begin() + c.size);
    }
  }
  return out;
}

TEST(RoomStream, PiecesAreCutIntoWholeLinesAndMessagesInOrder) {
  const auto chat = *ChatLineBuild(0xC8C800, "Ann> ", 0xC8C8C8, "hi");
  std::vector<uint8_t> two = chat;
  two.insert(two.end(), chat.begin(), chat.end());
  const auto m = Message(ROOM_MSG_PLAYER, 430);
  two.insert(two.end(), m.begin(), m.end());
  // The text must be the same however the bytes are split. A chat line takes 14 bytes besides its
  // texts: 14 + 5 + 2 = 21.
  for (const size_t piece : {size_t{1}, size_t{7}, size_t{13}, two.size()})
    EXPECT_EQ(CutAll(two, piece), "chat21 chat21 msg430 ") << "pieces of " << piece;

  // One and a half messages give one; the rest waits.
  std::vector<uint8_t> half = m;
  half.insert(half.end(), m.begin(), m.begin() + 200);
  EXPECT_EQ(CutAll(half, half.size()), "msg430 ");
}

TEST(RoomStream, BytesNoPeerSendsCloseTheConnection) {
  const auto chat = *ChatLineBuild(0, "a", 0, "b");
  for (const auto& [what, bytes] : std::vector<std::pair<const char*, std::vector<uint8_t>>>{
           {"another kind", {1, 0, 0, 0, 0, 0, 0, 0}},
           {"a total below the header", {2, 0, 0, 0, 1, 0, 0, 0, 11, 0, 0, 0}},
           {"a total beyond the buffer", Message(22, ROOM_STREAM_BUFFER + 1)},
       }) {
    // A good line comes first, so each case also shows that what arrived before the bad bytes is
    // still cut: 14 + 1 + 1 = 16.
    std::vector<uint8_t> after = chat;
    after.insert(after.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(CutAll(after, after.size()), "chat16 close") << what;
  }
  // A total that fills the buffer exactly is accepted; one byte more closes the connection above.
  EXPECT_EQ(RoomStreamNext(Message(22, ROOM_STREAM_BUFFER)).status, RoomStreamCut::kMessage);
}

}  // namespace
