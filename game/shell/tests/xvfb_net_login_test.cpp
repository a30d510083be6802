// fenhold on a private Xvfb display driven by XTest events (xdotool), from
// its main menu into network play: the Connect window, then the login over
// the lobby connection to a scripted lobby server on the loopback, which
// greets it and takes its login; the lobby opens and greets the server, its
// Quit goes back to the Connect window, whose Cancel returns to the main
// menu as it was. The windows are compared with their golden
// pictures. Skips,
// saying why, when Xvfb or xdotool is missing or the server cannot start.
#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "game/shell/tests/xvfb_lobbyd_fixture.h"
#include "game/shell/tests/xvfb_net_fixture.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "testsupport/loopback.h"

namespace {

using namespace xvfbnet;

// The scripted lobby server: greets the game as soon as it connects, answers
// the version check with "no update", and accepts the first login.
class ScriptedLobby {
 public:
  void Start() {
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedLobby() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  uint16_t port() const { return listener_.port(); }
  std::atomic<bool> loggedIn{false};
  std::atomic<bool> entered{false};   // the lobby's greeting came
  std::string id, password;   // of the login, once it came

 private:
  void Serve() {
    std::optional<testsupport::Socket> accepted;
    while (!stop_ && !(accepted = listener_.Accept(500))) {
    }
    if (!accepted) return;
    testsupport::Socket& game = *accepted;
    game.SendAll(LobbyBuildTextReply(kLobbyNotice, "Welcome to the scripted lobby"));
    std::string waiting;
    while (!stop_) {
      const std::span<const uint8_t> bytes{reinterpret_cast<const uint8_t*>(waiting.data()), waiting.size()};
      const LobbyCut cut = LobbyCutRequest(bytes);
      if (cut.status == LobbyCut::kBad) return;
      if (cut.status == LobbyCut::kPacket) {
        const std::span<const uint8_t> packet = bytes.first(cut.size);
        const uint32_t type = LobbyPacketView(packet).type();
        if (type == kLobbyVersion) game.SendAll(LobbyBuildFlagTextReply(kLobbyUpdateCheck, 0, ""));
        if (type == kLobbyLogin) {
          id = LobbyReadText(packet, 13);
          password = LobbyReadText(packet, 141);
          game.SendAll(LobbyPacketBytes(LobbyValuePacket{{}, 0}, kLobbyLoginResult));
          loggedIn = true;
        }
        if (type == kLobbyEnter) entered = true;
        waiting.erase(0, cut.size);
        continue;
      }
      if (auto byte = game.ReceiveExactly(1, 500)) waiting += *byte;
    }
  }

  testsupport::TcpListener listener_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class XvfbNetLoginTest : public xvfbnet::XvfbNetTest {
 protected:
  void SetUp() override {
    lobby_.Start();
    XvfbNetTest::SetUp();
  }
  uint16_t LobbyPort() const override { return lobby_.port(); }

  ScriptedLobby lobby_;
};

TEST_F(XvfbNetLoginTest, ConnectLoginAndBackToTheMenu) {
  // The main menu, as its golden picture shows it.
  std::optional<RgbImage> menu;
  ASSERT_TRUE(MainMenu(menu));
  Xdo({"key", "n"});
  ASSERT_TRUE(Reaches("connect", kConnectWindow));
  // A double click on the lobby server's button goes on at once.
  Xdo({"mousemove", "115", "44"});
  Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
  ASSERT_TRUE(Reaches("login_greeted", kLoginWindow));
  Xdo({"type", "--delay", "60", "secret"});
  Click(68, 364);   // OK
  ASSERT_TRUE(testsupport::WaitFor([&] { return lobby_.loggedIn.load(); }, seconds(60))) << "no login came";
  EXPECT_EQ(lobby_.id, "player");
  EXPECT_EQ(lobby_.password, "secret");
  // The lobby opens and greets the server; its Quit comes back to Connect.
  ASSERT_TRUE(testsupport::WaitFor([&] { return lobby_.entered.load(); }, seconds(60))) << "the lobby did not greet";
  ASSERT_TRUE(Reaches("lobby", kLobbyWindow));
  Click(730, 558);   // Quit
  ASSERT_TRUE(Reaches("connect", kConnectWindow));
  CancelConnectAndQuit(*menu, "xvfb_net_menu_back");
}

// The same walk against lobbyd itself on the loopback: it greets the login,
// which logs in to an account made beforehand; the lobby opens with the
// player in it, and lobbyd's own record shows the user entered.
class XvfbLobbydLoginTest : public WithLobbyd<XvfbNetLoginTest> {};

TEST_F(XvfbLobbydLoginTest, LoginToTheLobbyAndBack) {
  std::optional<RgbImage> menu;
  ASSERT_TRUE(MainMenu(menu));
  Xdo({"key", "n"});
  ASSERT_TRUE(Reaches("connect", kConnectWindow));
  // The lobby server's button chosen, then OK (the scripted walk goes on by
  // a double click, which a loaded display server may stretch into two).
  Click(115, 44);
  Click(160, 360);
  ASSERT_TRUE(Reaches("lobbyd_login_greeted", kLoginWindow));
  Xdo({"type", "--delay", "60", "pass1"});
  Click(68, 364);   // OK
  ASSERT_TRUE(Reaches("lobbyd_lobby", kLobbyWindow));
  // Each tab of the lobby, then back to the first (its button keeps the focus).
  const struct {
    int x;
    const char* picture;
  } tabs[] = {{155, "lobbyd_lobby_friends"}, {248, "lobbyd_lobby_guild"}, {340, "lobbyd_lobby_own"}, {65, "lobbyd_lobby_main_tab"}};
  for (const auto& tab : tabs) {
    Click(tab.x, 518);
    ASSERT_TRUE(Reaches(tab.picture, kLobbyWindow));
  }
  // Change Lobby opens over the lobby; its Cancel gives the whole lobby back,
  // with nothing of the closed window left on it.
  Click(75, 557);
  ASSERT_TRUE(Reaches("lobbyd_change_lobby", kChangeLobbyWindow));
  Click(262, 320);   // Cancel
  ASSERT_TRUE(Reaches("lobbyd_lobby", kLobbyWindow));
  Click(730, 558);   // Quit
  ASSERT_TRUE(Reaches("connect", kConnectWindow));
  Click(280, 360);   // Cancel
  ASSERT_TRUE(Back(*menu, "lobbyd_login_back"));
  Xdo({"key", "q"});
  const auto [status, err] = Ended();
  EXPECT_EQ(status, 0) << err;
}

}  // namespace
