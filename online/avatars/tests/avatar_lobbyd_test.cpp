// The avatar and barter windows against lobbyd in the test's own process on
// the loopback, over the game's lobby connection: the shop's buy, sell,
// equip and unequip agree with what lobbyd stores (its 94 replies), a
// refused sale is put right by the whole record (89), and a barter between
// the window and a second user speaking the protocol swaps items and gold on
// both sides; lobbyd's end under either window opens the Connect window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "multiplayer/lists/tests/list_window_fixture.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/notice_popup.h"
#include "multiplayer/windows/lobby_link.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_catalogue.h"
#include "online/avatars/avatar_game.h"
#include "online/avatars/avatar_shop.h"
#include "online/avatars/avatar_window.h"
#include "online/avatars/barter_state.h"
#include "online/avatars/barter_window.h"
#include "platform/net/winsock.h"
#include "platform/records/packed.h"
#include "servers/lobbyd/tests/lobby_client_reads.h"
#include "servers/lobbyd/tests/lobbyd_on_loopback.h"
#include "world/items/item_table.h"
#include "world/types/unit_types.h"

namespace {

using namespace plat;

constexpr uint32_t kLinkMessage = kListLobbyMessage;
constexpr int32_t kSword = 3, kMail = 4, kRaider = 7;
constexpr int32_t kSwordPrice = 99, kMailPrice = 40, kRaiderPrice = 500, kStartingGold = 400;

// What lobbyd offers: the login's unit type 3, a dearer one, a weapon and
// an armour that any avatar may use.
LobbyCatalogue ShopCatalogue() {
  LobbyCatalogue c = LobbyTestCatalogue();
  c.units.push_back({kRaider, kRaiderPrice, 120, 0, 9, 2});
  c.startingGold = kStartingGold;
  c.itemOnSale = {0, 0, 0, 1, 1};
  c.itemPrice = {0, 0, 0, kSwordPrice, kMailPrice};
  c.items.resize(5);
  std::strcpy(c.items[kSword].name, "Sword");
  c.items[kSword].purpose = ITEM_WEAPON;
  std::strcpy(c.items[kMail].name, "Mail");
  c.items[kMail].purpose = ITEM_ARMOUR;
  return c;
}

// The main window's part of the lobby connection: each whole packet goes to
// the window that hears the lobby (before one does, the login's part: the
// record is kept), and the types that came are counted. No window here opens
// a modal loop for a reply, so a packet is handed on once before it is taken
// off the connection.
HWND gHearing = 0;
std::vector<uint32_t> gArrived;
bool gLinkConnected = false;

LRESULT LinkProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m != kLinkMessage) return DefWindowProc(h, m, w, l);
  switch (WSAGETSELECTEVENT(l)) {
    case FD_CONNECT: gLinkConnected = true; return 0;
    case FD_CLOSE:
      if (gHearing != 0) SendMessage(gHearing, kListLobbyMessage, w, l);
      return 0;
    case FD_READ: break;
    default: return 0;
  }
  if (!LobbyLinkReceive()) return 0;
  LobbyCut cut;
  while (LobbyLinkIsOpen() && (cut = LobbyCutReceived(LobbyLinkPeek())).status == LobbyCut::kPacket) {
    const std::span<const uint8_t> packet = LobbyLinkPeek().first(cut.size);
    // Chat lines (first word 0) count as type 0.
    gArrived.push_back(ReadLE<uint32_t>(packet.data()) != 0 ? ReadLE<uint32_t>(packet.data() + 4) : 0);
    if (gHearing == 0) AvatarShopReceive(packet);
    else SendMessage(gHearing, kListLobbyMessage, w, MAKELPARAM(FD_READ, 0));
    if (LobbyLinkIsOpen()) LobbyLinkConsume(cut.size);
  }
  return 0;
}

size_t Arrived(uint32_t type) {
  size_t n = 0;
  for (uint32_t t : gArrived) n += t == type;
  return n;
}

