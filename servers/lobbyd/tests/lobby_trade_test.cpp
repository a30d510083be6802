// The avatar shop, barter, rankings and user search walked by scripted
// clients on each store, with what a modified client could try.
#include "servers/lobbyd/tests/lobby_hub_fixture.h"

#include "servers/lobbyd/lobby_names.h"
#include "servers/lobbyd/lobby_shop.h"

namespace {

constexpr int32_t kTradeSword = 2, kTradePotion = 4, kTradeRelic = 5;   // the relic drops at random in play

std::vector<uint32_t> PacketTypes(const std::vector<std::string>& packets) {
  std::vector<uint32_t> out;
  for (const std::string& p : packets) out.push_back(plat::ReadLE<uint32_t>(p.data()) == 0 ? 0 : LobbyTypeOf(p));
  return out;
}

std::string Offer(std::array<int32_t, 4> slots, int32_t gold) {
  LobbyBarterOfferRequest r{};
  std::memcpy(r.slots, slots.data(), sizeof r.slots);
  r.gold = gold;
  return LobbyPacketBytes(r, kLobbyBarterOffer);
}

std::vector<int32_t> OfferShown(const std::string& p) {
  std::vector<int32_t> out;
  for (int i = 0; i < 5; ++i) out.push_back(static_cast<int32_t>(LobbyWordAt(p, 13 + 4 * i)));
  return out;
}

class LobbyTradeTest : public LobbyHubTest {
 protected:
  void SetUp() override {
    LobbyHubTest::SetUp();
    if (IsSkipped()) return;
    catalogue_.itemOnSale = {0, 0, 1, 0, 1};
    catalogue_.itemPrice = {0, 0, 40, 0, 11};
    catalogue_.items.resize(6);
    catalogue_.items[kTradeSword].purpose = ITEM_WEAPON;
    catalogue_.items[kTradeRelic].flags = ITEM_RANDOM_DROP;
    config_.rankSite = "https://ranks.example/";
  }
  LobbyAvatarInfo Stored(const std::string& id) { return LobbyAvatarOf(store_->FindAccount(id)->avatar); }
  // The growth points and gold of a 94, and whether a whole record followed it.
  void ExpectCorrected(const std::vector<std::string>& got, bool refused, int32_t gold, const char* what) {
    std::vector<uint32_t> expected{kLobbyGrowthGold};
    if (refused) expected.push_back(kLobbyAvatarRecord);
    ASSERT_EQ(PacketTypes(got), expected) << what;
    EXPECT_EQ(static_cast<int32_t>(LobbyWordAt(got[0], 17)), gold) << what;
  }
};

TEST_P(LobbyTradeTest, ShopRequestsChangeTheStoredRecordOrAreCorrected) {
  Client& a = InLobby("alpha");
  ExpectCorrected(Ask(a, LobbyBuildValue(kLobbyBuyItem, kTradeSword)), false, 460, "buy");
  EXPECT_EQ(Stored("alpha").inventory[0], kTradeSword);

  auto equip = [](uint32_t row, int32_t slot, uint32_t inventorySlot) {
    LobbyEquipRequest r{};
    r.row = row;
    r.itemSlot = slot;
    r.inventorySlot = inventorySlot;
    return LobbyPacketBytes(r, kLobbyEquip);
  };
  // A sword as armour: refused, and the whole record says where the sword is.
  auto got = Ask(a, equip(0, 1, 0));
  ExpectCorrected(got, true, 460, "sword as armour");
  EXPECT_EQ(plat::LoadRecordAt<LobbyAvatarInfo>(got[1].data() + 13).inventory[0], kTradeSword);
  ExpectCorrected(Ask(a, equip(0, 0, 0)), false, 460, "sword as weapon");
  EXPECT_EQ(Stored("alpha").avatars[0].items[0], kTradeSword);

  LobbyBuyAvatarRequest buy{};
  buy.unitType = 3;
  buy.attack = 9999;   // the game's claim; the catalogue's stats count
  plat::SetFieldText(buy.name, "Rex");
  ExpectCorrected(Ask(a, LobbyPacketBytes(buy, kLobbyBuyAvatar)), false, 360, "buy avatar");
  EXPECT_EQ(Stored("alpha").avatars[1].attack, 7);
  buy.unitType = 9;
  ExpectCorrected(Ask(a, LobbyPacketBytes(buy, kLobbyBuyAvatar)), true, 360, "avatar not on offer");

  // After a game: the sword moved to a carried slot is taken, a second one made up is not.
  LobbyAvatarItemsRequest items{};
  items.items[2] = kTradeSword;
  ExpectCorrected(Ask(a, LobbyPacketBytes(items, kLobbyAvatarItems)), false, 360, "moved");
  items.items[3] = kTradeSword;
  ExpectCorrected(Ask(a, LobbyPacketBytes(items, kLobbyAvatarItems)), true, 360, "made up");
  LobbyAvatarInfo now = Stored("alpha");
  EXPECT_EQ(now.avatars[0].items[2], kTradeSword);
  EXPECT_EQ(now.avatars[0].items[3], 0);
  // An item the game drops at random, picked up: only in a started game.
  items.items[3] = kTradeRelic;
  ExpectCorrected(Ask(a, LobbyPacketBytes(items, kLobbyAvatarItems)), true, 360, "a drop in the lobby");
  uint8_t map[kLobbyMapInfoBytes] = {};
  Ask(a, LobbyBuildCreateGame("room", "", LobbyAddressMake(0x0A000005, 6200), map));
  const uint32_t tribes[8] = {};
  Ask(a, LobbyBuildGameStarted(tribes, 1));
  ExpectCorrected(Ask(a, LobbyPacketBytes(items, kLobbyAvatarItems)), false, 360, "a drop in play");
  EXPECT_EQ(Stored("alpha").avatars[0].items[3], kTradeRelic);

  // Growth points: none were given, so the claim is refused.
  LobbyGrowthRequest growth{};
  growth.experience = 1;
  growth.maxHitPoints = 50;
  growth.maxMana = 10;
  growth.attack = 7;
  growth.defence = 4;
  ExpectCorrected(Ask(a, LobbyPacketBytes(growth, kLobbyGrowthSpent)), true, 360, "no growth points");
}

TEST_P(LobbyTradeTest, BarterSwapsOnlyReadyUnchangedOffers) {
  Client& a = InLobby("alpha");
  Client& b = InLobby("bravo");
  Ask(a, LobbyBuildValue(kLobbyBuyItem, kTradeSword));   // gold 460
  Ask(b, LobbyBuildValue(kLobbyBuyItem, kTradePotion));  // gold 489
  auto codeOf = [](const std::vector<std::string>& got) {
    EXPECT_EQ(PacketTypes(got), std::vector<uint32_t>{kLobbyBarterEnded});
    return got.empty() ? -1 : static_cast<int32_t>(LobbyWordAt(got[0], 13));
  };

  EXPECT_TRUE(Ask(a, LobbyBuildName(kLobbyBarterPropose, "BRAVO")).empty());
  auto got = b.link->Take();
  ASSERT_EQ(PacketTypes(got), std::vector<uint32_t>{kLobbyBarterInvitation});
  EXPECT_EQ(LobbyPacketView(LobbyBytesOf(got[0])).Field(13, 32), "alpha");
  // Offers before the invitation is accepted go nowhere.
  EXPECT_TRUE(Ask(a, Offer({0, -1, -1, -1}, 30)).empty());
  EXPECT_TRUE(b.link->Take().empty());
  EXPECT_TRUE(Ask(b, LobbyBuildValue(kLobbyBarterAnswer, 0)).empty());

  Say(a, Offer({0, -1, -1, -1}, 30));
  got = b.link->Take();
  ASSERT_EQ(PacketTypes(got), std::vector<uint32_t>{kLobbyBarterPartnerOffer});
  EXPECT_EQ(OfferShown(got[0]), (std::vector<int32_t>{kTradeSword, -1, -1, -1, 30}));   // items, not slots
  // An offer of an empty slot is refused to both sides.
  EXPECT_EQ(codeOf(Ask(b, Offer({5, -1, -1, -1}, 0))), 4);
  got = a.link->Take();
  ASSERT_EQ(PacketTypes(got), (std::vector<uint32_t>{kLobbyBarterEnded, kLobbyBarterPartnerOffer}));
  EXPECT_EQ(LobbyWordAt(got[0], 13), 5u);
  Say(b, Offer({0, -1, -1, -1}, 0));
  a.link->Take();

  EXPECT_TRUE(Ask(a, LobbyBuildValue(kLobbyBarterReady, 1)).empty());
  EXPECT_EQ(PacketTypes(b.link->Take()), std::vector<uint32_t>{kLobbyBarterReady});
  got = Ask(b, LobbyBuildValue(kLobbyBarterReady, 1));
  ASSERT_EQ(PacketTypes(got), std::vector<uint32_t>{kLobbyBarterDone});
  EXPECT_EQ(static_cast<int32_t>(LobbyWordAt(got[0], 13)), kTradeSword);
  EXPECT_EQ(LobbyWordAt(got[0], 49), 489u + 30u);
  got = a.link->Take();
  ASSERT_EQ(PacketTypes(got), (std::vector<uint32_t>{kLobbyBarterReady, kLobbyBarterDone}));
  EXPECT_EQ(static_cast<int32_t>(LobbyWordAt(got[1], 13)), kTradePotion);
  EXPECT_EQ(Stored("alpha").inventory[0], kTradePotion);
  EXPECT_EQ(Stored("alpha").gold, 430);
  EXPECT_EQ(Stored("bravo").inventory[0], kTradeSword);

  // An offer sold off after it was made no longer holds when both are ready.
  Say(a, Offer({0, -1, -1, -1}, 0));
  b.link->Take();
  Ask(a, LobbyBuildValue(kLobbySellItem, 0));
  Say(a, LobbyBuildValue(kLobbyBarterReady, 1));
  a.link->Take();
  b.link->Take();
  got = Ask(b, LobbyBuildValue(kLobbyBarterReady, 1));
  EXPECT_EQ(codeOf(got), 5);
  got = a.link->Take();
  ASSERT_EQ(PacketTypes(got), (std::vector<uint32_t>{kLobbyBarterReady, kLobbyBarterEnded}));
  EXPECT_EQ(LobbyWordAt(got[1], 13), 4u);
  EXPECT_EQ(Stored("bravo").inventory[0], kTradeSword);

  // The end of a barter, by closing, declining and leaving.
  EXPECT_TRUE(Ask(b, LobbyBuildValue(kLobbyBarterAnswer, 2)).empty());
  EXPECT_EQ(codeOf(a.link->Take()), 2);
  EXPECT_EQ(codeOf(Ask(a, LobbyBuildName(kLobbyBarterPropose, "nobody"))), 3);
  EXPECT_EQ(codeOf(Ask(a, LobbyBuildName(kLobbyBarterPropose, "alpha"))), 3);
  Say(a, LobbyBuildName(kLobbyBarterPropose, "bravo"));
  b.link->Take();
  Say(b, LobbyBuildValue(kLobbyBarterAnswer, 1));
  EXPECT_EQ(codeOf(a.link->Take()), 1);
  Say(a, LobbyBuildName(kLobbyBarterPropose, "bravo"));
  b.link->Take();
  // Another player cannot act in a barter it is not part of.
  Client& c = InLobby("carol");
  for (const std::string& forged : {LobbyBuildValue(kLobbyBarterAnswer, 0), Offer({-1, -1, -1, -1}, 0),
                                    LobbyBuildValue(kLobbyBarterReady, 1)})
    EXPECT_TRUE(Ask(c, forged).empty());
  EXPECT_TRUE(a.link->Take().empty());
  EXPECT_TRUE(b.link->Take().empty());
  hub_->Closed(b.id);
  got = a.link->Take();
  ASSERT_EQ(PacketTypes(got), (std::vector<uint32_t>{kLobbyUserLeft, kLobbyBarterEnded}));
  EXPECT_EQ(LobbyWordAt(got[1], 13), 3u);
}

// Bait and switch: the sword is offered for the partner's gold, the partner
// is ready; then the sword is sold and a potion bought into its slot. The
// partner sees the new offer and must agree again: no swap of the potion for
// the gold on its earlier "ready".
TEST_P(LobbyTradeTest, AnOfferChangedByTheShopIsShownAgainAndNeedsBothReadyAnew) {
  Client& a = InLobby("alpha");
  Client& b = InLobby("bravo");
  Ask(a, LobbyBuildValue(kLobbyBuyItem, kTradeSword));
  Say(a, LobbyBuildName(kLobbyBarterPropose, "bravo"));
  Say(b, LobbyBuildValue(kLobbyBarterAnswer, 0));
  Say(a, Offer({0, -1, -1, -1}, 0));
  Say(b, Offer({-1, -1, -1, -1}, 100));
  Say(b, LobbyBuildValue(kLobbyBarterReady, 1));
  a.link->Take();
  b.link->Take();

  Ask(a, LobbyBuildValue(kLobbySellItem, 0));
  auto got = b.link->Take();
  ASSERT_EQ(PacketTypes(got), std::vector<uint32_t>{kLobbyBarterPartnerOffer});
  EXPECT_EQ(OfferShown(got[0]), (std::vector<int32_t>{0, -1, -1, -1, 0}));   // the slot empty
  Ask(a, LobbyBuildValue(kLobbyBuyItem, kTradePotion));
  got = b.link->Take();
  ASSERT_EQ(PacketTypes(got), std::vector<uint32_t>{kLobbyBarterPartnerOffer});
  EXPECT_EQ(OfferShown(got[0]), (std::vector<int32_t>{kTradePotion, -1, -1, -1, 0}));

  // The earlier "ready" no longer counts.
  EXPECT_TRUE(Ask(a, LobbyBuildValue(kLobbyBarterReady, 1)).empty());
  EXPECT_EQ(PacketTypes(b.link->Take()), std::vector<uint32_t>{kLobbyBarterReady});
  EXPECT_EQ(Stored("bravo").gold, 500);
  EXPECT_EQ(Stored("alpha").inventory[0], kTradePotion);
  // Agreed on what it was shown, it goes.
  got = Ask(b, LobbyBuildValue(kLobbyBarterReady, 1));
  ASSERT_EQ(PacketTypes(got), std::vector<uint32_t>{kLobbyBarterDone});
  EXPECT_EQ(Stored("bravo").inventory[0], kTradePotion);
  EXPECT_EQ(Stored("bravo").gold, 400);
}

TEST_P(LobbyTradeTest, RankingsPagesSearchAndUserSearch) {
  Client& a = InLobby("alpha");
  InLobby("bravo");
  store_->AddResult("bravo", 0);
  LobbyRankPageRequest page{};
  auto got = Ask(a, LobbyPacketBytes(page, kLobbyRankPage));
  ASSERT_EQ(PacketTypes(got), std::vector<uint32_t>{kLobbyRankPageReply});
  LobbyRankPageReply reply = plat::LoadRecordAt<LobbyRankPageReply>(got[0].data());
  EXPECT_EQ(std::string(plat::FieldText(reply.rows[0].name)), "bravo");
  EXPECT_EQ(reply.rows[0].percentage, 100);
  EXPECT_EQ(std::string(plat::FieldText(reply.rows[1].name)), "alpha");
  EXPECT_EQ(std::string(plat::FieldText(reply.rows[2].name)), "");

  got = Ask(a, LobbyBuildEmpty(kLobbyRankSite));
  EXPECT_EQ(LobbyReadText(LobbyBytesOf(got[0]), 13), "https://ranks.example/");

  LobbyRankSearchRequest search{};
  plat::SetFieldText(search.name, "ALP");
  got = Ask(a, LobbyPacketBytes(search, kLobbyRankSearch));
  ASSERT_EQ(PacketTypes(got), std::vector<uint32_t>{kLobbyRankPageReply});
  EXPECT_EQ(LobbyWordAt(got[0], 13), 0u);
  plat::SetFieldText(search.name, "%");
  EXPECT_EQ(PacketTypes(Ask(a, LobbyPacketBytes(search, kLobbyRankSearch))), std::vector<uint32_t>{0u});

  LobbyUserSearchRequest users{};
  users.birthYearFrom = 3000;   // the years may come either way round
  users.birthYearTo = -1;
  got = Ask(a, LobbyPacketBytes(users, kLobbyUserSearch));
  ASSERT_EQ(PacketTypes(got), std::vector<uint32_t>{kLobbyUserSearchReply});
  EXPECT_EQ(LobbyWordAt(got[0], 13), 2u);
  users.page = 1;
  EXPECT_EQ(LobbyWordAt(Ask(a, LobbyPacketBytes(users, kLobbyUserSearch))[0], 13), 0u);
  users.page = -1;
  EXPECT_EQ(LobbyWordAt(Ask(a, LobbyPacketBytes(users, kLobbyUserSearch))[0], 13), 0u);
}

// The guild ranking: the catalogue's guilds by their members' stored games,
// one guild a line, and its search by a guild name's beginning.
TEST_P(LobbyTradeTest, GuildRankingSumsMembersGames) {
  catalogue_.guilds.resize(4);
  catalogue_.guilds[1] = LobbyGuild{"Ash", "", LobbyPlainMark(), 1, {"alpha", "bravo"}};
  catalogue_.guilds[3] = LobbyGuild{"Birch", "", LobbyPlainMark(), 1, {"charlie"}};
  Client& a = InLobby("alpha");
  InLobby("bravo");
  InLobby("charlie");
  for (auto [id, outcome] : std::vector<std::pair<const char*, uint32_t>>{
           {"alpha", 0}, {"bravo", 1}, {"bravo", 2}, {"charlie", 0}, {"charlie", 0}})
    store_->AddResult(id, outcome);
  LobbyRankPageRequest page{};
  page.ranking = 2;
  auto got = Ask(a, LobbyPacketBytes(page, kLobbyRankPage));
  ASSERT_EQ(PacketTypes(got), std::vector<uint32_t>{kLobbyRankPageReply});
  LobbyRankPageReply reply = plat::LoadRecordAt<LobbyRankPageReply>(got[0].data());
  struct Row {
    const char* name;
    int32_t number;
    const char* text;
    int32_t percentage;
  } rows[] = {{"Birch", 2, "", 100}, {"Ash", 1, "", 33}, {"", 0, "", 0}};   // a guild's line has no guild column
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(plat::FieldText(reply.rows[i].name), rows[i].name) << i;
    EXPECT_EQ(reply.rows[i].number, rows[i].number) << i;
    EXPECT_EQ(plat::FieldText(reply.rows[i].shortText), rows[i].text) << i;
    EXPECT_EQ(reply.rows[i].percentage, rows[i].percentage) << i;
  }
  page.first = 16;
  reply = plat::LoadRecordAt<LobbyRankPageReply>(Ask(a, LobbyPacketBytes(page, kLobbyRankPage))[0].data());
  EXPECT_EQ(plat::FieldText(reply.rows[0].name), "");

