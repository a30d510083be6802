// The avatar window with the sample content set: the catalogue asked for
// with the versions held, buying an avatar by its name, buying and selling
// an item, delete after its question, the selections kept for the next
// opening, QUIT, and its picture per tab (portraits and item icons drawn
// from the strips) in both pixel layouts.
#include "online/avatars/avatar_window.h"

#include <functional>

#include <cstring>
#include <string>
#include <vector>

#include "multiplayer/lists/tests/list_window_fixture.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/notice_popup.h"
#include "multiplayer/skin/skin_message_box.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_catalogue.h"
#include "online/avatars/avatar_game.h"
#include "online/avatars/avatar_shop.h"
#include "online/avatars/barter_window.h"
#include "online/avatars/tests/sample_avatar_records.h"
#include "online/avatars/tests/test_strips.h"
#include "platform/net/winsock.h"
#include "platform/records/packed.h"
#include "platform/win/controls/control_messages.h"
#include "w95_lib/text/line_fill.h"
#include "w95_lib/gdi/strip_picture.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/sprites/palette_store.h"
#include "world/items/item_table.h"
#include "world/types/unit_types.h"

namespace {

using namespace plat;
using listtest::Log;

std::vector<std::string> gAvatarWindowSent;

// Reads a little-endian word of the i-th packet sent since the last clear. A missing packet throws
// through at(), but the byte offset is not checked, so a test has to know the packet's length.
uint32_t SentU32(size_t i, size_t at) { return plat::ReadLE<uint32_t>(gAvatarWindowSent.at(i).data() + at); }

// Builds a catalogue packet as the lobby would send it: the version, the number of records, then
// each record's bytes as they lie in memory. T therefore has to be a plain struct whose memory
// layout is the one AvatarShopReceive reads.
template <typename T>
std::string Catalogue(uint32_t type, uint32_t version, const std::vector<T>& records) {
  LobbyPacketWriter w(type);
  w.U32(version).I32(static_cast<int32_t>(records.size()));
  for (const T& r : records) w.Bytes(std::string_view(reinterpret_cast<const char*>(&r), sizeof r));
  return w.Finish();
}

std::span<const uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

class AvatarWindowTest : public listtest::ListWindowTest {
 protected:
  void SetUp() override {
    ListWindowTest::SetUp();
    // This clears the avatar block and the shop state, so gold and growth points have to be set
    // after it.
    avatartest::UseSampleRecords();
    gMyAvatarInfo.gold = 400;
    gMyAvatarInfo.growthPoints = 2;
    gAvatarCatalogue.Reset();
    AvatarShopReceive(AsBytes(Catalogue<UnitOffer>(kLobbyUnitCatalogue, 6, {{7, 300, 0, 0, 0, 0}})));
    // An item offer belongs to the item of its position: the fourth record offers item 3 at 99,
    // the fifth item 4 at 40.
    AvatarShopReceive(AsBytes(Catalogue<ItemOffer>(kLobbyItemCatalogue, 2, {{0, 0}, {0, 0}, {0, 0}, {1, 99}, {1, 40}})));
    gAvatarWindowSent.clear();
    gAvatarCalls = {};
    gAvatarCalls.lobbySend = [](std::string_view p) {
      gAvatarWindowSent.emplace_back(p);
      return true;
    };
  }
  // The windows go before the tables are reset, so neither is left open over emptied records when
  // the base fixture is torn down.
  void TearDown() override {
    if (AvatarWindow() != 0) DestroyWindow(AvatarWindow());
    if (gNoticePopup.window != 0) DestroyWindow(gNoticePopup.window);
    ItemTableReset();
    UnitTypesReset();
    gAvatarStripCalls = {};
    ListWindowTest::TearDown();
  }
  HWND Open() {
    EXPECT_TRUE(AvatarWindowCreate(main, 0));
    return AvatarWindow();
  }
  HWND Item(int id) { return GetDlgItem(AvatarWindow(), id); }
  void SelectEntry(int32_t at) {
    SendMessage(Item(kAvatarList), LB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
};

TEST_F(AvatarWindowTest, OpeningAsksForWhatChangedAndShowsTheRecord) {
  ASSERT_NE(Open(), 0);
  // One packet asks for both catalogues: the unit version 6 is at byte 13 and the item version 2
  // at byte 17, both as received in SetUp.
  ASSERT_EQ(gAvatarWindowSent.size(), 1u);
  EXPECT_EQ(SentU32(0, 4), kLobbyCatalogueAsk);
  EXPECT_EQ(SentU32(0, 13), 6u);
  EXPECT_EQ(SentU32(0, 17), 2u);
  EXPECT_EQ(GetWindowText(Item(kAvatarGold)), "400");
  EXPECT_EQ(GetWindowText(Item(kAvatarGrowthPoints)), "2");
  EXPECT_EQ(SendMessage(Item(kAvatarList), LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(Log(), std::vector<std::string>{"target"});
}

TEST_F(AvatarWindowTest, BuyingAnAvatarNeedsAName) {
  ASSERT_NE(Open(), 0);
  gAvatarWindowSent.clear();
  SelectEntry(0);
  Command(AvatarWindow(), kAvatarBuy);
  EXPECT_EQ(std::string(gNoticePopup.text), MenuText(kShopNoName));
  EXPECT_TRUE(gAvatarWindowSent.empty());
  SetWindowText(Item(kAvatarNewName), "Rex");
  Command(AvatarWindow(), kAvatarBuy);
  ASSERT_EQ(gAvatarWindowSent.size(), 1u);
  EXPECT_EQ(SentU32(0, 4), kLobbyBuyAvatar);
  EXPECT_EQ(GetWindowText(Item(kAvatarNewName)), "");
  // 400 less the 300 of the offer. No lobby reply is fed in, so the window books the purchase by
  // itself when it sends the request.
  EXPECT_EQ(GetWindowText(Item(kAvatarGold)), "100");
  EXPECT_EQ(GetWindowText(Item(kAvatarName)), "Rex");

  // Delete asks first; the popup's first button deletes.
  Command(AvatarWindow(), kAvatarDelete);
  EXPECT_TRUE(gNoticePopup.twoButtons);
  EXPECT_EQ(std::string(gNoticePopup.text), FillLine(MenuText(kShopDeleteQuestion), {"Rex", 1}));
  // The test plays the popup's first button: WM_SKIN_OK with the asking command as wParam makes
  // the window carry out the deletion.
  SendMessage(AvatarWindow(), WM_SKIN_OK, kAvatarDelete, 0);
  EXPECT_EQ(gMyAvatarInfo.avatars[0].unitType, -1);
  EXPECT_EQ(SentU32(1, 4), kLobbyDeleteAvatar);
}

TEST_F(AvatarWindowTest, ItemsBoughtAndSoldAndSelectionsKept) {
  ASSERT_NE(Open(), 0);
  Command(AvatarWindow(), kAvatarTabFirst + 1);
  EXPECT_EQ(SendMessage(Item(kAvatarList), LB_GETCOUNT, 0, 0), 1);
  SelectEntry(0);
  Command(AvatarWindow(), kAvatarBuy);
  // The inventory holds item numbers: the {1, 99} record is number 3, and 400 - 99 leaves 301.
  EXPECT_EQ(gMyAvatarInfo.inventory[0], 3);
  EXPECT_EQ(GetWindowText(Item(kAvatarGold)), "301");
  Command(AvatarWindow(), kAvatarInventoryFirst + 0);
  Command(AvatarWindow(), kAvatarSell);
  // 301 + 69 = 370: an item bought at 99 brings back less than its price.
  EXPECT_EQ(GetWindowText(Item(kAvatarGold)), "370");
  Command(AvatarWindow(), kAvatarInventoryFirst + 5);
  Command(AvatarWindow(), kAvatarRowFirst + 3);
  // The hook below is a lambda without captures, so the window handle has to be in a static to be
  // reached from it.
  static HWND lobby;
  lobby = main;
  gGameListCalls.lobbyWindow = [] { return lobby; };
  Log().clear();
  Command(AvatarWindow(), kAvatarQuit);
  EXPECT_EQ(AvatarWindow(), 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"sound", "target", "lobby focus"}));
  // The window is made anew here, so the slots 5 and 3 can only come from gAvatarShop, which
  // closing does not reset.
  ASSERT_NE(Open(), 0);
  EXPECT_EQ(gAvatarShop.inventorySlot, 5);
  EXPECT_EQ(gAvatarShop.avatarSlot, 3);
}

// A strip holds whole 38 x 38 frames one after another; a part frame at its
// end is not one, and a strip shorter than a frame sets nothing.
TEST_F(AvatarWindowTest, StripsCountTheirWholeFrames) {
  // A frame is 38 x 38 = 1444 bytes, so the fourth case has 3 x 1444 + 5 = 4337 bytes and the five
  // left over are not counted.
  constexpr size_t frame = size_t{kAvatarFrameSize} * kAvatarFrameSize;
  const struct {
    size_t bytes;
    int32_t frames;
  } cases[] = {{0, 0}, {frame - 1, 0}, {frame, 1}, {3 * frame + 5, 3}, {170 * frame, 170}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> strip(c.bytes, 7);
    StripPicture picture;
    EXPECT_EQ(AvatarStripSet(picture, strip, -1), c.frames) << c.bytes;
    EXPECT_EQ(picture.Loaded(), c.frames > 0) << c.bytes;
  }
}

// With the side's palette loaded the strips take its colours; without it,
// the interface archive's first tribe's.
TEST_F(AvatarWindowTest, StripsTakeTheSidesPaletteOnceItIsLoaded) {
  static int32_t side;
  side = PaletteLoadArchiveEntry(content::kInterfaceArchive, 2 * content::kIconBankMembersPerTribe + 11);
  ASSERT_GE(side, 0);
  avatartest::UseTestStrips();
  IconStripPicture fallback, loaded;
  // The fallback strip has to be made before the palette hook is set, as the hook decides which
  // colours AvatarStripsSet takes.
  ASSERT_EQ(AvatarStripsSet(nullptr, fallback).icons, 6);
  gAvatarStripCalls.iconPalette = [] { return side; };
  ASSERT_EQ(AvatarStripsSet(nullptr, loaded).icons, 6);
  // Colour 2 fills the first test frame. The expected value is packed as 0x00RRGGBB, for example
  // red 1, green 2, blue 3 as 0x010203.
  const PaletteEntry& e = gPaletteStore.palettes[side].entries[2];
  EXPECT_EQ(loaded.ColourAt(2), uint32_t{e.red} << 16 | uint32_t{e.green} << 8 | e.blue);
  EXPECT_NE(fallback.ColourAt(2), loaded.ColourAt(2));
  PaletteStoreTruncate(side);
}

class AvatarPicture : public AvatarWindowTest, public ::testing::WithParamInterface<std::tuple<PixelLayout, int>> {};

TEST_P(AvatarPicture, PerTab) {
  const auto [pixels, tab] = GetParam();
  DisplaySelectPixelLayout(pixels);
  avatartest::UseSampleAvatar();
  avatartest::UseTestStrips();
  Open();
  Command(AvatarWindow(), kAvatarTabFirst + tab);
  Command(AvatarWindow(), kAvatarItemSlotFirst);
  // The golden name depends on the tab alone, so both layouts are held against the same four
  // files; the last argument says whether the pixels are 5-5-5.
  EXPECT_TRUE(RepaintedMatches(
      AvatarWindow(), testsupport::SourcePath("online/avatars/tests/golden") / ("avatar_tab" + std::to_string(tab) + ".txt"),
      pixels == PixelLayout::Rgb555));
}

INSTANTIATE_TEST_SUITE_P(Layouts, AvatarPicture,
                         ::testing::Combine(::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555),
                                            ::testing::Values(0, 1, 2, 3)));

}  // namespace

namespace {

// The lobby connection closing under either window: the box of line 5, then
// everything online closes and the Connect window opens.
TEST_F(AvatarWindowTest, LostLobbyConnectionUnderEitherWindow) {
  struct Case {
    const char* what;
    std::function<HWND()> open;
  };
  const Case cases[] = {
      {"avatar", [this] { return Open(); }},
      {"barter", [this] {
         EXPECT_TRUE(BarterWindowCreate(main, 0, "ME", std::span<const char>("X", 2)));
         return BarterWindow();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HWND w = c.open();
    ASSERT_NE(w, 0);
    Log().clear();
    bool shown = false;
    // The answer to the box has to be arranged before the message is sent: SendMessage returns
    // only after the box has been ended, so code after it would come too late.
    listtest::Await([] { return listtest::BoxShows(MenuText(5)); }, [&] {
      shown = true;
      SkinMessageBoxEnd(0);
    });
    // Lobby notices carry the socket event in the low word of lParam and the error in the high
    // word; here FD_CLOSE with no error.
    SendMessage(w, kListLobbyMessage, 0, MAKELPARAM(FD_CLOSE, 0));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(Log(), (std::vector<std::string>{"logged out", "no target", "lobby closed", "connect"}));
  }
}

}  // namespace