class AvatarLobbydTest : public listtest::ListWindowTest {
 protected:
  void SetUp() override {
    ListWindowTest::SetUp();
    std::string error;
    ASSERT_TRUE(lobbyd_.Start(&error)) << error;
    const LobbyCatalogue c = ShopCatalogue();
    ItemTableReset();
    gItemCount = static_cast<int32_t>(c.items.size());
    for (size_t i = 0; i < c.items.size(); ++i) gItemTable[i] = c.items[i];
    for (int32_t type : {3, kRaider}) {
      gUnitTypes[type].version = 100;
      std::strcpy(gUnitTypes[type].name, type == 3 ? "Fighter" : "Raider");
    }
    gMyAvatarInfo = {};
    gAvatarShop = {};
    gAvatarCatalogue.Reset();
    BarterReset();
    gAvatarCalls = {};
    gAvatarCalls.lobbySend = LobbyLinkSend;
    gAvatarCalls.lobbyConnected = [] { return gLobbyConnection.connected; };
    static HWND lobby;
    lobby = main;
    gGameListCalls.lobbyWindow = [] { return lobby; };
    gGameListCalls.setLobbyTarget = [](HWND w) { gHearing = w; };
    gHearing = 0;
    gArrived.clear();
    gLinkConnected = false;
    ASSERT_TRUE(Register("LobbyLink", LinkProc));
    link_ = Popup("LobbyLink", 0, 0, 1, 1);
    uint8_t started = 0;
    ASSERT_TRUE(gLobbyConnection.Connect(link_, kLinkMessage, "127.0.0.1", lobbyd_.LobbyPort(), &started));
    ASSERT_TRUE(PumpUntil([] { return gLinkConnected; }));
    // The login's requests carry their checksums already: sent as they are.
    const std::string login = LobbyLoginStream("alpha");
    ASSERT_TRUE(gLobbyConnection.TcpSocket::Send(login.data(), static_cast<int32_t>(login.size())));
    ASSERT_TRUE(PumpUntil([] { return Arrived(kLobbyAccountResult) == 1; }));
    gLobbyConnection.connected = true;
    ASSERT_EQ(gMyAvatarInfo.avatars[0].unitType, 3);
    ASSERT_EQ(gMyAvatarInfo.gold, kStartingGold);
  }
  void TearDown() override {
    for (HWND w : {AvatarWindow(), BarterWindow(), gNoticePopup.window})
      if (w != 0 && IsWindow(w)) DestroyWindow(w);
    gHearing = 0;
    LobbyLinkClose();
    lobbyd_.Stop();
    gAvatarCalls = {};
    ItemTableReset();
    UnitTypesReset();
    ListWindowTest::TearDown();
  }

  // Runs `act` and pumps until lobbyd's answer of `type` has come.
  void Answered(uint32_t type, const std::function<void()>& act) {
    const size_t before = Arrived(type);
    act();
    ASSERT_TRUE(PumpUntil([&] { return Arrived(type) > before; })) << "reply " << type;
  }
  std::string Text(HWND w, int id) { return GetWindowText(GetDlgItem(w, id)); }
  // A second user, logged in and in the lobby, with its login replies read.
  testsupport::Socket User(const std::string& id) {
    auto s = testsupport::ConnectLoopback(lobbyd_.LobbyPort());
    EXPECT_TRUE(s);
    s->SendAll(LobbyLoginStream(id));
    EXPECT_TRUE(LobbyReadUntil(*s, kLobbyAccountResult));
    return std::move(*s);
  }
  // The user's next reply of `type`, loaded as `T`.
  template <typename T>
  static std::optional<T> Read(testsupport::Socket& s, uint32_t type) {
    std::optional<std::string> p = LobbyReadUntil(s, type);
    if (!p || p->size() < sizeof(T)) return std::nullopt;
    return LoadRecordAt<T>(reinterpret_cast<const uint8_t*>(p->data()));
  }

  LobbydOnLoopback lobbyd_{ShopCatalogue()};
  HWND link_ = 0;
};

