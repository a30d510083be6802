// The Change Password window on the null backend with the sample content
// set, over the game's lobby connection to a scripted server on the
// loopback: the checks before anything is sent, the request as the server
// reads it, the replies, Tab, Cancel, the lost connection, and its picture
// in both pixel layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/windows/password_window.h"
#include "multiplayer/windows/tests/net_window_fixture.h"
#include "platform/display/display_device.h"

namespace {

using namespace nettestwin;

// Runs the real window over a real socket: the calls it makes on its surroundings go into gLog, so
// that a test can check their order, while the lobby server is played by the fixture.
class PasswordWindowTest : public NetWindowTest {
 protected:
  void SetUp() override {
    NetWindowTest::SetUp();
    PasswordWindowCalls& c = gPasswordWindowCalls;
    c = PasswordWindowCalls{};
    c.setLobbyTarget = [](HWND w) {
      // MainProc passes the connection's events on to gLobbyTarget, so without this line the
      // server's replies would stay unread in the link.
      gLobbyTarget = w;
      gLog.push_back(w != 0 ? "target" : "no target");
    };
    c.playButtonSound = [] { gLog.push_back("sound"); };
    c.keepOwnId = [](const char* id) { gLog.push_back(std::string("own ") + id); };
    c.storeLobbyId = [](const char* id) { gLog.push_back(std::string("setup ") + id); };
    c.clearLoggedIn = [] { gLog.push_back("logged out"); };
    c.openLobby = [] { gLog.push_back("lobby"); };
    c.openLogin = [] { gLog.push_back("login"); };
    c.openConnect = [] { gLog.push_back("connect"); };

    uint8_t started = 0;
    ASSERT_TRUE(gLobbyConnection.Connect(main, kLobbySocket, "127.0.0.1", listener.port(), &started));
    Accept();
    ASSERT_TRUE(PumpUntilConnected()) << "the lobby connection never connected";
  }
  void TearDown() override {
    // A test may end with the window open. It goes first, while the calls table and the connection
    // it uses are still in place.
    if (ChangePasswordWindow() != 0) DestroyWindow(ChangePasswordWindow());
    gPasswordWindowCalls = PasswordWindowCalls{};
    NetWindowTest::TearDown();
  }

  HWND Open() {
    EXPECT_TRUE(ChangePasswordWindowCreate(main, 0, "player", "old"));
    // Opening the window sends a 13-byte request for the notice, a header with no body. Reading it
    // here leaves the server's socket empty, so that NothingSent and the next Request see just
    // what the test causes.
    Request(kLobbyPasswordNoticeAsk, 13);
    return ChangePasswordWindow();
  }
  // The id is not filled in: it comes from the create call in Open.
  void Fill(const char* current, const char* next, const char* confirmation) {
    SetWindowText(GetDlgItem(ChangePasswordWindow(), kPasswordCurrentEdit), current);
    SetWindowText(GetDlgItem(ChangePasswordWindow(), kPasswordNewEdit), next);
    SetWindowText(GetDlgItem(ChangePasswordWindow(), kPasswordConfirmEdit), confirmation);
  }
  Box OkBox() {
    // The box runs its own message loop inside this SendMessage; BoxOf reads the text and colour,
    // then ends the box so that the call can return.
    return BoxOf([] { SendMessage(ChangePasswordWindow(), WM_COMMAND, kPasswordOk, 0); });
  }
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
    // Input refused by the window itself shows in the info colour; a refusal by the server uses
    // kSkinErrorColour.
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
  // 413 bytes are the 13-byte header, three text fields of 128 and 16 more: 13 + 128 = 141, + 128
  // = 269, + 128 = 397, + 16 = 413. The texts end with a zero inside their fields, which is why
  // the strings compared are built with an explicit length.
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
    // The reply and its note both belong to the scripted step, so that the box is open when
    // BoxOf's next step reads it.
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
  // The window stops receiving the connection's events before the lobby opens over that same
  // connection.
  EXPECT_EQ(gLog, (std::vector<std::string>{"no target", "setup player", "lobby"}));
  EXPECT_EQ(gAppContext.acceleratorWindow, main);
  EXPECT_TRUE(gLobbyConnection.GetSocket() != INVALID_SOCKET) << "the lobby keeps the connection";
}

TEST_F(PasswordWindowTest, TabWalksTheFourEdits) {
  const HWND window = Open();
  // The focus starts on the new password's edit, so the first Tab reaches the confirmation, and
  // the walk then wraps round to the id.
  const int order[] = {kPasswordConfirmEdit, kPasswordIdEdit, kPasswordCurrentEdit, kPasswordNewEdit};
  for (int id : order) {
    SendMessage(window, WM_COMMAND, kPasswordTab, 0);
    EXPECT_EQ(GetFocus(), GetDlgItem(window, id)) << id;
  }
  // From a control that is not one of the edits, Tab starts at the id.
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
    // Drops the server's end; Note then reports the close at once, inside the scripted step,
    // without waiting for the network.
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
  // The same calls as after a lost connection, but the socket stays open; unlike the Cancel
  // button, this does not lead to the login.
  EXPECT_EQ(gLog, (std::vector<std::string>{"no target", "logged out", "connect"}));
  EXPECT_TRUE(gLobbyConnection.GetSocket() != INVALID_SOCKET);
}

class PasswordWindowPicture : public PasswordWindowTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(PasswordWindowPicture, DrawnWithNoticeAndFields) {
  DisplaySelectPixelLayout(GetParam());
  const HWND window = Open();
  ASSERT_TRUE(server.SendAll(LobbyBuildTextReply(kLobbyPasswordNotice, "Four to nine characters")));
  // The notice arrives over the network, so the picture must wait for it or it could be compared
  // with an empty notice field.
  ASSERT_TRUE(PumpUntil([&] { return !GetWindowText(GetDlgItem(window, kPasswordNoticeEdit)).empty(); }));
  Fill("old", "abcd", "");
  EXPECT_TRUE(MatchesGolden(window, "change_password.txt", GetParam() == PixelLayout::Rgb555));
}

INSTANTIATE_TEST_SUITE_P(Layouts, PasswordWindowPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

}  // namespace
