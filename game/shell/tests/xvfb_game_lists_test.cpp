// fenhold's game lists on a private Xvfb display, driven by XTest events
// (xdotool) from its main menu: Connect, its local-network choice opens the
// player name window, whose OK opens the local-network list with the room a
// fen_netpeer process hosts on the loopback, chosen to show its map; the list's Cancel comes back to
// Connect, whose free-server choice opens the game server list; its Cancel
// comes back to Connect and Connect's Cancel to the main menu as it was.
// A second walk cancels Create Game from the list and looks at the whole
// screen, where nothing of a closed window may stay.
// Each window is compared with its golden picture.
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "game/shell/tests/xvfb_net_fixture.h"

namespace {

using namespace xvfbnet;

// The name window, the local-network list and the server list (their layouts).
constexpr std::pair<int, int> kNameWindow{360, 240}, kLanWindow{480, 360}, kServerWindow{560, 390};

class XvfbGameListsTest : public XvfbNetTest {
 protected:
  void SetUp() override {
    // A room hosted on the local-network session, which stays open until the
    // test ends it; its discovery port is where fenhold's list asks.
    const fs::path script = dir_ / "host.txt", portFile = dir_ / "host.port";
    std::ofstream(script) << "mode 3\nhost 4 " << portFile.string() << "\nsleep 900000\n";
    host_.emplace(testsupport::BuildPath(FEN_NETPEER), std::vector<std::string>{script.string()}, dir_.path(),
                  testsupport::ProgramEnvironment{});
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
          std::ifstream in(portFile);
          return static_cast<bool>(std::getline(in, port_)) && !port_.empty();
        },
        seconds(60)))
        << "fen_netpeer opened no room: " << host_->Stop().err;
    XvfbNetTest::SetUp();
  }
  void TearDown() override {
    if (host_) host_->Stop();
  }
  uint16_t LobbyPort() const override { return 1; }   // no lobby on this walk
  void FillSetup(SetupData& setup) override {
    std::snprintf(setup.lanName, sizeof setup.lanName, "Tester");
    std::snprintf(setup.servers[0].name, sizeof setup.servers[0].name, "Home server");
    std::snprintf(setup.servers[0].address, sizeof setup.servers[0].address, "127.0.0.1");
  }
  // The local-network list asks the hosted room's address, as the network
  // settings of a network without broadcast say.
  std::string ExtraSettings() const override { return "50 = \"127.0.0.1\"\r\n51 = \"" + port_ + "\"\r\n"; }

  // From the main menu (kept in `menu`) through Connect's local network and
  // the name window's OK: the local-network list opens.
  void ToTheLanList(std::optional<RgbImage>& menu) {
    ASSERT_TRUE(MainMenu(menu));
    Xdo({"key", "n"});
    ASSERT_TRUE(Reaches("connect", kConnectWindow));
    DoubleClick(324, 103);   // the local network
    ASSERT_TRUE(Reaches("lan_name", kNameWindow));
    Xdo({"key", "Return"});
  }

  std::string port_;
  std::optional<testsupport::BackgroundProgram> host_;
};

TEST_F(XvfbGameListsTest, NameWindowLanListAndServerList) {
  std::optional<RgbImage> menu;
  ASSERT_NO_FATAL_FAILURE(ToTheLanList(menu));
  ASSERT_TRUE(Reaches("lan_list", kLanWindow));
  Click(80, 92);   // the hosted room's row: its map and host in the panel
  ASSERT_TRUE(Reaches("lan_list_chosen", kLanWindow));
  Xdo({"key", "alt+c"});
  ASSERT_TRUE(Reaches("connect_lan", kConnectWindow));
  DoubleClick(115, 103);   // a free game server
  ASSERT_TRUE(Reaches("server_list", kServerWindow));
  Xdo({"key", "alt+x"});
  ASSERT_TRUE(Reaches("connect_free", kConnectWindow));
  CancelConnectAndQuit(*menu, "xvfb_game_lists_menu_back");
}

// Create Game opened from the local-network list and cancelled gives the
// whole screen back as it was: the list, and nothing of the closed window
// left painted around it.
TEST_F(XvfbGameListsTest, CancelledCreateGameLeavesNothingBehind) {
  std::optional<RgbImage> menu;
  ASSERT_NO_FATAL_FAILURE(ToTheLanList(menu));
  ASSERT_TRUE(Reaches("lan_list_whole"));
  Xdo({"key", "alt+g"});
  ASSERT_TRUE(Reaches("lan_create_game"));
  Click(718, 536);   // 취소
  ASSERT_TRUE(Reaches("lan_list_whole"));
}

}  // namespace
