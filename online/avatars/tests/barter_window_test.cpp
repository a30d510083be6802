// The barter window with the sample content set: what it shows when opened,
// offers sent by insert and by typing (one a tick), the gold check, close,
// and its picture (item icons drawn from the strip) in both pixel layouts.
#include "online/avatars/barter_window.h"

#include <cstring>
#include <string>
#include <vector>

#include "multiplayer/lists/tests/list_window_fixture.h"
#include "multiplayer/net/lobby_records.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_game.h"
#include "online/avatars/barter_state.h"
#include "online/avatars/tests/test_strips.h"
#include "platform/records/packed.h"
#include "platform/win/accelerators.h"
#include "platform/win/controls/control_messages.h"
#include "world/items/item_table.h"

namespace {

using namespace plat;
using listtest::Log;

std::vector<std::string> gBarterWindowSent;

// Signed, since an empty place in an offer is -1.
int32_t SentI32(size_t i, size_t at) { return plat::ReadLE<int32_t>(gBarterWindowSent.at(i).data() + at); }

class BarterWindowTest : public listtest::ListWindowTest {
 protected:
  void SetUp() override {
    ListWindowTest::SetUp();
    ItemTableReset();
    gItemCount = 10;
    gMyAvatarInfo = {};
    gMyAvatarInfo.gold = 250;
    gMyAvatarInfo.inventory[0] = 3;
    // Slot 4 holds item 5, so a test can tell a slot number in an offer from an item number.
    gMyAvatarInfo.inventory[4] = 5;
    gBarterWindowSent.clear();
    gAvatarCalls = {};
    gAvatarCalls.lobbySend = [](std::string_view p) {
      gBarterWindowSent.emplace_back(p);
      return true;
    };
  }
  void TearDown() override {
    // Destroyed while the item table and strip hooks are still set, since the window draws from
    // both.
    if (BarterWindow() != 0) DestroyWindow(BarterWindow());
    ItemTableReset();
    gAvatarStripCalls = {};
    ListWindowTest::TearDown();
  }
  // The partner's info is a 64-byte block with a second text at byte 32. The opening test checks
  // that partnerInfo reads as the first text alone, up to its NUL.
  HWND Open() {
    char info[64] = "TRADER";
    std::strcpy(info + 32, "second");
    EXPECT_TRUE(BarterWindowCreate(main, 0, "ME", std::span<const char>(info, sizeof info)));
    return BarterWindow();
  }
  HWND Item(int id) { return GetDlgItem(BarterWindow(), id); }
};

TEST_F(BarterWindowTest, OpensWithNamesGoldAndTheLobbyTarget) {
  ASSERT_NE(Open(), 0);
  EXPECT_EQ(GetWindowText(Item(kBarterOwnName)), "ME");
  EXPECT_EQ(GetWindowText(Item(kBarterOwnGold)), "250");
  EXPECT_EQ(GetWindowText(Item(kBarterGoldEdit)), "0");
  EXPECT_EQ(GetWindowText(Item(kBarterPartnerGold)), "0");
  EXPECT_EQ(Log(), std::vector<std::string>{"target"});
  EXPECT_EQ(std::string(gBarter.partnerInfo), "TRADER");
}

TEST_F(BarterWindowTest, InsertTypingAndClose) {
  ASSERT_NE(Open(), 0);
  gBarterWindowSent.clear();
  // Cleared so that a mark left by filling the gold edit while opening cannot make the ticks below
  // send an offer of their own.
  gBarter.goldChanged = false;
  Command(BarterWindow(), kBarterInventoryFirst + 4);
  Command(BarterWindow(), kBarterInsert);
  ASSERT_EQ(gBarterWindowSent.size(), 1u);
  EXPECT_EQ(SentI32(0, 4), kLobbyBarterOffer);
  EXPECT_EQ(SentI32(0, 13), 4);
  EXPECT_EQ(SentI32(0, 17), -1);

  // "12" then "123" before the tick: one offer with 123.
  SetWindowText(Item(kBarterGoldEdit), "12");
  SetWindowText(Item(kBarterGoldEdit), "123");
  // The first tick sends the typed amount and clears the mark; the second finds nothing changed,
  // so the count only goes from 1 to 2.
  SendMessage(BarterWindow(), WM_TIMER, kBarterTimer, 0);
  SendMessage(BarterWindow(), WM_TIMER, kBarterTimer, 0);
  ASSERT_EQ(gBarterWindowSent.size(), 2u);
  EXPECT_EQ(SentI32(1, 29), 123);

  // More than owned: nothing sent, the edit back at 123.
  SetWindowText(Item(kBarterGoldEdit), "999");
  // 999 is over the 250 owned, so the tick puts the last sent amount back into the edit instead of
  // sending.
  SendMessage(BarterWindow(), WM_TIMER, kBarterTimer, 0);
  EXPECT_EQ(gBarterWindowSent.size(), 2u);
  EXPECT_EQ(GetWindowText(Item(kBarterGoldEdit)), "123");

  Command(BarterWindow(), kBarterOk);
  // The log is emptied after OK, so what is left below comes from closing alone.
  Log().clear();
  Command(BarterWindow(), kBarterClose);
  ASSERT_EQ(gBarterWindowSent.size(), 4u);
  EXPECT_EQ(SentI32(2, 4), kLobbyBarterReady);
  EXPECT_EQ(SentI32(3, 4), kLobbyBarterAnswer);
  EXPECT_EQ(SentI32(3, 13), 2);
  EXPECT_EQ(BarterWindow(), 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"sound", "target"}));
}

// No keys work while the window is open (its table is empty); closing it
// gives the window beneath its own keys back.
TEST_F(BarterWindowTest, KeysOfTheWindowBeneathComeBackOnClose) {
  const ACCEL enter[] = {{FVIRTKEY, VK_RETURN, 1}};
  const HACCEL beneath = CreateAcceleratorTable(enter);
  // Stands for the table of the window beneath; the barter window has to remember it on opening to
  // put it back.
  gAppContext.acceleratorTable = beneath;
  ASSERT_NE(Open(), 0);
  EXPECT_EQ(gAppContext.acceleratorWindow, BarterWindow());
  EXPECT_EQ(gAppContext.acceleratorTable, HACCEL{0});
  Command(BarterWindow(), kBarterClose);
  EXPECT_EQ(gAppContext.acceleratorWindow, main);
  EXPECT_EQ(gAppContext.acceleratorTable, beneath);
  // Closing gives the table back without destroying it, so the test still owns it.
  DestroyAcceleratorTable(beneath);
}

class BarterPicture : public BarterWindowTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(BarterPicture, AsOpened) {
  DisplaySelectPixelLayout(GetParam());
  // Two different icons of the six in the test strip, so a swapped or fixed frame changes the
  // picture.
  gItemTable[3].icon = 1;
  gItemTable[5].icon = 4;
  avatartest::UseTestStrips();
  Open();
  Command(BarterWindow(), kBarterInventoryFirst + 4);
  // Both layouts are compared with the one golden file; the last argument tells which pixel layout
  // was drawn.
  EXPECT_TRUE(RepaintedMatches(BarterWindow(), testsupport::SourcePath("online/avatars/tests/golden") / "barter.txt",
                               GetParam() == PixelLayout::Rgb555));
}

INSTANTIATE_TEST_SUITE_P(Layouts, BarterPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

}  // namespace
