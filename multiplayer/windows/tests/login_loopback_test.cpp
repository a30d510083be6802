// The login over the game's lobby connection against a scripted server on
// the loopback: every request arrives whole, checksummed, with its fields
// where the server reads them, and the replies cut from the stream drive the
// login.
#include <gtest/gtest.h>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_update.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/login_links.h"
#include "multiplayer/windows/login_session.h"
#include "platform/net/tests/net_fixture.h"
#include "testsupport/loopback.h"
#include "testsupport/temp_game_dir.h"
// After the socket layer's own names: it includes the system's socket header.
#include "multiplayer/windows/tests/lobby_server_reads.h"

#include <filesystem>
#include <memory>

#include <sys/socket.h>

namespace {

using namespace plat;

// Stands in for the login window. What the login shows or decides becomes a line in the log, while
// sending and closing go to the real lobby connection. The update and guild mark calls do nothing
// or answer that there is none.
struct LinkView : LoginView {
  void Send(std::string packet) override { EXPECT_TRUE(LobbyLinkSend(packet)); }
  // Returns 1 at once, as if the box had been answered, so no message loop runs inside the login.
  // The text's number goes into the log, where tests look for lines such as "box 8".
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

// Plays the part of the window that receives the socket notifications. Each note goes to the
// update download or to the login session according to its socket, and the tests then look at the
// view's log or the collected steps.
class LoginLoopback : public nettest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    nettest::gOnNote = [this](const nettest::Note& note) {
      // The update connection shares the message with the lobby connection, so the socket decides.
      // The download is used without a check here, which is why it has to exist before that
      // connection is opened.
      if (note.socket == gUpdateConnection.GetSocket()) {
        if (note.event == FD_READ) updateReceived = LoginLinkUpdateReadable(*download, steps);
        if (note.event == FD_CLOSE) LoginLinkUpdateClosed(*download);
        return;
      }
      if (note.event == FD_CLOSE) LoginLinkClosed(session);
      if (note.event == FD_WRITE) LobbyLinkFlush();   // sends that had to wait
      if (note.event != FD_READ) return;
      ASSERT_TRUE(LobbyLinkReceive());
      // One read may bring several packets or part of one. Whole packets are handled in turn, and
      // an incomplete rest stays in the buffer until the next FD_READ.
      for (;;) {
        const LobbyCut cut = LobbyCutReceived(LobbyLinkPeek());
        if (cut.status != LobbyCut::kPacket) return;
        // The packet is a view into the receive buffer, so it is handled before its bytes are
        // consumed.
        LoginLinkPacket(session, LobbyLinkPeek().first(cut.size));
        // Handling a packet can close the connection; the loop then stops without touching the
        // buffer again.
        if (!LobbyLinkIsOpen()) return;
        LobbyLinkConsume(cut.size);
      }
    };
  }
  void TearDown() override {
    // Both connections are globals and would otherwise stay open into the next test.
    LobbyLinkClose();
    gUpdateConnection.Close();
    NetFixture::TearDown();
  }
  std::string Request(uint32_t type, size_t total) {
    return lobbytest::ServerRequest(server, type, total, [this](auto done) { return PumpUntil(done); });
  }
  bool Reply(const std::string& packet) { return server.SendAll(packet); }
  // Looks at the newest line alone, so it also requires that nothing further was logged after it.
  bool Logged(const std::string& line) {
    return PumpUntil([&] { return !view.log.empty() && view.log.back() == line; });
  }

  testsupport::TcpListener listener;
  testsupport::Socket server;
  // Declared before the session, which is constructed with a reference to it; members are built in
  // this order.
  LinkView view;
  LoginSession session{view, 1203};
  std::unique_ptr<UpdateDownload> download;
  std::vector<UpdateStep> steps;
  // Holds the result of the latest read on the update connection.
  bool updateReceived = true;
};

