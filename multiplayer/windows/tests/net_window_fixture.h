// The network windows on the null backend with the sample content set, a
// main window that hands the lobby connection's events to the window that
// waits for them, and a scripted lobby server on the loopback.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/tests/lobby_server_reads.h"
#include "platform/net/winsock.h"
#include "platform/win/controls/tests/control_fixture.h"
#include "platform/win/controls/tests/control_golden.h"
#include "platform/win/controls/tests/scripted_steps.h"
#include "platform/win/message_pump.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/loopback.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace nettestwin {

using namespace plat;

inline constexpr uint32_t kLobbySocket = WM_USER + 101;
// The longest a test waits for a loopback server's answer.
inline constexpr std::chrono::milliseconds kAnswerWait{30000};
inline std::vector<std::string> gLog;
// The window that waits for the lobby connection's events (0: none).
inline HWND gLobbyTarget = 0;
// The lobby connection told the main window it is connected.
inline bool gLobbyConnected = false;

// The main window's part: each whole packet goes to the waiting window, and
// every other event of the connection too.
inline LRESULT MainProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m != kLobbySocket) return DefWindowProc(h, m, w, l);
  const uint32_t event = LOWORD(static_cast<uintptr_t>(l));
  if (event != FD_READ) {
    if (event == FD_CONNECT) gLobbyConnected = WSAGETSELECTERROR(l) == 0;
    if (gLobbyTarget != 0) SendMessage(gLobbyTarget, kLobbySocket, w, l);
    return 0;
  }
  // A box the window opens for a packet runs its own loop: notes that come
  // meanwhile must not hand the same packet over again.
  static bool reading = false;
  if (reading || !LobbyLinkReceive()) return 0;
  reading = true;
  struct Done {
    ~Done() { reading = false; }
  } done;
  for (;;) {
    const LobbyCut cut = LobbyCutReceived(LobbyLinkPeek());
    if (cut.status != LobbyCut::kPacket || gLobbyTarget == 0) return 0;
    SendMessage(gLobbyTarget, kLobbySocket, w, MAKELPARAM(FD_READ, 0));
    if (!LobbyLinkIsOpen()) return 0;
    LobbyLinkConsume(cut.size);
  }
}

class NetWindowTest : public controltest::WindowSystemTest {
 protected:
  NetWindowTest() : folder_(testsupport::BuildPath(FEN_CONTENT_DIR)) {}
  void SetUp() override {
    WindowSystemTest::SetUp();
    WSADATA data;
    ASSERT_EQ(WSAStartup(0x0002, &data), 0);
    ASSERT_TRUE(MenuTextTableLoad(content::kTextArchive, content::kMenuTextMember));
    ASSERT_TRUE(Register("Main", MainProc));
    main = Popup("Main", 0, 0, 800, 600);
    SetPrimaryWindow(main);
    gAppContext.mainWindow = main;
    gAppContext.acceleratorWindow = main;
    gLog.clear();
    gLobbyTarget = 0;
    gLobbyConnected = false;
  }
  void TearDown() override {
    SkinMessageBoxEnd(0);
    scripted::Reset();
    LobbyLinkClose();
    gLobbyTarget = 0;
    gAppContext.mainWindow = 0;
    gAppContext.acceleratorWindow = 0;
    gAppContext.acceleratorTable = 0;
    WSACleanup();
    WindowSystemTest::TearDown();
    gSkinMessageBox.window = 0;
  }

  // The server's side of the lobby connection, once the game has connected.
  void Accept() {
    auto accepted = listener.Accept(static_cast<int>(kAnswerWait.count()));
    ASSERT_TRUE(accepted) << "the game never connected to the scripted server";
    server = std::move(*accepted);
  }
  // Runs the game's messages until done(), for as long as a loaded machine
  // may need for a loopback server's answer (the deadline is time, not a
  // count of rounds that events can cut short); returns as soon as done().
  bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + kAnswerWait;
    for (;;) {
      PumpWaiting();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      backend.WaitForEvents(10);
    }
  }
  // Runs the game's messages until the lobby connection is connected (what
  // it sends before is held back and would wait for a later send).
  bool PumpUntilConnected() { return PumpUntil([] { return gLobbyConnected; }); }
  void PumpFor(int rounds) {
    for (int i = 0; i < rounds; ++i) {
      PumpWaiting();
      backend.WaitForEvents(2);
    }
  }
  std::string Request(uint32_t type, size_t total) {
    return lobbytest::ServerRequest(server, type, total, [this](auto done) { return PumpUntil(done); });
  }
  bool NothingSent() {
    PumpFor(20);
    char byte;
    return ::recv(server.fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
  }
  // Runs `open` (which shows a skinned box) and reads the box it opened;
  // `answer` ends it.
  struct Box {
    std::string text;
    COLORREF colour = 0;
  };
  Box BoxOf(std::function<void()> open, intptr_t answer = 0) {
    Box seen;
    bool done = false;
    scripted::Later(open, true);
    scripted::Later([&] {
      ++gBoxesEnded;
      seen = {gSkinMessageBox.text, gSkinMessageBox.colour};
      SkinMessageBoxEnd(answer);
      done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    scripted::Reset();
    return seen;
  }
  // The connection's event as the main window hears it, at once, so that a
  // box it opens is open while the next scripted step runs. A read waits
  // first until the game's side has taken every byte the server sent: a
  // loaded machine may carry them across the loopback after the send returns.
  void Note(uint32_t event) {
    if (event == FD_READ) {
      EXPECT_TRUE(ServerBytesTaken()) << "the game's socket never took the server's bytes";
    }
    SendMessage(main, kLobbySocket, 0, MAKELPARAM(event, 0));
  }
  // Whether the game's side acknowledged everything the scripted server sent
  // (true at once without a scripted server).
  bool ServerBytesTaken() {
    const auto end = std::chrono::steady_clock::now() + kAnswerWait;
    for (;;) {
      int unacknowledged = 0;
      if (!server.valid() || ::ioctl(server.fd(), SIOCOUTQ, &unacknowledged) != 0 || unacknowledged == 0) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // The window's picture against the golden `name` in the current pixel layout.
  bool MatchesGolden(HWND window, const char* name, bool rgb555) {
    return RepaintedMatches(window, testsupport::SourcePath(FEN_NET_WINDOWS_GOLDEN_DIR) / name, rgb555);
  }

  uint32_t gBoxesEnded = 0;   // boxes BoxOf has read and ended
  ScopedGameFolder folder_;
  testsupport::TcpListener listener;
  testsupport::Socket server;
  HWND main = 0;
};

}  // namespace nettestwin
