/*
 * Pins down how lobby packets are checksummed, cut from a stream and turned into chat, using
 * hand-made headers so that bad values can be put in on purpose. LobbyCutReceived handles what the
 * game receives, framed packets and bare chat lines; LobbyCutRequest handles what it sends and
 * also demands a fitting kind and a right checksum. Both answer with a whole packet, a wait for
 * more bytes or a refusal.
 */
#include "multiplayer/net/lobby_packet.h"

#include <gtest/gtest.h>

#include <vector>

#include "multiplayer/net/lobby_chat.h"
#include "multiplayer/net/lobby_records.h"

namespace {

std::span<const uint8_t> Span(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Byte 12, the checksum, is left zero. That is already right for a packet with no body; one with a
// body must be stamped before LobbyCutRequest will take it.
std::string Header(uint32_t kind, uint32_t type, uint32_t total) {
  std::string out(13, '\0');
  plat::WriteLE(out.data(), kind);
  plat::WriteLE(out.data() + 4, type);
  plat::WriteLE(out.data() + 8, total);
  return out;
}

TEST(LobbyChecksum, HeaderOnlyIsZeroAndByteTwelveTakesNoPart) {
  std::string p = Header(3, 16, 13);
  p[12] = '\x7f';
  EXPECT_EQ(LobbyChecksum(Span(p).data(), 13), 0);
  std::string q = Header(3, 18, 17) + std::string("\x01\x02\x03\x04", 4);
  uint8_t before = LobbyChecksum(Span(q).data(), q.size());
  q[12] = '\x55';
  EXPECT_EQ(LobbyChecksum(Span(q).data(), q.size()), before);
}

TEST(LobbyChecksum, WeightsArePinned) {
  // Body bytes weigh 1, 3, 5, 7 in turn; the sum is cut to its low byte.
  std::string p = Header(3, 0, 13 + 6) + std::string("\x01\x01\x01\x01\x02\x80", 6);
  // The weights start over at the fifth body byte. The sum is 16 + 2 + 384 = 402, and its low byte
  // is 402 - 256 = 146.
  EXPECT_EQ(LobbyChecksum(Span(p).data(), p.size()), static_cast<uint8_t>(1 + 3 + 5 + 7 + 2 * 1 + 0x80 * 3));
  LobbyPutChecksum(reinterpret_cast<uint8_t*>(p.data()), p.size());
  EXPECT_TRUE(LobbyVerifyChecksum(Span(p).data(), p.size()));
  // Byte 18 weighs 3, so changing 0x80 to 0x81 moves the checksum from 146 to 149 and the stored
  // byte no longer matches.
  p[18] ^= 1;
  EXPECT_FALSE(LobbyVerifyChecksum(Span(p).data(), p.size()));
}

TEST(LobbyCutReceived, FramedAndChatLinesAsTheGameTakesThem) {
  std::string framed = Header(3, 2, 17) + std::string(4, '\0');
  EXPECT_EQ(LobbyCutReceived(Span(framed).subspan(0, 12)).status, LobbyCut::kWait);
  EXPECT_EQ(LobbyCutReceived(Span(framed).subspan(0, 16)).status, LobbyCut::kWait);
  LobbyCut c = LobbyCutReceived(Span(framed));
  EXPECT_EQ(c.status, LobbyCut::kPacket);
  EXPECT_EQ(c.size, 17u);

  // A chat line of an empty name and text is 12 bytes: it waits for more.
  std::string empty(12, '\0');
  EXPECT_EQ(LobbyCutReceived(Span(empty)).status, LobbyCut::kWait);
  // Once the next line's bytes are there too, the empty line is cut at its own 12 bytes.
  std::string twoLines = empty + LobbyBuildChatLine({{1, 2, 3}, "ab", {4, 5, 6}, "hello"});
  c = LobbyCutReceived(Span(twoLines));
  EXPECT_EQ(c.status, LobbyCut::kPacket);
  EXPECT_EQ(c.size, 12u);

  // 0 and 12 are below the 13-byte header and 16,385 is above the packet limit. Only 21 bytes are
  // present, yet the last is refused at once, since waiting could not help.
  for (uint32_t bad : {0u, 12u, 16385u}) {
    std::string h = Header(3, 2, bad) + std::string(8, '\0');
    EXPECT_EQ(LobbyCutReceived(Span(h)).status, LobbyCut::kBad) << bad;
  }
}

TEST(LobbyCutRequest, RefusesWhatNoGameSends) {
  struct Case {
    uint32_t kind, type, total;
    bool fixChecksum;
    LobbyCut::Status want;
  } cases[] = {
      {3, 18, 17, true, LobbyCut::kPacket},
      {0, 42, 17, true, LobbyCut::kPacket},
      {0, 18, 17, true, LobbyCut::kBad},      // kind 0 only for chat
      {1, 18, 17, true, LobbyCut::kBad},
      {3, 18, 12, true, LobbyCut::kBad},
      {3, 18, 16385, true, LobbyCut::kBad},
      {3, 18, 17, false, LobbyCut::kBad},     // checksum wrong
      {3, 18, 30, true, LobbyCut::kWait},     // not all there yet
  };
  for (const Case& k : cases) {
    std::string p = Header(k.kind, k.type, k.total) + std::string("\x09\x08\x07\x06", 4);
    if (k.fixChecksum) LobbyPutChecksum(reinterpret_cast<uint8_t*>(p.data()), p.size());
    else p[12] = static_cast<char>(LobbyChecksum(Span(p).data(), p.size()) + 1);
    EXPECT_EQ(LobbyCutRequest(Span(p)).status, k.want) << k.kind << " " << k.type << " " << k.total;
  }
  // The request's total, not the bytes waiting, ends it: a header alone does not
  // wait for more.
  std::string header = Header(3, 16, 13);
  std::string two = header + header;
  EXPECT_EQ(LobbyCutRequest(Span(two)).size, 13u);
}

TEST(LobbyChat, RequestRelaysAsLineNineBytesShorter) {
  LobbyChatParts chat{{0, 200, 200}, "kim> ", {200, 200, 200}, "hello"};
  std::string req = LobbyBuildChatRequest(chat);
  ASSERT_EQ(req.size(), 21u + 6 + 6);
  EXPECT_EQ(plat::ReadLE<uint32_t>(req.data()), 0u);
  EXPECT_EQ(plat::ReadLE<uint32_t>(req.data() + 4), 42u);
  EXPECT_EQ(static_cast<uint8_t>(req[16]), 6);   // n, the NUL counted
  EXPECT_EQ(LobbyCutRequest(Span(req)).status, LobbyCut::kPacket);
  std::string line = LobbyBuildChatLine(chat);
  // A request has 13 bytes ahead of the chat parts and a line has 4, hence the difference of 9:
  // here 33 bytes against 24.
  EXPECT_EQ(line.size(), req.size() - 9);
  EXPECT_EQ(line.substr(4), req.substr(13));
  auto back = LobbyReadChatRequest(Span(req));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "kim> ");
  EXPECT_EQ(back->text, "hello");

  // Empty parts still carry their NUL: the line is never below 13 bytes.
  EXPECT_EQ(LobbyBuildChatLine({}).size(), 14u);
  // Over-long texts are cut to fit a length byte; the line stays within 522.
  std::string big(600, 'x');
  // Each text keeps 255 bytes with its NUL, so the line is 4 + 2 × (3 + 1 + 255) = 522 bytes.
  EXPECT_EQ(LobbyBuildChatLine({{}, big, {}, big}).size(), kLobbyChatLineMax);
}

TEST(LobbyChat, LengthsPastTheTotalAreRefused) {
  std::string req = LobbyBuildChatRequest({{}, "a> ", {}, "hi"});
  std::string cut = req;
  cut[16] = 100;   // n past the packet
  // Stamped again so that a stale checksum cannot be the reason for the refusal. A name of 100
  // bytes from offset 17 would end at 117, past the 28-byte total.
  LobbyPutChecksum(reinterpret_cast<uint8_t*>(cut.data()), cut.size());
  EXPECT_FALSE(LobbyReadChatRequest(Span(cut)));
  std::string line = LobbyBuildChatLine({{}, "a", {}, "b"});
  EXPECT_FALSE(LobbyReadChatLine(Span(line).subspan(0, line.size() - 1)));
}

}  // namespace
