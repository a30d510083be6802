/*
 * Checks the lobby's packet builders and readers against fixed layouts: a builder makes a byte
 * string, then the test reads fields at literal offsets, cuts the string short, or overwrites a
 * length or count and expects a refusal. Lobby packets start with a 13-byte header whose kind,
 * type and total are 32-bit little-endian values at 0, 4 and 8. Update packets and address
 * datagrams have no such header and get their own tests.
 */
#include "multiplayer/net/lobby_messages.h"

#include <gtest/gtest.h>

#include "multiplayer/net/lobby_update.h"

namespace {

std::span<const uint8_t> AsBytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }
uint32_t U32(const std::string& s, size_t at) { return plat::ReadLE<uint32_t>(s.data() + at); }

// Every request the game builds: its type, total, and the offsets of the
// fields the server reads.
TEST(LobbyRequests, TotalsKindsAndChecksums) {
  uint8_t map[kLobbyMapInfoBytes] = {};
  map[kLobbyMapInfoGameType] = 4;
  uint32_t tribes[8] = {1, 2, 3, 0, 1, 2, 3, 0};
  // Totals include the 13-byte header: a started game is 13 + 8 × 4 = 45 bytes.
  struct Case {
    std::string bytes;
    uint32_t type, total;
  } cases[] = {
      {LobbyBuildLogin("kim", "pass"), 1, 285},
      {LobbyBuildChangePassword("kim", "old", "newer"), 23, 413},
      {LobbyBuildCreateGame("room", "", LobbyAddressMake(0x7F000001, 6112), map), 25, 1033},
      {LobbyBuildValue(kLobbyEnteringGame, 7), 27, 17},
      {LobbyBuildValue(kLobbyGameNext, 0), 29, 17},
      {LobbyBuildCountry("Korea"), 31, 269},
      {LobbyBuildLeaveRoom("Korea"), 33, 141},
      {LobbyBuildGameStarted(tribes, 2), 40, 45},
      {LobbyBuildGameResult(0, "Korea"), 41, 145},
      {LobbyBuildValue(kLobbyVersion, 0x010203), 43, 17},
      {LobbyBuildValue(kLobbyVersionAgain, 0x010203), 45, 17},
      {LobbyBuildEmpty(kLobbyPasswordNoticeAsk), 59, 13},
      {LobbyBuildName(kLobbyCountersA, "kim"), 61, 45},
      {LobbyBuildValue(kLobbyGuildMarkAsk, 0xFFFFFFFF), 64, 17},
      {LobbyBuildAfterNotice(), 67, 29},
      {LobbyBuildId64(kLobbyCountersRank, "kim"), 69, 77},
      {LobbyBuildId64(kLobbyCountersB, ""), 99, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_EQ(c.bytes.size(), c.total);
    EXPECT_EQ(U32(c.bytes, 0), 3u);
    EXPECT_EQ(U32(c.bytes, 4), c.type);
    EXPECT_EQ(U32(c.bytes, 8), c.total);
    // Being cut as a whole packet also needs a valid checksum, so this shows that the builders
    // stamp their own.
    EXPECT_EQ(LobbyCutRequest(AsBytes(c.bytes)).status, LobbyCut::kPacket);
  }
}

TEST(LobbyRequests, FieldsAtTheirOffsetsAndZeroBehindTexts) {
  std::string login = LobbyBuildLogin("kim", "pass");
  EXPECT_EQ(login.substr(13, 4), std::string("kim\0", 4));
  EXPECT_EQ(login.substr(141, 5), std::string("pass\0", 5));
  // The name field runs from 13 to 140. Four bytes hold kim and its NUL, and the other 124 must be
  // zero rather than leftover memory.
  EXPECT_EQ(login.substr(17, 124), std::string(124, '\0'));
  EXPECT_EQ(login.substr(269, 16), std::string(16, '\0'));   // the 16-byte field
  std::string change = LobbyBuildChangePassword("kim", "old", "newer");
  EXPECT_EQ(change.substr(269, 6), std::string("newer\0", 6));
  EXPECT_EQ(change.substr(397, 16), std::string(16, '\0'));
  EXPECT_EQ(LobbyBuildAfterNotice().substr(13), std::string(16, '\0'));

  uint8_t map[kLobbyMapInfoBytes] = {};
  map[kLobbyMapInfoGameType] = 4;
  std::string game = LobbyBuildCreateGame("room", "pw", LobbyAddressMake(0x7F000001, 6112), map);
  EXPECT_EQ(plat::ReadLE<uint16_t>(game.data() + 269), 2);
  // The port is stored high byte first, unlike the header's fields: 6112 is 0x17E0, so byte 271 is
  // 0x17.
  EXPECT_EQ(static_cast<uint8_t>(game[271]), 6112 >> 8);
  EXPECT_EQ(static_cast<uint8_t>(game[273]), 127);
  EXPECT_EQ(game.substr(285, 16), std::string(16, '\0'));
  EXPECT_EQ(game[301 + kLobbyMapInfoGameType], 4);

  // Entries past the slot count of 2 are not zero here, so a builder that copied all eight would
  // show 3 at offset 21.
  uint32_t tribes[8] = {1, 2, 3, 3, 3, 3, 3, 3};
  std::string started = LobbyBuildGameStarted(tribes, 2);
  EXPECT_EQ(U32(started, 13), 1u);
  EXPECT_EQ(U32(started, 17), 2u);
  EXPECT_EQ(U32(started, 21), 0u);   // beyond the slot count
}

TEST(LobbyRecords, LoadRefusesTotalsShorterThanTheRecord) {
  std::string p = LobbyBuildValue(kLobbyUserNext, 5);
  LobbyValuePacket v;
  ASSERT_TRUE(LobbyPacketLoad(AsBytes(p), v));
  EXPECT_EQ(v.value, 5u);
  std::string shortTotal = p;
  // The record needs 17 bytes. Here the stated total is one short with all the bytes present; the
  // last check has the right total with one byte missing. Both must be refused.
  plat::WriteLE<uint32_t>(shortTotal.data() + 8, 16);
  EXPECT_FALSE(LobbyPacketLoad(AsBytes(shortTotal), v));
  EXPECT_FALSE(LobbyPacketLoad(AsBytes(p).subspan(0, 16), v));
}

TEST(LobbyReplies, TextsAreCutAndTerminated) {
  std::string notice = LobbyBuildTextReply(kLobbyNotice, std::string(3000, 'n'), kLobbyNoticeMax);
  EXPECT_EQ(notice.size(), 13u + 2048);
  EXPECT_EQ(LobbyReadText(AsBytes(notice), 13).size(), 2047u);
  std::string update = LobbyBuildFlagTextReply(kLobbyUpdateCheck, 1, "127.0.0.1");
  EXPECT_EQ(update.size(), 14u + 10);
  EXPECT_EQ(update[13], 1);
  EXPECT_EQ(LobbyReadText(AsBytes(update), 14), "127.0.0.1");
  // A text ends at the packet's total, whatever bytes follow it.
  std::string cut = update;
  // The total of 24 becomes 22, which leaves bytes 14 to 21 for the text and drops both its NUL
  // and the final 1.
  plat::WriteLE<uint32_t>(cut.data() + 8, static_cast<uint32_t>(cut.size() - 2));
  EXPECT_EQ(LobbyReadText(AsBytes(cut), 14), "127.0.0.");
}

TEST(LobbyReplies, GuildMarksWithinTheirLimits) {
  std::vector<uint32_t> stamps(200, 7);
  std::string list = LobbyBuildGuildMarkList(stamps);
  // The builder shortens 200 stamps to 150, while the reader refuses a count of 151 outright.
  EXPECT_EQ(list.size(), 17u + 4 * 150);
  auto read = LobbyReadGuildMarkList(AsBytes(list));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), 150u);
  std::string tooMany = list;
  plat::WriteLE<uint32_t>(tooMany.data() + 13, 151);
  EXPECT_FALSE(LobbyReadGuildMarkList(AsBytes(tooMany)));
  std::string pastTotal = LobbyBuildGuildMarkList(std::vector<uint32_t>(3, 1));
  plat::WriteLE<uint32_t>(pastTotal.data() + 13, 4);
  EXPECT_FALSE(LobbyReadGuildMarkList(AsBytes(pastTotal)));

  EXPECT_FALSE(LobbyBuildGuildMark(150, "BM"));
  // A mark has 21 bytes ahead of its data, so this one would make 16,385 bytes, one too many. The
  // 16,363 data bytes on the next line fill the packet exactly.
  EXPECT_FALSE(LobbyBuildGuildMark(0, std::string(kLobbyPacketMax - 20, 'x')));
  auto mark = LobbyBuildGuildMark(149, std::string(kLobbyPacketMax - 21, 'x'));
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->size(), kLobbyPacketMax);
  auto back = LobbyReadGuildMark(AsBytes(*mark));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->guild, 149);
  std::string lying = *mark;
  plat::WriteLE<uint32_t>(lying.data() + 17, kLobbyPacketMax);
  EXPECT_FALSE(LobbyReadGuildMark(AsBytes(lying)));
}

