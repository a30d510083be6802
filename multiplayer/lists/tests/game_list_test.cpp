/*
 * Checks the packets sent to and read from the lobby server, and the list built from them, without
 * a window or a connection. Replies are built in memory by Listing and Values and handed to the
 * reader as a View; the requests go the other way, built by the code under test and taken apart
 * here. A request's values start at byte 13.
 */
#include "multiplayer/lists/game_list.h"

#include <gtest/gtest.h>

#include <cstring>

#include "multiplayer/net/lobby_packet.h"

namespace {

// Owns nothing: the string must outlive the span, which a temporary does only up to the end of its
// full expression.
std::span<const uint8_t> View(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// The two addresses are filled with 1 and 2, so that a reader taking one for the other is caught.
std::string Listing(uint32_t type, const std::string& name, int32_t index, uint32_t id, uint32_t gameType) {
  MapInfo map{};
  map.gameType = gameType;
  std::memcpy(map.head.title, "Ridge", 6);
  std::string mapBytes(sizeof map, '\0');
  std::memcpy(mapBytes.data(), &map, sizeof map);
  return LobbyPacketWriter(type)
      .Field(name, 128)
      .Bytes(std::string(16, '\1'))
      .Bytes(std::string(16, '\2'))
      .I32(index)
      .U32(id)
      .U32(0)
      .Bytes(mapBytes)
      .Finish();
}

// With no values the packet has only its header, which serves as a reply lacking its id.
std::string Values(uint32_t type, std::initializer_list<uint32_t> values) {
  LobbyPacketWriter w(type);
  for (uint32_t v : values) w.U32(v);
  return w.Finish();
}

}  // namespace

TEST(GameList, RequestsAsTheServerReadsThem) {
  // The totals are a 13-byte header and the body: 13 + 64 = 77, 13 + 32 = 45, 13 + 4 = 17.
  struct Case {
    std::string packet;
    uint32_t type, total;
  } cases[] = {
      {GameListRequestRankA("player"), 69, 77}, {GameListRequestRankB("player"), 61, 45},
      {GameListRequestCounters(), 99, 77},      {GameListRequestEntry(4), 29, 17},
      {GameListRequestEnter(0x55), 27, 17},
  };
  for (const Case& c : cases) {
    const LobbyPacketView v(View(c.packet));
    EXPECT_EQ(v.type(), c.type);
    EXPECT_EQ(v.total(), c.total) << c.type;
    EXPECT_EQ(v.kind(), kLobbyKindFramed);
    EXPECT_TRUE(LobbyVerifyChecksum(reinterpret_cast<const uint8_t*>(c.packet.data()), c.packet.size()));
  }
  EXPECT_EQ(LobbyPacketView(View(GameListRequestRankA("player"))).Field(13, 64), "player");
  EXPECT_EQ(LobbyPacketView(View(GameListRequestEntry(-1))).I32(13), -1);
  EXPECT_EQ(LobbyPacketView(View(GameListRequestEnter(0x55))).U32(13), 0x55u);
}

TEST(GameList, RepliesReadWithinTheirPackets) {
  PlayerRecord header{};
  const std::string entry = Listing(30, std::string(200, 'x'), 2, 77, 3);
  GameListReply r = GameListReplyRead(View(entry), header);
  ASSERT_EQ(r.kind, GameListReply::kListed);
  EXPECT_TRUE(r.entryReply);
  EXPECT_EQ(r.listing->name, std::string(127, 'x'));  // the field's own terminator is missing
  EXPECT_EQ(r.listing->index, 2);
  EXPECT_EQ(r.listing->entry.id, 77u);
  EXPECT_EQ(r.listing->entry.firstAddress[0], 1);
  EXPECT_EQ(r.listing->entry.secondAddress[15], 2);
  EXPECT_STREQ(r.listing->entry.map.head.title, "Ridge");

  // value counts only for kClosed, as the id, and for kNotice, as the menu text: notice 0 gives 53
  // and notice 1 gives 54.
  struct Case {
    const char* what;
    std::string packet;
    GameListReply::Kind kind;
    uint32_t value;  // id or text
  } cases[] = {
      {"opened", Listing(39, "g", 0, 1, 0), GameListReply::kListed, 0},
      {"entry cut short", entry.substr(0, entry.size() - 1), GameListReply::kIgnored, 0},
      {"closed", Values(38, {9}), GameListReply::kClosed, 9},
      {"closed without its id", Values(38, {}), GameListReply::kIgnored, 0},
      {"notice 0", Values(28, {0}), GameListReply::kNotice, 53},
      {"notice 1", Values(28, {1}), GameListReply::kNotice, 54},
      {"notice 2", Values(28, {2}), GameListReply::kIgnored, 0},
      {"a chat packet", Values(5, {}), GameListReply::kPassOn, 0},
  };
  for (const Case& c : cases) {
    // a cut packet's own total still names the whole: the reader keeps to the bytes
    const GameListReply got = GameListReplyRead(View(c.packet), header);
    EXPECT_EQ(got.kind, c.kind) << c.what;
    if (c.kind == GameListReply::kClosed) {
      EXPECT_EQ(got.id, c.value) << c.what;
    }
    if (c.kind == GameListReply::kNotice) {
      EXPECT_EQ(got.text, c.value) << c.what;
    }
  }
}

TEST(GameList, LobbyCountersGoToTheirHeaderOffsets) {
  PlayerRecord header{};
  EXPECT_EQ(GameListReplyRead(View(Values(62, {1, 2, 3})), header).kind, GameListReply::kCounters);
  EXPECT_EQ(GameListReplyRead(View(Values(70, {4, 5, 6, 7, 8})), header).kind, GameListReply::kCounters);
  // Each value is the header offset where it has to land, as the order in the packet is not that
  // of the header: the first goes to offset 64, the third to 52.
  EXPECT_EQ(GameListReplyRead(View(Values(100, {64, 68, 52, 56, 60, 84, 88, 72, 76, 80})), header).kind,
            GameListReply::kCounters);
  // Two values of ten: had they been stored, offsets 64 and 68 would fail the check at the end.
  EXPECT_EQ(GameListReplyRead(View(Values(100, {1, 2})), header).kind, GameListReply::kIgnored);
  uint8_t bytes[sizeof header];
  std::memcpy(bytes, &header, sizeof header);
  auto at = [&](size_t offset) {
    uint32_t v;
    std::memcpy(&v, bytes + offset, 4);
    return v;
  };
  const uint32_t first[] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(at(20 + 4 * i), first[i]) << 20 + 4 * i;
  for (size_t offset : {52, 56, 60, 64, 68, 72, 76, 80, 84, 88}) EXPECT_EQ(at(offset), offset);
}

TEST(GameList, FilteredGamesAreNeitherListedNorCounted) {
  GameList list;
  list.filter = 3;  // game type 2
  PlayerRecord header{};
  auto listing = [&](uint32_t id, uint32_t type) {
    return *GameListReplyRead(View(Listing(39, "g", 0, id, type)), header).listing;
  };
  EXPECT_TRUE(list.Add(listing(1, 2)));
  EXPECT_FALSE(list.Add(listing(2, 0)));
  EXPECT_EQ(list.Count(), 1u);
  // Game 2 was kept out by the filter, so its closing finds no row; game 1 gives the row it had.
  EXPECT_EQ(list.Remove(2), -1);
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Remove(1), 0);
  EXPECT_EQ(list.Count(), 0u);
  list.filter = 0;
  EXPECT_TRUE(list.Add(listing(2, 8)));
}

// For type 2 the counters 4 and 5 are refused and 4 and 6 accepted, sums of 9 and 10. Type 4
// passes with 10 in countersB13; types 0 and 8 pass as well.
TEST(GameList, RankedTypesNeedTheirCounters) {
  PlayerRecord header{};
  header.countersA[0] = 4;
  header.countersA[1] = 5;
  header.countersB13[0] = 10;
  struct Case {
    uint32_t type;
    bool allowed;
  } cases[] = {{2, false}, {4, true}, {0, true}, {8, true}};
  for (const Case& c : cases) EXPECT_EQ(GameListCountersAllow(c.type, header), c.allowed) << c.type;
  header.countersA[1] = 6;
  EXPECT_TRUE(GameListCountersAllow(2, header));
}
