// The Change Password window on the null backend with the sample content
// set, over the game's lobby connection to a scripted server on the
// loopback: the checks before anything is sent, the request as the server
// reads it, the replies, Tab, Cancel, the lost connection, and its picture
// in both pixel layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/password_window.h"
#include "multiplayer/windows/tests/lobby_server_reads.h"
#include "platform/display/display_device.h"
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

#include <sys/socket.h>

namespace {

using namespace plat;

constexpr uint32_t kNoteMessage = WM_USER + 200;
constexpr uint32_t kLobbySocket = WM_USER + 101;
std::vector<std::string> gLog;

// The main window's part: each whole packet goes to the window that waits
// for lobby traffic, and the loss of the connection too.
LRESULT MainProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m != kNoteMessage) return DefWindowProc(h, m, w, l);
  const uint32_t event = LOWORD(static_cast<uintptr_t>(l));
  if (event == FD_CLOSE && ChangePasswordWindow() != 0) SendMessage(ChangePasswordWindow(), kLobbySocket, w, l);
  // A box the window opens for a packet runs its own loop: notes that come
  // meanwhile must not hand the same packet over again.
  static bool reading = false;
  if (event != FD_READ || reading || !LobbyLinkReceive()) return 0;
  reading = true;
  struct Done {
    ~Done() { reading = false; }
  } done;
  for (;;) {
    const LobbyCut cut = LobbyCutReceived(LobbyLinkPeek());
    if (cut.status != LobbyCut::kPacket || ChangePasswordWindow() == 0) return 0;
    SendMessage(ChangePasswordWindow(), kLobbySocket, w, MAKELPARAM(FD_READ, 0));
    if (!LobbyLinkIsOpen()) return 0;
    LobbyLinkConsume(cut.size);
  }
}

class PasswordWindowTest : public controltest::WindowSystemTest {
 protected:
  PasswordWindowTest() : folder_(testsupport::BuildPath(FEN_CONTENT_DIR)) {}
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
    PasswordWindowCalls& c = gPasswordWindowCalls;
    c = PasswordWindowCalls{};
    c.setLobbyTarget = [](HWND w) { gLog.push_back(w != 0 ? "target" : "no target"); };
    c.playButtonSound = [] { gLog.push_back("sound"); };
    c.keepOwnId = [](const char* id) { gLog.push_back(std::string("own ") + id); };
    c.storeLobbyId = [](const char* id) { gLog.push_back(std::string("setup ") + id); };
    c.clearLoggedIn = [] { gLog.push_back("logged out"); };
    c.openLobby = [] { gLog.push_back("lobby"); };
    c.openLogin = [] { gLog.push_back("login"); };
    c.openConnect = [] { gLog.push_back("connect"); };