TEST(LobbyReplies, ListsStayWithinOnePacket) {
  std::vector<LobbyPersonEntry> people(1000, {"friend", 1, "lobby"});
  std::string list = LobbyBuildPeople(kLobbyFriendsReply, 1000, people);
  EXPECT_LE(list.size(), kLobbyPacketMax);
  // 1000 entries of 68 bytes cannot fit, so the list is shortened to at most 240. Reading the
  // count back from the packet ties the written count to the real size.
  EXPECT_EQ(list.size(), 17u + 68 * U32(list, 13));
  EXPECT_EQ(LobbyBuildPeople(kLobbyFriendsReply, -1, people).size(), 17u);
  std::vector<LobbyMemoEntry> memos(400, {1, "a", "2026-01-01", 0});
  std::vector<std::string> names(400, "x");
  std::string box = LobbyBuildMemoBox(memos, names, names);
  EXPECT_LE(box.size(), kLobbyPacketMax);
  // Unshortened, the three lists would take 25 + 24,000 + 12,800 + 12,800 = 49,625 bytes, so they
  // have to share one packet's limit.
  EXPECT_EQ(box.size(), 25u + 60 * U32(box, 13) + 32 * U32(box, 17) + 32 * U32(box, 21));
  std::vector<int32_t> units(6 * 1000, 1);
  EXPECT_LE(LobbyBuildCatalogue(kLobbyUnitCatalogue, 1, units, 6).size(), kLobbyPacketMax);
  std::vector<LobbySearchEntry> found(1000);
  EXPECT_LE(LobbyBuildSearchPage(found).size(), kLobbyPacketMax);
}