TEST_F(AvatarLobbydTest, ShopBuysSellsEquipsAndLobbydAgrees) {
  ASSERT_TRUE(AvatarWindowCreate(main, 0));
  const HWND w = AvatarWindow();
  ASSERT_TRUE(PumpUntil([] { return Arrived(kLobbyUnitCatalogue) == 1 && Arrived(kLobbyItemCatalogue) == 1; }));
  EXPECT_EQ(SendMessage(GetDlgItem(w, kAvatarList), LB_GETCOUNT, 0, 0), 2);

  // An avatar without a name: line 201, nothing asked of lobbyd.
  SendMessage(GetDlgItem(w, kAvatarList), LB_SETCURSEL, 1, 0);
  Command(w, kAvatarBuy);
  EXPECT_EQ(std::string(gNoticePopup.text), MenuText(kShopNoName));

  // A sword on the weapons tab: 94 agrees with the gold the window shows.
  Command(w, kAvatarTabFirst + 1);
  SendMessage(GetDlgItem(w, kAvatarList), LB_SETCURSEL, 0, 0);
  Answered(kLobbyGrowthGold, [&] { Command(w, kAvatarBuy); });
  EXPECT_EQ(gMyAvatarInfo.inventory[0], kSword);
  EXPECT_EQ(Text(w, kAvatarGold), std::to_string(kStartingGold - kSwordPrice));

  // Equipped on the first avatar, then back into the inventory.
  Command(w, kAvatarRowFirst + 0);
  Command(w, kAvatarInventoryFirst + 0);
  Answered(kLobbyGrowthGold, [&] { Command(w, kAvatarEquip); });
  EXPECT_EQ(gMyAvatarInfo.avatars[0].items[0], kSword);
  EXPECT_EQ(gMyAvatarInfo.inventory[0], 0);
  Command(w, kAvatarItemSlotFirst + 0);
  Answered(kLobbyGrowthGold, [&] { Command(w, kAvatarUnequip); });
  EXPECT_EQ(gMyAvatarInfo.avatars[0].items[0], 0);
  EXPECT_EQ(gMyAvatarInfo.inventory[0], kSword);

  // Sold for 70 per cent of its price, rounded down.
  Command(w, kAvatarInventoryFirst + 0);
  Answered(kLobbyGrowthGold, [&] { Command(w, kAvatarSell); });
  const int32_t gold = kStartingGold - kSwordPrice + kSwordPrice * 70 / 100;
  EXPECT_EQ(Text(w, kAvatarGold), std::to_string(gold));
  EXPECT_EQ(Arrived(kLobbyAvatarRecord), 1u) << "no refusal so far";

  // A sale of an item lobbyd does not know of is refused: its 89 puts the
  // window's record right again, and a popup says so.
  gMyAvatarInfo.inventory[4] = kMail;
  Command(w, kAvatarInventoryFirst + 4);
  Answered(kLobbyAvatarRecord, [&] { Command(w, kAvatarSell); });
  EXPECT_EQ(gMyAvatarInfo.inventory[4], 0);
  EXPECT_EQ(gMyAvatarInfo.gold, gold);
  EXPECT_EQ(Text(w, kAvatarGold), std::to_string(gold));
  EXPECT_EQ(std::string(gNoticePopup.text), MenuText(kShopRefused)) << "the player is told it was undone";

  // Too little gold for the dearer avatar: line 197, the name emptied.
  Command(w, kAvatarTabFirst + 0);
  SendMessage(GetDlgItem(w, kAvatarList), LB_SETCURSEL, 1, 0);
  SetWindowText(GetDlgItem(w, kAvatarNewName), "Rex");
  const size_t asked = gArrived.size();
  Command(w, kAvatarBuy);
  EXPECT_EQ(std::string(gNoticePopup.text), MenuText(kShopNoGold));
  EXPECT_EQ(Text(w, kAvatarNewName), "");
  PumpFor(20);
  EXPECT_EQ(gArrived.size(), asked);
}