TEST_F(LoginLoopback, NoticeVersionRefusalAndLogin) {
  uint8_t started = 0;
  ASSERT_TRUE(gLobbyConnection.Connect(window, nettest::kSocketMessage, "127.0.0.1", listener.port(), &started));
  auto accepted = listener.Accept();
  ASSERT_TRUE(accepted);
  server = std::move(*accepted);
  // FD_WRITE is the sign that the connection can send; the session is told it is connected only
  // after that.
  ASSERT_TRUE(PumpUntil([] {
    for (auto& n : nettest::gNotes)
      if (n.event == FD_WRITE) return true;
    return false;
  }));
  session.Connected("Korea", true, 0);
  EXPECT_EQ(Request(kLobbyCountry, 269).substr(13, 6), std::string("Korea\0", 6));

  ASSERT_TRUE(Reply(LobbyBuildTextReply(kLobbyNotice, "Welcome")));
  // 29 bytes are the 13 of the header and 16 more, all zero.
  const std::string after = Request(kLobbyAfterNotice, 29);
  EXPECT_EQ(after.substr(13), std::string(16, '\0'));
  // The temporary string lives to the end of the whole expression, so the view into it is still
  // valid when the number is read. The version fills the last four bytes, 13 to 16.
  EXPECT_EQ(LobbyPacketView({reinterpret_cast<const uint8_t*>(Request(kLobbyVersion, 17).data()), 17}).U32(13),
            1203u);
  EXPECT_TRUE(session.loggedIn);
  EXPECT_TRUE(gLobbyConnection.connected);

  // With flag 0 there is no update to fetch, and the login answers by sending the version once
  // more.
  ASSERT_TRUE(Reply(LobbyBuildFlagTextReply(kLobbyUpdateCheck, 0, "")));
  Request(kLobbyVersionAgain, 17);

  ASSERT_TRUE(session.Ok("player", "secret"));
  const std::string login = Request(kLobbyLogin, 285);
  EXPECT_EQ(login.substr(13, 7), std::string("player\0", 7));
  EXPECT_EQ(login.substr(141, 7), std::string("secret\0", 7));
  // The password ends at 141 + 7 = 148. The remaining 137 bytes must be zero, so nothing left over
  // in memory is sent with the login.
  EXPECT_EQ(login.substr(148, 285 - 148), std::string(285 - 148, '\0'));
  // A refusal with code 3 shows text 8. The session stays usable, and the acceptance that follows
  // needs no new request.
  ASSERT_TRUE(Reply(LobbyPacketBytes(LobbyValuePacket{{}, 3}, kLobbyLoginResult)));
  EXPECT_TRUE(Logged("box 8"));
  ASSERT_TRUE(Reply(LobbyPacketBytes(LobbyValuePacket{{}, 0}, kLobbyLoginResult)));
  EXPECT_TRUE(Logged("lobby player"));
  // Logging in leaves the connection open, as the lobby goes on using it.
  EXPECT_TRUE(gLobbyConnection.connected);
  LobbyLinkClose();   // as Quit in the lobby closes it
  EXPECT_FALSE(gLobbyConnection.connected);
}

TEST_F(LoginLoopback, ALostConnectionGoesBack) {
  uint8_t started = 0;
  ASSERT_TRUE(gLobbyConnection.Connect(window, nettest::kSocketMessage, "127.0.0.1", listener.port(), &started));
  auto accepted = listener.Accept();
  ASSERT_TRUE(accepted);
  *accepted = testsupport::Socket();
  EXPECT_TRUE(Logged("back"));
  // The box about the loss comes first, then the way back, and neither happens twice.
  EXPECT_EQ(view.log, (std::vector<std::string>{"box 5", "back"}));
  EXPECT_FALSE(LobbyLinkIsOpen());
  EXPECT_FALSE(gLobbyConnection.connected);
}

