/*
 * Drives the barter rules without a window: the tests change the shared gBarter through the Barter
 * functions and read the packets that the lobbySend hook stored in gBarterSent. Replies go the
 * other way, built as packets and handed to BarterReceive, whose result is checked together with
 * the state left behind. These globals outlive a test, so SetUp resets the item table, the avatar
 * block and the hook before BarterBegin. In an offer the type is at byte 4, the four slots are at
 * bytes 13, 17, 21 and 25, and the gold is at 29.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_game.h"
#include "online/avatars/barter_state.h"
#include "platform/records/packed.h"
#include "world/items/item_table.h"

namespace {

std::vector<std::string> gBarterSent;

std::span<const uint8_t> BarterBytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }
int32_t I32At(const std::string& p, size_t at) { return plat::ReadLE<int32_t>(p.data() + at); }

std::string ValueReply(uint32_t type, uint32_t value) {
  LobbyValuePacket p{};
  p.value = value;
  return LobbyPacketBytes(p, type);
}

class BarterStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ItemTableReset();
    gItemCount = 20;
    gMyAvatarInfo = {};
    gMyAvatarInfo.gold = 500;
    gMyAvatarInfo.inventory[0] = 3;
    gMyAvatarInfo.inventory[1] = 4;
    gMyAvatarInfo.inventory[2] = 5;
    gMyAvatarInfo.inventory[3] = 6;
    gMyAvatarInfo.inventory[4] = 7;
    gBarterSent.clear();
    gAvatarCalls = {};
    gAvatarCalls.lobbySend = [](std::string_view p) {
      gBarterSent.emplace_back(p);
      return true;
    };
    const char name[] = "PARTNER";  // a bare name, as the profile window hands it
    BarterBegin("ME", std::span<const char>(name, sizeof name));
  }
  void TearDown() override { ItemTableReset(); }
  // Selects an inventory slot and offers it with 0 gold. The refusal line is dropped, so tests
  // that need it call the Barter functions themselves.
  static void Insert(int32_t slot) {
    uint32_t line = 0;
    gBarter.inventorySlot = slot;
    BarterInsert("0", line);
  }
};

// Digits count only after leading blanks. Ten digits are read at most, so "12345678901" gives
// 1234567890, and "9999999999" is held at INT32_MAX, 2147483647.
TEST_F(BarterStateTest, GoldTexts) {
  struct Case {
    const char* text;
    int32_t gold;
  } cases[] = {{"", 0},        {"12", 12},    {"abc", 0},         {"-40", 0}, {"  7x", 7},
               {"12345678901", 1234567890}, {"9999999999", INT32_MAX}};
  for (const Case& c : cases) EXPECT_EQ(BarterReadGold(c.text), c.gold) << c.text;
}

TEST_F(BarterStateTest, OffersInsertDeleteAndTheGoldCheck) {
  // Every insert sends the whole offer; an empty or offered slot does nothing.
  for (int32_t s = 0; s < 5; ++s) Insert(s);
  EXPECT_EQ(gBarterSent.size(), 5u);  // the fifth finds no free slot but still sends
  EXPECT_EQ(std::vector<int32_t>(gBarter.own, gBarter.own + 4), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_FALSE(BarterIsOffered(4));
  Insert(2);
  Insert(8);
  EXPECT_EQ(gBarterSent.size(), 5u);
  const std::string& last = gBarterSent.back();
  // 13 bytes before the payload, four slots of 4 bytes and 4 bytes of gold make 33.
  ASSERT_EQ(last.size(), 33u);
  EXPECT_EQ(I32At(last, 4), kLobbyBarterOffer);
  // The fourth place carries inventory slot 3, not item 6 that lies in it.
  EXPECT_EQ(I32At(last, 25), 3);

  uint32_t line = 0;
  gBarter.offerSlot = 1;
  EXPECT_TRUE(BarterDelete("40", line));
  EXPECT_EQ(gBarter.own[1], -1);
  EXPECT_EQ(I32At(gBarterSent.back(), 17), -1);
  EXPECT_EQ(I32At(gBarterSent.back(), 29), 40);
  EXPECT_FALSE(BarterDelete("40", line));

  // More gold than owned: line 203, nothing sent, the last amount kept.
  EXPECT_EQ(BarterSendOffer("501"), kBarterTooMuchGold);
  EXPECT_EQ(gBarter.lastSentGold, 40);
  EXPECT_EQ(BarterSendOffer("500"), 0u);
  // Five inserts, one delete and the offer of 500: neither the second delete nor the 501 sent a
  // packet. Gold equal to the amount owned is allowed.
  EXPECT_EQ(gBarterSent.size(), 7u);
}

TEST_F(BarterStateTest, TypingSendsAtMostOneOfferATick) {
  uint32_t line = 0;
  gBarter.ready = true;
  BarterGoldEdited();  // "12"
  EXPECT_FALSE(gBarter.ready);
  BarterGoldEdited();  // "123"
  EXPECT_TRUE(BarterTick("123", line));
  EXPECT_FALSE(BarterTick("123", line));
  ASSERT_EQ(gBarterSent.size(), 1u);
  EXPECT_EQ(I32At(gBarterSent[0], 29), 123);
  BarterGoldEdited();
  // The tick sends nothing for 999 against 500 owned and reports the reason through line, so its
  // caller must look at line even when the result is false.
  EXPECT_FALSE(BarterTick("999", line));
  EXPECT_EQ(line, kBarterTooMuchGold);
}

TEST_F(BarterStateTest, RepliesFromTheLobby) {
  // The partner's offer clears readiness even after the own "ok".
  gBarter.ready = true;
  LobbyBarterOfferRequest offer{};
  // Unlike the own offer, which names inventory slots, the partner's carries item numbers.
  const int32_t slots[4] = {3, 0, -1, 200};
  std::memcpy(offer.slots, slots, sizeof slots);
  offer.gold = 77;
  const std::string partner = LobbyPacketBytes(offer, kLobbyBarterPartnerOffer);
  // One byte short of 33: the packet is dropped whole and readiness stays.
  EXPECT_EQ(BarterReceive(BarterBytes(partner.substr(0, 32))).kind, BarterReply::None);
  EXPECT_TRUE(gBarter.ready);
  EXPECT_EQ(BarterReceive(BarterBytes(partner)).kind, BarterReply::PartnerOffer);
  EXPECT_FALSE(gBarter.ready);
  EXPECT_EQ(gBarter.partnerGold, 77);
  // Partner slot 6 shows nothing (no item), slot 4 its item; the own
  // selection stays.
  gBarter.offerSlot = 2;
  // Slots 4 to 7 are the partner's four places, so 4 reads slots[0] and 7 reads slots[3].
  BarterSelectSlot(4);
  EXPECT_EQ(gBarter.shownItem, 3);
  BarterSelectSlot(7);  // item 200 is no item
  EXPECT_EQ(gBarter.shownItem, 3);
  EXPECT_EQ(gBarter.offerSlot, 2);

  EXPECT_EQ(BarterReceive(BarterBytes(ValueReply(kLobbyBarterReady, 1))).kind, BarterReply::Ready);
  EXPECT_TRUE(gBarter.ready);

  LobbyBarterDoneReply done{};
  for (int i = 0; i < 9; ++i) done.inventory[i] = 10 + i;
  done.gold = 123;
  // An own offer is made first, so that the finished barter has something to clear along with the
  // new inventory and gold.
  Insert(0);
  EXPECT_EQ(BarterReceive(BarterBytes(LobbyPacketBytes(done, kLobbyBarterDone))).kind, BarterReply::Reset);
  EXPECT_EQ(gMyAvatarInfo.inventory[8], 18);
  EXPECT_EQ(gMyAvatarInfo.gold, 123);
  EXPECT_FALSE(BarterIsOffered(0));
  EXPECT_EQ(gBarter.shownItem, -1);

  struct End {
    uint32_t code;
    BarterReply::Kind kind;
    uint32_t line;
    std::string name;
  } ends[] = {{1, BarterReply::Ended, 205, ""},   {2, BarterReply::Ended, 206, ""},
              {3, BarterReply::Ended, 207, ""},   {4, BarterReply::Notice, 208, "ME"},
              {5, BarterReply::Notice, 208, "PARTNER"}, {9, BarterReply::Ignored, 0, ""}};
  for (const End& e : ends) {
    const BarterReply r = BarterReceive(BarterBytes(ValueReply(kLobbyBarterEnded, e.code)));
    EXPECT_EQ(r.kind, e.kind) << e.code;
    EXPECT_EQ(r.line, e.line) << e.code;
    EXPECT_EQ(r.name, e.name) << e.code;
  }
  EXPECT_EQ(BarterReceive(BarterBytes(ValueReply(kLobbyBarterEnded, 1).substr(0, 16))).kind, BarterReply::None);
  EXPECT_EQ(BarterReceive(BarterBytes(ValueReply(kLobbyMemoText, 1))).kind, BarterReply::None);
}

TEST_F(BarterStateTest, CloseAndReadyRequests) {
  BarterSendReady();
  BarterSendClose();
  ASSERT_EQ(gBarterSent.size(), 2u);
  EXPECT_EQ(I32At(gBarterSent[0], 4), kLobbyBarterReady);
  EXPECT_EQ(I32At(gBarterSent[0], 13), 1);
  EXPECT_EQ(I32At(gBarterSent[1], 4), kLobbyBarterAnswer);
  EXPECT_EQ(I32At(gBarterSent[1], 13), 2);
  EXPECT_EQ(gBarterSent[1].size(), 17u);
}

}  // namespace
