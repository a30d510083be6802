// The service's frames: lengths in bounds, records read whole, the system's id refused.
#include <gtest/gtest.h>

#include "platform/netplay/wire.h"

namespace {

using namespace plat;

TEST(Wire, FramesAreTakenWholeAndOutOfBoundLengthsRefused) {
  ByteQueue stream;
  stream.Append(wire::Writer(wire::kKeepalive).Frame());
  // The body is 1 kind byte, 4 for the number and 3 of text, 8 in all, so the frame is 12 bytes
  // and the queue first gets 11 of them.
  std::vector<uint8_t> second = wire::Writer(wire::kSend).U32(7).Raw("abc", 3).Frame();
  stream.Append(second.data(), second.size() - 1);
  std::vector<uint8_t> frame;
  ASSERT_EQ(wire::TakeFrame(stream, &frame), 1);
  EXPECT_EQ(frame, std::vector<uint8_t>{wire::kKeepalive});
  EXPECT_EQ(wire::TakeFrame(stream, &frame), 0);  // one byte short
  stream.Append(&second.back(), 1);
  ASSERT_EQ(wire::TakeFrame(stream, &frame), 1);
  EXPECT_EQ(frame.size(), 8u);
  EXPECT_TRUE(stream.empty());

  // Each length is refused from its four bytes alone, before the queue's size is compared with it.
  // The last would wrap to 3 if 4 were added to it in 32 bits.
  for (uint32_t length : {0u, wire::kMaxFrame + 1, 0xFFFFFFFFu}) {
    std::vector<uint8_t> bytes(8, 0);
    std::memcpy(bytes.data(), &length, 4);
    ByteQueue bad;
    bad.Append(bytes);
    EXPECT_EQ(wire::TakeFrame(bad, &frame), -1) << length;
  }
}

TEST(Wire, RecordsReadBackAndBadOnesFailTheReader) {
  wire::PlayerInfo p{42, "name", {1, 2, 3}, 0x0100007F, 5000, {}};
  p.rejoinKey[31] = 9;
  std::vector<uint8_t> body = wire::Writer(wire::kPlayerAdded).Player(p).Datagram();
  // Datagram() still starts with the kind byte, which the record reader must not be given.
  wire::Reader r(body.data() + 1, body.size() - 1);
  wire::PlayerInfo back = r.Player();
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(back.id, 42u);
  EXPECT_EQ(back.name, "name");
  EXPECT_EQ(back.data, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(back.port, 5000);
  EXPECT_EQ(back.rejoinKey, p.rejoinKey);

  p.id = 0;  // the system's id is never a player
  body = wire::Writer(wire::kPlayerAdded).Player(p).Datagram();
  wire::Reader zero(body.data() + 1, body.size() - 1);
  zero.Player();
  EXPECT_FALSE(zero.ok());

  // A length beyond what is there, and one beyond the limit.
  std::vector<uint8_t> lying = wire::Writer(0).U32(1000).Raw("ab", 2).Datagram();
  // 1000 is within the limit of 4096, but only 2 bytes follow the length.
  wire::Reader a(lying.data() + 1, lying.size() - 1);
  a.Blob(4096);
  EXPECT_FALSE(a.ok());
  std::vector<uint8_t> huge = wire::Writer(0).Blob(std::string(300, 'x').data(), 300).Datagram();
  // All 300 bytes are there, so it is the limit of 255 alone that fails this read.
  wire::Reader b(huge.data() + 1, huge.size() - 1);
  b.Text(wire::kMaxName);
  EXPECT_FALSE(b.ok());
}

}  // namespace
