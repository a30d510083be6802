// The lobby with lobbyd on the loopback and two more users speaking the
// protocol: the walk fills the list and the title; users come and go; chat
// both ways with the echo not relayed back; a whisper reaches one; "/help";
// the friends list; invitations and barter proposals answered; Change Lobby
// creates a lobby that a third user enters with the wrong and the right
// password; and lobbyd's end takes the lobby back to the Connect window.
#include <gtest/gtest.h>
#include <sodium.h>

#include <memory>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/skin/notice_popup.h"
#include "online/lobby/change_lobby_window.h"
#include "online/lobby/list_items.h"
#include "online/lobby/tests/lobby_window_fixture.h"
#include "platform/records/packed.h"
#include "servers/lobbyd/tests/lobbyd_on_loopback.h"
#include "w95_lib/text/line_fill.h"

namespace {

using namespace lobbytestwin;
using testsupport::Socket;

uint32_t PacketWord(const std::string& s, size_t at) { return ReadLE<uint32_t>(s.data() + at); }

// One packet as the game cuts it from the stream, or none within the time.
std::optional<std::string> ReadPacket(Socket& s, int timeoutMs = 5000) {
  auto head = s.ReceiveExactly(8, timeoutMs);
  if (!head) return std::nullopt;
  std::string p = *head;
  if (PacketWord(p, 0) != 0) {
    p += *s.ReceiveExactly(5);
    p += *s.ReceiveExactly(PacketWord(p, 8) - 13);
    return p;
  }
  p += *s.ReceiveExactly(static_cast<uint8_t>(p[7]) + 4u);
  p += *s.ReceiveExactly(static_cast<uint8_t>(p[11 + static_cast<uint8_t>(p[7])]));
  return p;
}

// Skips packets until one of `type` (chat lines have type 0 here).
std::optional<std::string> Await(Socket& s, uint32_t type) {
  for (int i = 0; i < 50; ++i) {
    auto p = ReadPacket(s);
    if (!p) return std::nullopt;
    if ((PacketWord(*p, 0) == 0 ? 0 : PacketWord(*p, 4)) == type) return p;
  }
  return std::nullopt;
}

std::string ChatText(const std::string& line) {
  auto parts = LobbyReadChatLine(AsBytes(line));
  return parts ? parts->name + parts->text : "?";
}

// The login window's part: the replies before the lobby opens are read and
// dropped; the account's result opens the lobby.
bool gAccountDone = false;
bool gConnected = false;
LRESULT LoginStandIn(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m == kLobbySocketMessage && LOWORD(static_cast<uintptr_t>(l)) == FD_CONNECT) gConnected = true;
  if (m == kLobbySocketMessage && LOWORD(static_cast<uintptr_t>(l)) == FD_READ) {
    const auto waiting = LobbyLinkPeek();
    if (waiting.size() >= 8 && ReadLE<uint32_t>(waiting.data() + 4) == kLobbyAccountResult) gAccountDone = true;
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

class LobbydWalkTest : public LobbyWindowTest {
 protected:
  void SetUp() override {
    LobbyWindowTest::SetUp();   // connects to the scripted listener, which stays unused
    LobbyLinkClose();
    std::string error;
    ASSERT_TRUE(lobbyd_.Start(&error)) << error;
  }
  void TearDown() override {
    lobbyd_.Stop();
    LobbyWindowTest::TearDown();
  }

  // The game logs in as "alpha" and opens the lobby.
  void GameEnters() {
    gLobbyCalls.localPlayerName = [] { return std::string("alpha"); };
    ASSERT_TRUE(Register("LoginStandIn", LoginStandIn));
    const HWND login = Popup("LoginStandIn", 0, 0, 10, 10);
    gLobbyTarget = login;
    gAccountDone = gConnected = false;
    uint8_t started = 0;
    ASSERT_TRUE(gLobbyConnection.Connect(main, kLobbySocket, "127.0.0.1", lobbyd_.LobbyPort(), &started));
    const std::string stream = LobbyLoginStream("alpha");
    const std::string withoutEnter = stream.substr(0, stream.size() - 21);
    ASSERT_TRUE(PumpUntil([] { return gConnected; }));
    // The stream's packets carry their checksums already: sent as they are.
    ASSERT_TRUE(gLobbyConnection.TcpSocket::Send(withoutEnter.data(), static_cast<int32_t>(withoutEnter.size())));
    ASSERT_TRUE(PumpUntil([] { return gAccountDone; }));
    gLobbyConnection.connected = true;
    DestroyWindow(login);
    ASSERT_TRUE(LobbyWindowCreate(main, 0, 1));
  }
  // Another user, logged in and in the lobby, with its login replies read.
  Socket User(const std::string& id) {
    auto s = testsupport::ConnectLoopback(lobbyd_.LobbyPort());
    EXPECT_TRUE(s);
    s->SendAll(LobbyLoginStream(id));
    EXPECT_TRUE(Await(*s, kLobbyUserListWalk));
    return std::move(*s);
  }
  void Command(int id) { SendMessage(gLobbyWindow.window, WM_COMMAND, static_cast<WPARAM>(id), 0); }
  bool Listed(const std::string& name) {
    for (int32_t i = 0; i < Users(); ++i) {
      if (UserAt(i) == name) return true;
    }
    return false;
  }
  void Select(const std::string& name) {
    for (int32_t i = 0; i < Users(); ++i) {
      if (UserAt(i) == name) SendMessage(gLobbyParts.userList, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
  }
  void Say(const char* text) {
    gClock += 1000;
    SetWindowText(gLobbyWindow.chatInput, text);
    Command(kLobbySend);
  }
  bool LineShown(const std::string& entry) {
    return PumpUntil([&] {
      for (int32_t i = 0; i < Lines(); ++i) {
        if (LineAt(i) == entry) return true;
      }
      return false;
    });
  }

  LobbydOnLoopback lobbyd_;
};

TEST_F(LobbydWalkTest, ThreeUsersChatWhisperInviteAndChangeLobbies) {
  Socket bravo = User("bravo");
  GameEnters();
  ASSERT_TRUE(PumpUntil([&] { return Listed("alpha") && Listed("bravo") && Title().find("(2)") != std::string::npos; }))
      << Title();
  Socket charlie = User("charlie");
  ASSERT_TRUE(PumpUntil([&] { return Listed("charlie"); })) << "reply 7";
  EXPECT_NE(Title().find("(3)"), std::string::npos);

  // Chat both ways; the own line is the echo only.
  ASSERT_TRUE(bravo.SendAll(LobbyBuildChatRequest({{}, "bravo> ", {}, "hi all"})));
  EXPECT_TRUE(LineShown("bravo> |hi all"));
  Say("hello (a)");
  auto heard = Await(bravo, 0);
  ASSERT_TRUE(heard);
  while (ChatText(*heard) != "alpha> hello (a)") ASSERT_TRUE(heard = Await(bravo, 0));
  PumpFor(20);
  int echoes = 0;
  for (int32_t i = 0; i < Lines(); ++i) echoes += LineAt(i) == "alpha> |hello (a)";
  EXPECT_EQ(echoes, 1);

  // A whisper reaches charlie and not bravo.
  Select("charlie");
  gClock += 1000;
  SetWindowText(gLobbyWindow.chatInput, "secret");
  Command(kLobbyWhisper);
  auto whisper = Await(charlie, 0);
  while (whisper && ChatText(*whisper).find("secret") == std::string::npos) whisper = Await(charlie, 0);
  ASSERT_TRUE(whisper);
  bool bravoHeard = false;
  while (auto p = ReadPacket(bravo, 300)) bravoHeard |= ChatText(*p).find("secret") != std::string::npos;
  EXPECT_FALSE(bravoHeard);

  // "/help" is answered by the server.
  gClock += 1000;
  Command(kLobbyHelp);
  EXPECT_TRUE(PumpUntil([&] { return LinesFrom(0).back().find("/w") != std::string::npos; }));

  // Friends: bravo is added and listed between two lines of dashes.
  Select("bravo");
  Command(kLobbyTabFriends);
  Command(kLobbyFriendAddButton);
  EXPECT_TRUE(LineShown("|" + std::string(MenuText(216))));
  Command(kLobbyFriendsShow);
  EXPECT_TRUE(LineShown("|" + std::string(45, '-')));
  EXPECT_TRUE(LineShown("|" + FillLine(MenuText(212), {1})));

  // An invitation (134) answered with 133; a barter proposal (108) declined with 107.
  ASSERT_TRUE(bravo.SendAll(LobbyBuildChatRequest({{}, "bravo> ", {}, "/invite alpha"})));
  ASSERT_TRUE(PumpUntil([] { return gNoticePopup.window != 0; }));
  EXPECT_EQ(std::string(gNoticePopup.text), FillLine(MenuText(264), {"bravo"}));
  SendMessage(gLobbyWindow.window, kLobbyNoticeFirst, 2, 0);
  DestroyWindow(gNoticePopup.window);
  ASSERT_TRUE(bravo.SendAll(LobbyBuildName(kLobbyBarterPropose, "alpha")));
  ASSERT_TRUE(PumpUntil([] { return std::string(gNoticePopup.text) == FillLine(MenuText(204), {"bravo"}); }));
  SendMessage(gLobbyWindow.window, kLobbyNoticeSecond, 1, 0);
  DestroyWindow(gNoticePopup.window);
  EXPECT_TRUE(Await(bravo, kLobbyBarterEnded)) << "the declined barter ends on the proposer's side";

  // Change Lobby creates "Den"; bravo, left behind, sees alpha go (35).
  Command(kLobbyTabMain);
  Command(kLobbyChangeLobby);
  ASSERT_NE(ChangeLobbyWindow(), 0u);
  PumpFor(20);
  SetWindowText(GetDlgItem(ChangeLobbyWindow(), kChangeLobbyName), "Den");
  SetWindowText(GetDlgItem(ChangeLobbyWindow(), kChangeLobbyPassword), "pw");
  SendMessage(ChangeLobbyWindow(), WM_COMMAND, kChangeLobbyChange, 0);
  EXPECT_TRUE(LineShown(FillLine(MenuText(65), {"Den"}) + "|"));
  EXPECT_EQ(ChangeLobbyWindow(), 0u);
  EXPECT_TRUE(Await(bravo, kLobbyUserLeft));

  // charlie finds Den, enters with the wrong password (7), then the right one.
  ASSERT_TRUE(charlie.SendAll(LobbyBuildValue(kLobbyLobbyNext, 0)));
  uint32_t denKey = 0;
  for (int i = 0; i < 10 && denKey == 0; ++i) {
    auto entry = Await(charlie, kLobbyLobbyEntry);
    ASSERT_TRUE(entry);
    if (static_cast<int32_t>(PacketWord(*entry, 145)) < 0) break;
    if (std::string(entry->c_str() + 13) == "Den") denKey = PacketWord(*entry, 149);
    charlie.SendAll(LobbyBuildValue(kLobbyLobbyNext, PacketWord(*entry, 145) + 1));
  }
  ASSERT_NE(denKey, 0u);
  LobbyEnterLobbyRequest enter{};
  enter.key = denKey;
  SetFieldText(enter.password, "wrong");
  charlie.SendAll(LobbyPacketBytes(enter, kLobbyEnterLobby));
  auto refused = Await(charlie, kLobbyEnterLobbyResult);
  ASSERT_TRUE(refused);
  EXPECT_EQ(PacketWord(*refused, 13), 2u);
  SetFieldText(enter.password, "pw");
  charlie.SendAll(LobbyPacketBytes(enter, kLobbyEnterLobby));
  auto entered = Await(charlie, kLobbyEnterLobbyResult);
  ASSERT_TRUE(entered);
  EXPECT_EQ(PacketWord(*entered, 13), 3u);
  LobbyEnterRequest greet{};   // the new lobby window's greeting moves charlie
  std::memcpy(greet.magic, "VORN", 4);
  charlie.SendAll(LobbyPacketBytes(greet, kLobbyEnter));
  ASSERT_TRUE(PumpUntil([&] { return Listed("charlie"); })) << "reply 7 in Den";
  EXPECT_TRUE(Await(bravo, kLobbyUserLeft)) << "charlie left the first lobby";

  // lobbyd ends: box 5, the Connect window, no window hears the connection.
  gLog.clear();
  const Box box = AwaitBox([&] { lobbyd_.Stop(); });
  EXPECT_EQ(box.text, MenuText(5));
  EXPECT_TRUE(PumpUntil([] { return gLobbyWindow.window == 0; }));
  EXPECT_EQ(gLobbyTarget, 0u);
  EXPECT_EQ(gLog, (std::vector<std::string>{"udp off", "logged out", "connect"}));
}

}  // namespace