TEST(LobbyUpdate, PacketsAndTheirCutting) {
  EXPECT_EQ(LobbyUpdateRequest().size(), 280u);
  EXPECT_TRUE(LobbyIsUpdateRequest(AsBytes(LobbyUpdateRequest())));
  std::string chunk = LobbyUpdateChunkPacket(std::string(20000, 'd'));
  EXPECT_EQ(chunk.size(), kLobbyPacketMax);
  LobbyUpdatePacket p;
  ASSERT_EQ(LobbyCutUpdate(AsBytes(chunk), &p).status, LobbyCut::kPacket);
  EXPECT_EQ(p.data.size(), kLobbyUpdateChunkMax);
  EXPECT_EQ(LobbyCutUpdate(AsBytes(chunk).subspan(0, 100), &p).status, LobbyCut::kWait);
  std::string end = LobbyUpdateEndPacket();
  ASSERT_EQ(LobbyCutUpdate(AsBytes(end), &p).status, LobbyCut::kPacket);
  // The end packet has the same type as a chunk; the -1 in place of a byte count tells them apart.
  EXPECT_EQ(p.value, -1);

  std::string small = LobbyUpdateBeginPacket(5);
  // A total of 11 is below the 12-byte header. More bytes could not mend that, so the answer is
  // kBad and not kWait.
  plat::WriteLE<uint32_t>(small.data(), 11);
  EXPECT_EQ(LobbyCutUpdate(AsBytes(small), &p).status, LobbyCut::kBad);
  std::string lying = LobbyUpdateChunkPacket("abc");
  // The three data bytes make a total of 15; a count of 4 would need 16 and reach past the packet.
  plat::WriteLE<int32_t>(lying.data() + 8, 4);
  EXPECT_EQ(LobbyCutUpdate(AsBytes(lying), &p).status, LobbyCut::kBad);

  EXPECT_EQ(LobbyReadUpdateAck(AsBytes(LobbyUpdateAckPacket(99))), 99u);
  // A begin packet is also 12 bytes long, so its type, 1 instead of 12, is what tells it from an
  // acknowledgement.
  EXPECT_FALSE(LobbyReadUpdateAck(AsBytes(LobbyUpdateBeginPacket(99))));
}

TEST(LobbyAddress, QueriesAreExactAnswersAtLeast28Bytes) {
  std::string q = LobbyAddressDatagram(LobbyAddressMake(0x0A000001, 6113));
  ASSERT_EQ(q.size(), 28u);
  auto a = LobbyReadAddressDatagram(AsBytes(q), true);
  ASSERT_TRUE(a);
  EXPECT_EQ(LobbyAddressPort(*a), 6113);
  EXPECT_EQ(a->address[0], 10);
  std::string longer = q + "x";
  EXPECT_FALSE(LobbyReadAddressDatagram(AsBytes(longer), true));
  EXPECT_TRUE(LobbyReadAddressDatagram(AsBytes(longer), false));
  std::string wrong = q;
  // Byte 4 is the low byte of the type, so 35 becomes 36 while the length still passes: accepting
  // longer datagrams does not loosen the header check.
  wrong[4] = 36;
  EXPECT_FALSE(LobbyReadAddressDatagram(AsBytes(wrong), false));
}

}  // namespace
