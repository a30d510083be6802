// fenhold's community windows on a private Xvfb display, against lobbyd in
// the test's own process on the loopback, driven by XTest events (xdotool)
// from the main menu: Connect, the login with its New Account window and
// back, the login into the lobby, then from the lobby the rank view, the own
// profile, the user search and the memo window, each closed back to the
// lobby, whose Quit goes back to Connect and its Cancel to the main menu.
// Each window is compared with its golden picture.
#include <string>

#include "game/shell/tests/xvfb_lobbyd_fixture.h"
#include "game/shell/tests/xvfb_net_fixture.h"

namespace {

using namespace xvfbnet;

class XvfbCommunityTest : public WithLobbyd<XvfbNetTest> {};

// The account window's size (its layout).
constexpr std::pair<int, int> kAccountWindow{440, 470};
// The profile's age, which grows with the year.
const std::vector<Hidden> kProfileAge = {{430, 126, 490, 146}};
// The search's ages, which the years of birth give by the year.
const std::vector<Hidden> kSearchAges = {{240, 40, 326, 60}, {360, 40, 446, 60}};

TEST_F(XvfbCommunityTest, EachWindowFromTheLoginAndTheLobby) {
  std::optional<RgbImage> menu;
  ASSERT_TRUE(ToTheLogin(menu));
  Xdo({"key", "alt+a"});   // New Account
  ASSERT_TRUE(Reaches("community_account", kAccountWindow));
  Xdo({"key", "Escape"});
  ASSERT_TRUE(Reaches("lobbyd_login_greeted", kLoginWindow));
  Xdo({"type", "--delay", "60", "pass1"});
  Click(68, 364);   // OK
  ASSERT_TRUE(Reaches("lobbyd_lobby", kLobbyWindow));
  Click(530, 557);   // Rank
  ASSERT_TRUE(Reaches("community_rank"));
  Xdo({"key", "alt+c"});
  ASSERT_TRUE(Reaches("lobbyd_lobby", kLobbyWindow));
  Click(340, 518);   // the personal tab
  ASSERT_TRUE(Reaches("community_personal", kLobbyWindow));
  Xdo({"key", "alt+p"});   // the own profile
  ASSERT_TRUE(Reaches("community_profile", {}, seconds(240), kProfileAge));
  Xdo({"key", "alt+c"});
  ASSERT_TRUE(Reaches("community_personal_back", kLobbyWindow));
  Click(188, 557);   // User search
  ASSERT_TRUE(Reaches("community_search", {}, seconds(240), kSearchAges));
  Click(450, 378);   // Close
  ASSERT_TRUE(Reaches("community_personal_back", kLobbyWindow));
  Click(302, 557);   // Memos
  ASSERT_TRUE(Reaches("community_memo"));
  Click(236, 376);   // Close
  ASSERT_TRUE(Reaches("community_personal_back", kLobbyWindow));
  Click(730, 558);   // Quit
  ASSERT_TRUE(Reaches("connect", kConnectWindow));
  CancelConnectAndQuit(*menu, "xvfb_community_menu_back");
}

}  // namespace