TEST_F(AvatarLobbydTest, TwoClientsOfferGetReadyAndSwap) {
  testsupport::Socket bravo = User("bravo");
  // Each side buys what it will give: the window's player a sword (kept in
  // the record as the shop does), bravo mail.
  Answered(kLobbyGrowthGold, [] { ASSERT_TRUE(LobbyLinkSend(LobbyBuildValue(kLobbyBuyItem, kSword))); });
  gMyAvatarInfo.inventory[0] = kSword;
  gMyAvatarInfo.gold -= kSwordPrice;
  ASSERT_TRUE(bravo.SendAll(LobbyBuildValue(kLobbyBuyItem, kMail)));
  ASSERT_TRUE(Read<LobbyGrowthGoldReply>(bravo, kLobbyGrowthGold));

  // bravo proposes; the lobby's part accepts and opens the window.
  Answered(kLobbyBarterInvitation, [&] { ASSERT_TRUE(bravo.SendAll(LobbyBuildName(kLobbyBarterPropose, "alpha"))); });
  ASSERT_TRUE(LobbyLinkSend(LobbyBuildValue(kLobbyBarterAnswer, 0)));
  char partner[64] = "bravo";
  ASSERT_TRUE(BarterWindowCreate(main, 0, "alpha", std::span<const char>(partner, sizeof partner)));
  const HWND w = BarterWindow();

  // The sword offered: bravo sees the item itself.
  Command(w, kBarterInventoryFirst + 0);
  Command(w, kBarterInsert);
  auto seen = Read<LobbyBarterOfferRequest>(bravo, kLobbyBarterPartnerOffer);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->slots[0], kSword);
  EXPECT_EQ(seen->gold, 0);

  // bravo offers its mail and 25 gold; the window shows both.
  LobbyBarterOfferRequest offer{};
  offer.slots[0] = 0;
  offer.slots[1] = offer.slots[2] = offer.slots[3] = -1;
  offer.gold = 25;
  Answered(kLobbyBarterPartnerOffer, [&] { ASSERT_TRUE(bravo.SendAll(LobbyPacketBytes(offer, kLobbyBarterOffer))); });
  EXPECT_EQ(gBarter.partner[0], kMail);
  EXPECT_EQ(Text(w, kBarterPartnerGold), "25");

  // bravo's readiness shows, and a changed offer takes it back.
  Answered(kLobbyBarterReady, [&] { ASSERT_TRUE(bravo.SendAll(LobbyBuildValue(kLobbyBarterReady, 1))); });
  EXPECT_TRUE(gBarter.ready);
  offer.gold = 30;
  Answered(kLobbyBarterPartnerOffer, [&] { ASSERT_TRUE(bravo.SendAll(LobbyPacketBytes(offer, kLobbyBarterOffer))); });
  EXPECT_FALSE(gBarter.ready);
  EXPECT_EQ(Text(w, kBarterPartnerGold), "30");

  // Both ready: lobbyd swaps and tells both sides.
  Command(w, kBarterOk);
  auto ready = Read<LobbyValuePacket>(bravo, kLobbyBarterReady);
  ASSERT_TRUE(ready);
  EXPECT_EQ(ready->value, 1u);
  Answered(kLobbyBarterDone, [&] { ASSERT_TRUE(bravo.SendAll(LobbyBuildValue(kLobbyBarterReady, 1))); });
  EXPECT_EQ(gMyAvatarInfo.inventory[0], kMail);
  EXPECT_EQ(gMyAvatarInfo.gold, kStartingGold - kSwordPrice + 30);
  EXPECT_EQ(Text(w, kBarterOwnGold), std::to_string(kStartingGold - kSwordPrice + 30));
  auto done = Read<LobbyBarterDoneReply>(bravo, kLobbyBarterDone);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->inventory[0], kSword);
  EXPECT_EQ(done->gold, kStartingGold - kMailPrice - 30);
  // The sword shown before the swap is gone: its panel shows nothing.
  const HWND panel = GetDlgItem(w, kBarterItemPanel);
  UpdateWindow(panel);
  PumpWaiting();
  const std::vector<uint16_t> shown = Capture(panel);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(std::count(shown.begin(), shown.end(), shown[0]), static_cast<ptrdiff_t>(shown.size()));

  // bravo leaves (107 with 2): the window shows line 206 and closes.
  Answered(kLobbyBarterEnded, [&] { ASSERT_TRUE(bravo.SendAll(LobbyBuildValue(kLobbyBarterAnswer, 2))); });
  EXPECT_EQ(std::string(gNoticePopup.text), MenuText(kBarterNoticeFirst + 1));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(gHearing, main);
}

// lobbyd ends under either window: the box of line 5, then the window
// closes, the lobby with it, and the Connect window opens.
class AvatarLobbydGoneTest : public AvatarLobbydTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AvatarLobbydGoneTest, TheBoxOfLine5ThenTheConnectWindow) {
  const bool barter = std::string(GetParam()) == "barter";
  char partner[64] = "bravo";
  ASSERT_TRUE(barter ? BarterWindowCreate(main, 0, "alpha", std::span<const char>(partner, sizeof partner))
                     : AvatarWindowCreate(main, 0));
  const HWND w = barter ? BarterWindow() : AvatarWindow();
  listtest::Log().clear();
  bool shown = false;
  listtest::Await([] { return listtest::BoxShows(MenuText(5)); }, [&] {
    shown = true;
    SkinMessageBoxEnd(0);
  });
  lobbyd_.Stop();
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(w); }));
  EXPECT_TRUE(shown);
  EXPECT_EQ(listtest::Log(), (std::vector<std::string>{"logged out", "lobby closed", "connect"}));
}

INSTANTIATE_TEST_SUITE_P(Windows, AvatarLobbydGoneTest, ::testing::Values("avatar", "barter"));

}  // namespace
