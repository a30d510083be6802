// The Change Lobby window against a scripted server: the lobby list walk and
// its changes, entering a listed lobby or creating a new one by its whole
// name, the refusals, success with a fresh lobby, chat lines passed to the
// lobby, and its picture.
#include <gtest/gtest.h>

#include <string>

#include "multiplayer/net/lobby_messages.h"
#include "online/lobby/change_lobby_window.h"
#include "online/lobby/list_items.h"
#include "online/lobby/tests/lobby_window_fixture.h"
#include "platform/display/display_device.h"
#include "platform/records/packed.h"
#include "w95_lib/text/line_fill.h"

namespace {

using namespace lobbytestwin;

// Builds the server's answer in the list walk. The key identifies the lobby, while the index is
// its place in the walk; an empty name with index -1 ends it.
std::string LobbyEntry(const char* name, uint32_t users, int32_t index, uint32_t key) {
  LobbyLobbyEntryReply r{};
  SetFieldText(r.name, name);
  r.users = users;
  r.index = index;
  r.key = key;
  return LobbyPacketBytes(r, kLobbyLobbyEntry);
}

// The first value of a request lies after 13 bytes of header, which makes a request with one value
// 17 bytes long. In an enter request the same place holds the lobby's key.
uint32_t IndexOf(const std::string& request) {
  return ReadLE<uint32_t>(reinterpret_cast<const uint8_t*>(request.data()) + 13);
}

class ChangeLobbyTest : public LobbyWindowTest {
 protected:
  // The lobby, then Change Lobby over it with "Plaza" (3 users, key 1) and
  // "Duel" (key 2) listed.
  void OpenListed() {
    Open();
    SendMessage(gLobbyWindow.window, WM_COMMAND, kLobbyChangeLobby, 0);
    ASSERT_NE(ChangeLobbyWindow(), 0u);
    EXPECT_EQ(gLobbyTarget, ChangeLobbyWindow());
    // The walk is driven by the answers: the window asks for index 0 on opening, and each entry
    // served makes it ask for the next one. The final -1 leaves no request waiting.
    EXPECT_EQ(IndexOf(Request(kLobbyLobbyNext, 17)), 0u);
    ServeAndPump(LobbyEntry("Plaza", 3, 0, 1));
    EXPECT_EQ(IndexOf(Request(kLobbyLobbyNext, 17)), 1u);
    ServeAndPump(LobbyEntry("Duel", 2, 1, 2));
    EXPECT_EQ(IndexOf(Request(kLobbyLobbyNext, 17)), 2u);
    ServeAndPump(LobbyEntry("", 0, -1, 0));
  }
  HWND List() { return GetDlgItem(ChangeLobbyWindow(), kChangeLobbyList); }
  int32_t Count() { return static_cast<int32_t>(SendMessage(List(), LB_GETCOUNT, 0, 0)); }
  // Fills in both fields and presses Change. SendMessage returns after the command is handled, so
  // the request can be checked at once.
  void Submit(const std::string& name, const char* password) {
    SetWindowText(GetDlgItem(ChangeLobbyWindow(), kChangeLobbyName), name.c_str());
    SetWindowText(GetDlgItem(ChangeLobbyWindow(), kChangeLobbyPassword), password);
    SendMessage(ChangeLobbyWindow(), WM_COMMAND, kChangeLobbyChange, 0);
  }
};

// Follows the list through a repeated entry, a lobby created elsewhere and two closings, which are
// matched by key.
TEST_F(ChangeLobbyTest, TheListFollowsTheServer) {
  OpenListed();
  EXPECT_EQ(Count(), 2);
  // Key 1 is Plaza's, so the count stays at 2; the entry's index 2 still moves the walk on to 3.
  ServeAndPump(LobbyEntry("Plaza", 9, 2, 1));   // listed: not added, the next still asked for
  EXPECT_EQ(IndexOf(Request(kLobbyLobbyNext, 17)), 3u);
  EXPECT_EQ(Count(), 2);
  LobbyLobbyCreatedReply created{};
  SetFieldText(created.name, "Fresh");
  created.key = 5;
  ServeAndPump(LobbyPacketBytes(created, kLobbyLobbyCreated));
  EXPECT_EQ(Count(), 3);
  // No listed lobby has key 99, so nothing is removed; key 2 then takes Duel out and Fresh moves
  // up to row 1.
  ServeAndPump(LobbyPacketBytes(LobbyValuePacket{{}, 99}, kLobbyLobbyClosed));
  EXPECT_EQ(Count(), 3);
  ServeAndPump(LobbyPacketBytes(LobbyValuePacket{{}, 2}, kLobbyLobbyClosed));
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(ListItemText(List(), 1), "Fresh");

  // Chat lines and the lobby's own replies reach the lobby behind.
  ServeAndPump(Relayed("bob> ", "still here"));
  EXPECT_EQ(LineAt(0), "bob> |still here");
}

// The typed name decides the request: an exact match in the list enters that lobby by key, another
// name asks for a new lobby.
TEST_F(ChangeLobbyTest, AListedNameEntersAndAnyOtherCreates) {
  OpenListed();
  Submit("Plaza", "pw");
  const std::string enter = Request(kLobbyEnterLobby, 49);
  EXPECT_EQ(IndexOf(enter), 1u);
  // The password starts at byte 17, after the key. The explicit length keeps the closing zero in
  // the comparison.
  EXPECT_EQ(enter.substr(17, 3), std::string("pw\0", 3));

  Submit("plaza", "");   // another case is another name
  EXPECT_EQ(Request(kLobbyCreateLobby, 173).substr(13, 6), std::string("plaza\0", 6));
  const std::string longName = "A lobby with a name of more than nineteen characters";
  Submit(longName, "");
  // The name has 52 characters; it must arrive uncut, with its closing zero.
  EXPECT_EQ(Request(kLobbyCreateLobby, 173).substr(13, longName.size() + 1), longName + '\0');

  const Box empty = AwaitBox([&] { Submit("", ""); });
  EXPECT_EQ(empty.text, MenuText(62));
  EXPECT_TRUE(NothingSent());
}

// Runs the refusals one after another on the same window, then a success, which must replace the
// lobby behind it.
TEST_F(ChangeLobbyTest, RefusalsKeepTheWindowAndSuccessEntersAFreshLobby) {
  OpenListed();
  Submit("Plaza", "wrong");
  // Takes the request off the server's side, so that the later check for kLobbyEnter starts clean.
  Request(kLobbyEnterLobby, 49);
  // Each row gives the reply, its result and the menu text expected. Results without a text of
  // their own, such as 9 for entering and 4 for creating, fall back on text 13.
  struct Refusal {
    uint32_t type, result, text;
  } refusals[] = {{kLobbyEnterLobbyResult, 0, 63}, {kLobbyEnterLobbyResult, 1, 64},
                  {kLobbyEnterLobbyResult, 2, 7},  {kLobbyEnterLobbyResult, 9, 13},
                  {kLobbyCreateLobbyResult, 0, 66}, {kLobbyCreateLobbyResult, 4, 13}};
  for (const Refusal& r : refusals) {
    const Box box = AwaitBox([&] { Serve(LobbyPacketBytes(LobbyValuePacket{{}, r.result}, r.type)); });
    EXPECT_EQ(box.text, MenuText(r.text)) << r.type << "/" << r.result;
    EXPECT_EQ(box.colour, RGB(250, 250, 250));
    ASSERT_NE(ChangeLobbyWindow(), 0u);
  }
  const HWND oldLobby = gLobbyWindow.window;
  // Result 3 is the success: Change Lobby closes and a new lobby window sends its own enter
  // request.
  ServeAndPump(LobbyPacketBytes(LobbyValuePacket{{}, 3}, kLobbyEnterLobbyResult));
  EXPECT_EQ(ChangeLobbyWindow(), 0u);
  ASSERT_NE(gLobbyWindow.window, 0u);
  EXPECT_NE(gLobbyWindow.window, oldLobby);
  Request(kLobbyEnter, 21);
  EXPECT_EQ(gLobbyTarget, gLobbyWindow.window);
  // The welcome line is posted, so messages must run before it can be counted.
  PumpFor(5);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(LineAt(0), FillLine(MenuText(65), {"Plaza"}) + "|");
  EXPECT_EQ(ChatListEntry(gLobbyParts.chatView, 0)[2], 0) << "yellow";
}

TEST_F(ChangeLobbyTest, CancelGivesThePacketsBackToTheLobby) {
  OpenListed();
  SendMessage(ChangeLobbyWindow(), WM_COMMAND, kChangeLobbyCancel, 0);
  EXPECT_EQ(ChangeLobbyWindow(), 0u);
  EXPECT_EQ(gLobbyTarget, gLobbyWindow.window);
  EXPECT_EQ(gAppContext.acceleratorWindow, gLobbyWindow.window);
}

// Runs the picture test once for each of the two 16-bit pixel layouts.
class ChangeLobbyPicture : public ChangeLobbyTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(ChangeLobbyPicture, ListedLobbies) {
  // Chosen before the windows open, so that they are drawn in this layout from the start.
  DisplaySelectPixelLayout(GetParam());
  OpenListed();
  SendMessage(List(), LB_SETCURSEL, 1, 0);
  SetWindowText(GetDlgItem(ChangeLobbyWindow(), kChangeLobbyName), "Duel");
  EXPECT_TRUE(MatchesGolden(ChangeLobbyWindow(), "change_lobby.txt", GetParam() == PixelLayout::Rgb555));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChangeLobbyPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

}  // namespace