// The update connection: each chunk is acknowledged with the count so far, and
// a download that cannot go on ends the connection rather than leaving the
// server waiting.
class UpdateLoopback : public LoginLoopback {
 protected:
  void Open(const std::filesystem::path& downloadPath) {
    // Created before connecting, because the notification handler uses it as soon as a note for
    // this socket arrives.
    download = std::make_unique<UpdateDownload>(downloadPath.string(), (dir / "Update.exe").string(), std::nullopt);
    uint8_t started = 0;
    ASSERT_TRUE(gUpdateConnection.Connect(window, nettest::kSocketMessage, "127.0.0.1", listener.port(), &started));
    auto accepted = listener.Accept();
    ASSERT_TRUE(accepted);
    server = std::move(*accepted);
  }
  std::optional<uint32_t> Ack() {
    // An acknowledgement is 12 bytes; nullopt means that it did not arrive whole in time, which
    // fails a comparison with a number.
    auto got = lobbytest::ServerTake(server, 12, [this](auto done) { return PumpUntil(done); });
    if (!got) return std::nullopt;
    return LobbyReadUpdateAck({reinterpret_cast<const uint8_t*>(got->data()), got->size()});
  }
  bool ServerSeesEnd() {
    char byte;
    // Here recv gives 0 at the end of the stream and -1 while nothing has come. Unread bytes would
    // give 1 and hide the end, so the acknowledgements have to be taken first.
    return PumpUntil([&] { return ::recv(server.fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0; });
  }
  testsupport::TempGameDir dir;
};

TEST_F(UpdateLoopback, ChunksAreAcknowledgedAndAnOversizedChunkEndsTheConnection) {
  Open(dir / "Update.tmp");
  ASSERT_TRUE(Reply(LobbyUpdateBeginPacket(6)));
  // The announcement is acknowledged too, with a count of 0 as no data has come yet.
  EXPECT_EQ(Ack(), 0u);
  ASSERT_TRUE(Reply(LobbyUpdateChunkPacket("abcd")));
  EXPECT_EQ(Ack(), 4u);
  // Four bytes are already in, and four more make 8, past the limit of 6. The chunk gets no
  // acknowledgement, just the end of the connection.
  ASSERT_TRUE(Reply(LobbyUpdateChunkPacket("efgh")));   // past the announced six bytes
  EXPECT_TRUE(ServerSeesEnd());
  EXPECT_EQ(gUpdateConnection.GetSocket(), INVALID_SOCKET);
  // The failure is reported through the steps; the read itself still returns true.
  EXPECT_TRUE(updateReceived);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back().kind, UpdateStep::kFailed);
  EXPECT_FALSE(std::filesystem::exists(dir / "Update.tmp"));
}

TEST_F(UpdateLoopback, AFileThatCannotBeCreatedEndsTheConnection) {
  // The folder does not exist, so creating the file fails as soon as the download is announced.
  Open(dir / "missing-folder" / "Update.tmp");
  ASSERT_TRUE(Reply(LobbyUpdateBeginPacket(6)));
  EXPECT_TRUE(ServerSeesEnd());
  EXPECT_EQ(gUpdateConnection.GetSocket(), INVALID_SOCKET);
  // A single step shows that the failure came at once, with no progress reported before it.
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].kind, UpdateStep::kFailed);
  EXPECT_EQ(steps[0].value, kUpdateTextCannotCreate);
}

TEST_F(UpdateLoopback, TheServerClosingRemovesThePartialDownload) {
  Open(dir / "Update.tmp");
  ASSERT_TRUE(Reply(LobbyUpdateBeginPacket(6)));
  // The acknowledgement shows that the announcement was handled, so the file can be expected to
  // exist by now.
  EXPECT_EQ(Ack(), 0u);
  // Without this check, the file's absence at the end could simply mean that it had never been
  // created.
  ASSERT_TRUE(std::filesystem::exists(dir / "Update.tmp"));
  server = testsupport::Socket();
  EXPECT_TRUE(PumpUntil([] { return gUpdateConnection.GetSocket() == INVALID_SOCKET; }));
  EXPECT_FALSE(std::filesystem::exists(dir / "Update.tmp"));
}

}  // namespace
