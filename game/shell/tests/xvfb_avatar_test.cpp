// fenhold's avatar, barter and direct connection windows on a private Xvfb
// display, against lobbyd in the test's own process on the loopback, driven
// by XTest events (xdotool) from the main menu: Connect, the login into the
// lobby, the avatar window from the lobby with each of its four tabs, its
// QUIT back to the lobby; a second user's barter proposal taken, the barter
// window, the partner leaving it; the lobby's Quit back to Connect, then the
// 1:1 connection's window and its Cancel back to Connect, whose Cancel
// returns to the main menu; and the avatar window staying whole while the
// lobby behind it changes. Each window is compared with its golden picture.
#include <cstdio>
#include <optional>
#include <string>

#include "game/shell/tests/xvfb_lobbyd_fixture.h"
#include "game/shell/tests/xvfb_net_fixture.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"

namespace {

using namespace xvfbnet;

class XvfbAvatarTest : public WithLobbyd<XvfbNetTest> {
 protected:
  // The name the direct connection window proposes, in place of the user's.
  void FillSetup(SetupData& setup) override { std::snprintf(setup.directName, sizeof setup.directName, "walker"); }

  // From the main menu through the login into the lobby, and from there the
  // avatar window on its first tab; `menu` keeps the main menu's picture.
  ::testing::AssertionResult ToTheAvatarWindow(std::optional<RgbImage>& menu) {
    if (::testing::AssertionResult login = ToTheLogin(menu); !login) return login;
    Xdo({"type", "--delay", "60", "pass1"});
    Click(68, 364);   // OK
    if (::testing::AssertionResult lobby = Reaches("lobbyd_lobby", kLobbyWindow); !lobby) return lobby;
    Click(416, 557);   // Avatar
    return Reaches("avatar_tab0");
  }
};

// The direct connection window's size (its layout), and its own address,
// which is the machine's.
constexpr std::pair<int, int> kDirectWindow{440, 330};
const std::vector<Hidden> kOwnAddress = {{148, 46, 412, 72}};

TEST_F(XvfbAvatarTest, AvatarTabsFromTheLobbyAndTheDirectConnectionWindow) {
  std::optional<RgbImage> menu;
  ASSERT_TRUE(ToTheAvatarWindow(menu));
  const int tabs[] = {460, 525, 580};
  for (int tab = 1; tab <= 3; ++tab) {
    Click(tabs[tab - 1], 32);
    ASSERT_TRUE(Reaches("avatar_tab" + std::to_string(tab))) << "tab " << tab;
  }
  Click(582, 451);   // QUIT
  ASSERT_TRUE(Reaches("lobbyd_lobby", kLobbyWindow));

  // bravo comes into the lobby and proposes a barter: the invitation, taken,
  // opens the barter window.
  std::optional<testsupport::Socket> bravo = testsupport::ConnectLoopback(lobbyd_.LobbyPort());
  ASSERT_TRUE(bravo);
  ASSERT_TRUE(bravo->SendAll(LobbyLoginStream("bravo")));
  ASSERT_TRUE(LobbyReadUntil(*bravo, kLobbyAccountResult));
  ASSERT_TRUE(bravo->SendAll(LobbyBuildName(kLobbyBarterPropose, "player")));
  ASSERT_TRUE(Reaches("barter_invitation"));
  Click(345, 343);   // OK
  ASSERT_TRUE(Reaches("barter"));
  // bravo leaves the barter: the window says so.
  ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyBarterAnswer, 2)));
  ASSERT_TRUE(Reaches("barter_ended"));
  Click(400, 343);   // OK
  ASSERT_TRUE(Reaches("lobbyd_lobby_bravo", kLobbyWindow));
  Click(730, 558);   // Quit
  ASSERT_TRUE(Reaches("connect", kConnectWindow));
  Click(325, 44);   // 1:1 connection
  Click(160, 360);   // OK
  ASSERT_TRUE(Reaches("direct", kDirectWindow, seconds(240), kOwnAddress));
  Click(360, 290);   // Cancel
  ASSERT_TRUE(Reaches("connect_direct", kConnectWindow));   // 1:1 still chosen
  CancelConnectAndQuit(*menu, "xvfb_avatar_menu_back");
}

// The lobby behind the avatar window takes a second user (its title and
// its user list change): the avatar window in front stays whole, the new
// user shows where the lobby's list is left uncovered.
TEST_F(XvfbAvatarTest, TheAvatarWindowStaysWholeWhileTheLobbyBehindItChanges) {
  std::optional<RgbImage> menu;
  ASSERT_TRUE(ToTheAvatarWindow(menu));
  std::optional<testsupport::Socket> bravo = testsupport::ConnectLoopback(lobbyd_.LobbyPort());
  ASSERT_TRUE(bravo);
  ASSERT_TRUE(bravo->SendAll(LobbyLoginStream("bravo")));
  ASSERT_TRUE(LobbyReadUntil(*bravo, kLobbyAccountResult));
  ASSERT_TRUE(Reaches("avatar_lobby_changed_behind"));
}

}  // namespace
