// The login over the game's lobby connection against a scripted server on
// the loopback: every request arrives whole, checksummed, with its fields
// where the server reads them, and the replies cut from the stream drive the
// login.
#include <gtest/gtest.h>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/login_session.h"
#include "platform/net/tests/net_fixture.h"
#include "testsupport/loopback.h"

#include <sys/socket.h>

namespace {

using namespace plat;

struct LinkView : LoginView {
  void Send(std::string packet) override { EXPECT_TRUE(LobbyLinkSend(packet)); }
  int ShowBox(uint32_t text, const uint8_t*, LoginBoxButtons, std::string_view) override {
    log.push_back("box " + std::to_string(text));
    return 1;
  }
  void ShowServerText(std::string_view t) override { log.push_back("server " + std::string(t)); }
  void EndBox(int) override {}
  void SetNotice(std::string_view) override {}
  void LoggedIn(std::string_view id) override { log.push_back("lobby " + std::string(id)); }
  void Back() override { log.push_back("back"); }
  void CloseConnection() override { LobbyLinkClose(); }
  bool StartUpdate(std::string_view) override { return false; }
  void RunUpdate(std::string_view) override {}
  void SetAvatar(std::span<const uint8_t>) override {}
  bool GuildMarkLoaded(uint32_t) override { return false; }
  uint32_t GuildMarkValue(uint32_t) override { return 0; }
  void GuildMarkFree(uint32_t) override {}
  void GuildMarkStore(uint32_t, uint32_t, std::span<const uint8_t>) override {}
  std::vector<std::string> log;
};

class LoginLoopback : public nettest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    nettest::gOnNote = [this](const nettest::Note& note) {
      if (note.event == FD_CLOSE) session.Closed();
      if (note.event == FD_WRITE) LobbyLinkFlush();   // sends that had to wait
      if (note.event != FD_READ) return;
      ASSERT_TRUE(LobbyLinkReceive());
      for (;;) {
        const LobbyCut cut = LobbyCutReceived(LobbyLinkPeek());
        if (cut.status != LobbyCut::kPacket) return;
        session.Packet(LobbyLinkPeek().first(cut.size));
        if (!LobbyLinkIsOpen()) return;
        LobbyLinkConsume(cut.size);
      }
    };
  }
  void TearDown() override {
    LobbyLinkClose();
    NetFixture::TearDown();
  }
  // The next request as the server reads it: whole, checksummed, of `type`.
  std::string Request(uint32_t type, size_t total) {
    // The game answers while its window's messages are dispatched.
    std::string peek(total, '\0');
    EXPECT_TRUE(PumpUntil([&] {
      return ::recv(server.fd(), peek.data(), total, MSG_PEEK | MSG_DONTWAIT) == static_cast<ssize_t>(total);
    })) << type;
    auto bytes = server.ReceiveExactly(total);
    EXPECT_TRUE(bytes);
    if (!bytes) return {};
    const auto* p = reinterpret_cast<const uint8_t*>(bytes->data());
    EXPECT_EQ(LobbyCutRequest({p, bytes->size()}).status, LobbyCut::kPacket) << type;
    EXPECT_EQ(LobbyPacketView({p, bytes->size()}).type(), type);
    return *bytes;
  }
  bool Reply(const std::string& packet) { return server.SendAll(packet); }
  bool Logged(const std::string& line) {
    return PumpUntil([&] { return !view.log.empty() && view.log.back() == line; });
  }

  testsupport::TcpListener listener;
  testsupport::Socket server;
  LinkView view;
  LoginSession session{view, 1203};
};

TEST_F(LoginLoopback, NoticeVersionRefusalAndLogin) {
  uint8_t started = 0;
  ASSERT_TRUE(gLobbyConnection.Connect(window, nettest::kSocketMessage, "127.0.0.1", listener.port(), &started));
  auto accepted = listener.Accept();
  ASSERT_TRUE(accepted);
  server = std::move(*accepted);
  ASSERT_TRUE(PumpUntil([] {
    for (auto& n : nettest::gNotes)
      if (n.event == FD_WRITE) return true;
    return false;
  }));
  session.Connected("Korea", true, 0);
  EXPECT_EQ(Request(kLobbyCountry, 269).substr(13, 6), std::string("Korea\0", 6));

  ASSERT_TRUE(Reply(LobbyBuildTextReply(kLobbyNotice, "Welcome")));
  const std::string after = Request(kLobbyAfterNotice, 29);
  EXPECT_EQ(after.substr(13), std::string(16, '\0'));
  EXPECT_EQ(LobbyPacketView({reinterpret_cast<const uint8_t*>(Request(kLobbyVersion, 17).data()), 17}).U32(13),
            1203u);
  EXPECT_TRUE(session.loggedIn);

  ASSERT_TRUE(Reply(LobbyBuildFlagTextReply(kLobbyUpdateCheck, 0, "")));
  Request(kLobbyVersionAgain, 17);

  ASSERT_TRUE(session.Ok("player", "secret"));
  const std::string login = Request(kLobbyLogin, 285);
  EXPECT_EQ(login.substr(13, 7), std::string("player\0", 7));
  EXPECT_EQ(login.substr(141, 7), std::string("secret\0", 7));
  EXPECT_EQ(login.substr(148, 285 - 148), std::string(285 - 148, '\0'));
  ASSERT_TRUE(Reply(LobbyPacketBytes(LobbyValuePacket{{}, 3}, kLobbyLoginResult)));
  EXPECT_TRUE(Logged("box 8"));
  ASSERT_TRUE(Reply(LobbyPacketBytes(LobbyValuePacket{{}, 0}, kLobbyLoginResult)));
  EXPECT_TRUE(Logged("lobby player"));
}

TEST_F(LoginLoopback, ALostConnectionGoesBack) {
  uint8_t started = 0;
  ASSERT_TRUE(gLobbyConnection.Connect(window, nettest::kSocketMessage, "127.0.0.1", listener.port(), &started));
  auto accepted = listener.Accept();
  ASSERT_TRUE(accepted);
  *accepted = testsupport::Socket();
  EXPECT_TRUE(Logged("back"));
  EXPECT_EQ(view.log, (std::vector<std::string>{"box 5", "back"}));
  EXPECT_FALSE(LobbyLinkIsOpen());
}

}  // namespace