  LobbyRankSearchRequest search{};
  search.ranking = 2;
  plat::SetFieldText(search.name, "as");
  EXPECT_EQ(PacketTypes(Ask(a, LobbyPacketBytes(search, kLobbyRankSearch))), std::vector<uint32_t>{kLobbyRankPageReply});
  plat::SetFieldText(search.name, "alpha");   // a member, not a guild
  EXPECT_EQ(PacketTypes(Ask(a, LobbyPacketBytes(search, kLobbyRankSearch))), std::vector<uint32_t>{0u});
}

TEST_P(LobbyTradeTest, GuildMarksMembersSiteAndMessages) {
  catalogue_.guilds.resize(3);
  catalogue_.guilds[2] = LobbyGuild{"Fen", "https://fen.example/", LobbyPlainMark(), 1234, {"alpha", "bravo"}};
  Client& fresh = Connect();
  auto got = Ask(fresh, LobbyBuildCountry("Korea"));
  ASSERT_EQ(PacketTypes(got), (std::vector<uint32_t>{kLobbyNotice, kLobbyGuildMarkList}));
  std::vector<uint32_t> stamps = *LobbyReadGuildMarkList(LobbyBytesOf(got[1]));
  ASSERT_EQ(stamps.size(), 3u);   // every guild below the count has a mark
  EXPECT_EQ(stamps[2], 1234u);
  EXPECT_EQ(stamps[0], LobbyPlainGuild().stamp);
  for (int32_t g : {0, 2}) {
    got = Ask(fresh, LobbyBuildValue(kLobbyGuildMarkAsk, static_cast<uint32_t>(g)));
    ASSERT_EQ(PacketTypes(got), std::vector<uint32_t>{kLobbyGuildMark});
    EXPECT_EQ(LobbyReadGuildMark(LobbyBytesOf(got[0]))->guild, g);
  }

  Client& a = InLobby("alpha");
  Client& b = InLobby("bravo");
  Client& c = InLobby("carol");
  got = Ask(a, LobbyBuildEmpty(kLobbyGuildMembers));
  ASSERT_EQ(PacketTypes(got), std::vector<uint32_t>{kLobbyGuildMembersReply});
  EXPECT_EQ(LobbyWordAt(got[0], 13), 2u);
  EXPECT_EQ(LobbyWordAt(got[0], 17 + 68 + 32), 1u);   // bravo is in a lobby
  EXPECT_EQ(static_cast<int32_t>(LobbyWordAt(Ask(c, LobbyBuildEmpty(kLobbyGuildMembers))[0], 13)), -1);
  EXPECT_EQ(LobbyReadText(LobbyBytesOf(Ask(a, LobbyBuildEmpty(kLobbyGuildSite))[0]), 13), "https://fen.example/");
  EXPECT_EQ(LobbyReadText(LobbyBytesOf(Ask(c, LobbyBuildEmpty(kLobbyGuildSite))[0]), 13), "");

  LobbyGroupTextPacket text{};
  plat::SetFieldText(text.text, "to the guild");
  EXPECT_TRUE(Ask(a, LobbyPacketBytes(text, kLobbyGuildMessage)).empty());
  got = b.link->Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(LobbyReadChatLine(LobbyBytesOf(got[0]))->text, "to the guild");
  EXPECT_TRUE(c.link->Take().empty());
  EXPECT_EQ(PacketTypes(Ask(c, LobbyPacketBytes(text, kLobbyGuildMessage))), std::vector<uint32_t>{0u});   // a notice line
  EXPECT_TRUE(a.link->Take().empty());

  got = Ask(c, LobbyBuildName(kLobbyProfileAsk, "BRAVO"));
  LobbyProfileReply profile = plat::LoadRecordAt<LobbyProfileReply>(got[0].data());
  EXPECT_EQ(profile.markSlot, 32);
  EXPECT_EQ(std::string(plat::FieldText(profile.markText)), "Fen");
  EXPECT_EQ(LobbyWordAt(Ask(a, LobbyBuildEmpty(kLobbyMemoBox))[0], 21), 2u);   // the guild's names
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyTradeTest, ::testing::Values("sqlite", "postgres"));

}  // namespace