    uint8_t started = 0;
    ASSERT_TRUE(gLobbyConnection.Connect(main, kNoteMessage, "127.0.0.1", listener.port(), &started));
    auto accepted = listener.Accept();
    ASSERT_TRUE(accepted);
    server = std::move(*accepted);
    PumpFor(50);
  }
  void TearDown() override {
    if (ChangePasswordWindow() != 0) DestroyWindow(ChangePasswordWindow());
    SkinMessageBoxEnd(0);
    scripted::Reset();
    LobbyLinkClose();
    gPasswordWindowCalls = PasswordWindowCalls{};
    gAppContext.mainWindow = 0;
    gAppContext.acceleratorWindow = 0;
    gAppContext.acceleratorTable = 0;
    WSACleanup();
    WindowSystemTest::TearDown();
    gSkinMessageBox.window = 0;
  }

  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
      PumpWaiting();
      if (done()) return true;
      backend.WaitForEvents(10);
    }
    return false;
  }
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
  HWND Open() {
    EXPECT_TRUE(ChangePasswordWindowCreate(main, 0, "player", "old"));
    Request(kLobbyPasswordNoticeAsk, 13);
    return ChangePasswordWindow();
  }
  void Fill(const char* current, const char* next, const char* confirmation) {
    SetWindowText(GetDlgItem(ChangePasswordWindow(), kPasswordCurrentEdit), current);
    SetWindowText(GetDlgItem(ChangePasswordWindow(), kPasswordNewEdit), next);
    SetWindowText(GetDlgItem(ChangePasswordWindow(), kPasswordConfirmEdit), confirmation);
  }
  // Runs `open` (which shows a skinned box) and reads the box it opened.
  struct Box {
    std::string text;
    COLORREF colour = 0;
  };
  Box BoxOf(std::function<void()> open) {
    Box seen;
    bool done = false;
    scripted::Later(open, true);
    scripted::Later([&] {
      seen = {gSkinMessageBox.text, gSkinMessageBox.colour};
      SkinMessageBoxEnd(0);
      done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    scripted::Reset();
    return seen;
  }
  // The connection's event as the main window hears it, at once (loopback
  // bytes are there as soon as the server's send returns), so that a box it
  // opens is open while the next scripted step runs.
  void Note(uint32_t event) { SendMessage(main, kNoteMessage, 0, MAKELPARAM(event, 0)); }
  Box OkBox() {
    return BoxOf([] { SendMessage(ChangePasswordWindow(), WM_COMMAND, kPasswordOk, 0); });
  }

  ScopedGameFolder folder_;
  testsupport::TcpListener listener;
  testsupport::Socket server;
  HWND main = 0;
};

TEST_F(PasswordWindowTest, RefusedInputSendsNothingAndKeepsTheFields) {
  Open();
  struct Case {
    const char* current;
    const char* next;
    const char* confirmation;
    uint32_t text;
  } cases[] = {
      {"", "abcd", "abcd", 67},     // a field empty
      {"old", "abc", "abc", 68},    // three characters
      {"old", "abcd", "abc", 68},   // a confirmation of three
      {"old", "abcd", "ABCD", 70},  // differs only in letter case
  };
  for (const Case& c : cases) {
    Fill(c.current, c.next, c.confirmation);
    const Box box = OkBox();
    EXPECT_EQ(box.text, MenuText(c.text)) << c.next << "/" << c.confirmation;
    EXPECT_EQ(box.colour, kSkinInfoColour);
    EXPECT_TRUE(NothingSent()) << c.next << "/" << c.confirmation;
    ASSERT_NE(ChangePasswordWindow(), 0u);
    EXPECT_EQ(GetWindowText(GetDlgItem(ChangePasswordWindow(), kPasswordConfirmEdit)), c.confirmation);
  }
}

TEST_F(PasswordWindowTest, ChangeRefusedThenDoneLogsIntoTheLobby) {
  const HWND window = Open();
  EXPECT_EQ(GetFocus(), GetDlgItem(window, kPasswordNewEdit));
  EXPECT_EQ(gAppContext.acceleratorWindow, window);
  ASSERT_TRUE(server.SendAll(LobbyBuildTextReply(kLobbyPasswordNotice, "Four to nine characters")));
  EXPECT_TRUE(PumpUntil([&] {
    return GetWindowText(GetDlgItem(window, kPasswordNoticeEdit)) == "Four to nine characters";
  }));

  Fill("old", "abcd", "abcd");
  SendMessage(window, WM_COMMAND, kPasswordOk, 0);
  const std::string request = Request(kLobbyChangePassword, 413);
  ASSERT_EQ(request.size(), 413u);
  EXPECT_EQ(request.substr(13, 7), std::string("player\0", 7));
  EXPECT_EQ(request.substr(141, 4), std::string("old\0", 4));
  EXPECT_EQ(request.substr(269, 5), std::string("abcd\0", 5));
  EXPECT_EQ(request.substr(397), std::string(16, '\0'));

  struct Refusal {
    uint32_t code;
    uint32_t text;
  } refusals[] = {{9, 13}};   // the codes' texts are the reply reader's tests
  for (const Refusal& r : refusals) {
    const Box box = BoxOf([&] {
      server.SendAll(LobbyPacketBytes(LobbyValuePacket{{}, r.code}, kLobbyChangePasswordResult));
      Note(FD_READ);
    });
    EXPECT_EQ(box.text, MenuText(r.text)) << r.code;
    EXPECT_EQ(box.colour, kSkinErrorColour);
    ASSERT_EQ(ChangePasswordWindow(), window);
  }

  gLog.clear();
  ASSERT_TRUE(server.SendAll(LobbyPacketBytes(LobbyValuePacket{{}, 0}, kLobbyChangePasswordResult)));
  EXPECT_TRUE(PumpUntil([] { return ChangePasswordWindow() == 0; }));
  EXPECT_EQ(gLog, (std::vector<std::string>{"no target", "setup player", "lobby"}));
  EXPECT_EQ(gAppContext.acceleratorWindow, main);
  EXPECT_TRUE(gLobbyConnection.GetSocket() != INVALID_SOCKET) << "the lobby keeps the connection";
}

TEST_F(PasswordWindowTest, TabWalksTheFourEdits) {
  const HWND window = Open();
  const int order[] = {kPasswordConfirmEdit, kPasswordIdEdit, kPasswordCurrentEdit, kPasswordNewEdit};
  for (int id : order) {
    SendMessage(window, WM_COMMAND, kPasswordTab, 0);
    EXPECT_EQ(GetFocus(), GetDlgItem(window, id)) << id;
  }
  SetFocus(GetDlgItem(window, kPasswordOk));
  SendMessage(window, WM_COMMAND, kPasswordTab, 0);
  EXPECT_EQ(GetFocus(), GetDlgItem(window, kPasswordIdEdit));
}

TEST_F(PasswordWindowTest, CancelGoesBackToTheLoginOverTheSameConnection) {
  Open();
  gLog.clear();
  SendMessage(ChangePasswordWindow(), WM_COMMAND, kPasswordCancel, 0);
  EXPECT_EQ(ChangePasswordWindow(), 0u);
  EXPECT_EQ(gLog, (std::vector<std::string>{"sound", "no target", "login"}));
  EXPECT_TRUE(gLobbyConnection.GetSocket() != INVALID_SOCKET);
}

TEST_F(PasswordWindowTest, LostConnectionTellsThePlayerAndGoesBackToConnect) {
  Open();
  gLog.clear();
  const Box box = BoxOf([this] {
    server = testsupport::Socket();
    Note(FD_CLOSE);
  });
  EXPECT_EQ(box.text, MenuText(5));
  EXPECT_EQ(box.colour, kSkinErrorColour);
  EXPECT_TRUE(PumpUntil([] { return ChangePasswordWindow() == 0; }));
  EXPECT_EQ(gLog, (std::vector<std::string>{"no target", "logged out", "connect"}));
  EXPECT_EQ(gLobbyConnection.GetSocket(), INVALID_SOCKET);
}

TEST_F(PasswordWindowTest, GoingBackKeepsTheConnection) {
  Open();
  gLog.clear();
  SendMessage(ChangePasswordWindow(), WM_SKIN_CANCEL, 0, 0);
  EXPECT_EQ(ChangePasswordWindow(), 0u);
  EXPECT_EQ(gLog, (std::vector<std::string>{"no target", "logged out", "connect"}));
  EXPECT_TRUE(gLobbyConnection.GetSocket() != INVALID_SOCKET);
}

class PasswordWindowPicture : public PasswordWindowTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(PasswordWindowPicture, DrawnWithNoticeAndFields) {
  DisplaySelectPixelLayout(GetParam());
  const HWND window = Open();
  ASSERT_TRUE(server.SendAll(LobbyBuildTextReply(kLobbyPasswordNotice, "Four to nine characters")));
  ASSERT_TRUE(PumpUntil([&] { return !GetWindowText(GetDlgItem(window, kPasswordNoticeEdit)).empty(); }));
  Fill("old", "abcd", "");
  InvalidateRect(window, nullptr, true);
  UpdateWindow(window);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) UpdateWindow(child);
  PumpWaiting();
  Rect r;
  GetWindowRect(window, &r);
  EXPECT_TRUE(controlgolden::Matches(testsupport::SourcePath(FEN_NET_WINDOWS_GOLDEN_DIR) / "change_password.txt",
                                     Capture(window), r.width(), r.height(), GetParam() == PixelLayout::Rgb555));
}

INSTANTIATE_TEST_SUITE_P(Layouts, PasswordWindowPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

}  // namespace
