// The lobby window against a scripted lobby server: the user list walk and
// title, chat both ways with its echo and whispers, the flood limit's red
// line, the notice lines, boxes and popups of the replies, the guild page
// check, the emoticons of the chat input, the routing while the picker or
// the profile is open, the lost connection, and its pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/skin/notice_popup.h"
#include "online/lobby/chat_edit_emoticons.h"
#include "online/lobby/emoticon_sheet.h"
#include "online/lobby/lobby_report.h"
#include "online/lobby/tests/lobby_window_fixture.h"
#include "platform/cp949/cp949.h"
#include "platform/display/display_device.h"
#include "platform/records/packed.h"
#include "platform/win/controls/chat_edit.h"
#include "w95_lib/text/line_fill.h"

namespace {

using namespace lobbytestwin;

// Reads the 32-bit little-endian value that starts right after the 13-byte packet header. No
// length is checked here, so the request must hold at least 17 bytes.
uint32_t ValueOf(const std::string& request) {
  return ReadLE<uint32_t>(reinterpret_cast<const uint8_t*>(request.data()) + 13);
}

// The helpers act through window messages, as the controls would. SendMessage returns after the
// handler has run, but chat lines are posted, so tests pump before they look at the chat view.
class LobbyTest : public LobbyWindowTest {
 protected:
  // The lobby "Plaza" with alpha (level 3, mark 30) and beta listed.
  void OpenWithUsers() {
    Open();
    ServeAndPump(UserEntry(0, 11, "alpha", 3, 30));
    // The window answers entry i by asking for entry i + 1. Each of these requests has to be read
    // here, or a later Request or NothingSent would meet it.
    EXPECT_EQ(ValueOf(Request(kLobbyUserNext, 17)), 1u);
    ServeAndPump(UserEntry(1, 12, "beta", 12, 31));
    EXPECT_EQ(ValueOf(Request(kLobbyUserNext, 17)), 2u);
    // Index -1 ends the walk, and its name field then carries the lobby's title, not a user.
    ServeAndPump(UserEntry(-1, 0, "Plaza", 0, 0));
  }
  void Command(int id) { SendMessage(gLobbyWindow.window, WM_COMMAND, static_cast<WPARAM>(id), 0); }
  void Type(const char* text) { SetWindowText(gLobbyWindow.chatInput, text); }
  void Select(int32_t user) { SendMessage(gLobbyParts.userList, LB_SETCURSEL, static_cast<WPARAM>(user), 0); }
};

TEST_F(LobbyTest, UserListWalkFillsTheListAndTitle) {
  Open();
  ServeAndPump(LobbyBuildEmpty(kLobbyUserListWalk));
  EXPECT_EQ(ValueOf(Request(kLobbyUserNext, 17)), 0u);
  ServeAndPump(UserEntry(0, 11, "alpha", 3, 30));
  EXPECT_EQ(ValueOf(Request(kLobbyUserNext, 17)), 1u);
  ServeAndPump(UserEntry(1, 12, "alpha", 3, 30));   // listed already: still the next one is asked for
  EXPECT_EQ(ValueOf(Request(kLobbyUserNext, 17)), 2u);
  EXPECT_EQ(Users(), 1);
  // The second "alpha" had id 12 but the same name, so the name decides what is listed already.
  // The title counts list entries, 1, and not the two packets served.
  ServeAndPump(UserEntry(-1, 0, "Plaza", 0, 0));
  EXPECT_EQ(Title(), "Plaza (1)");
  // The record keeps the first entry's values: id 11, not 12. The size check guards the fixed
  // offsets below, the last of which reads bytes 394 to 397.
  const std::span<const uint8_t> record = UserListRecord(0);
  ASSERT_EQ(record.size(), 414u);
  EXPECT_EQ(ReadLE<uint32_t>(record.data() + 44), 3u);
  EXPECT_EQ(ReadLE<uint32_t>(record.data() + 92), 30u);
  EXPECT_EQ(ReadLE<uint32_t>(record.data() + 394), 11u);

  LobbyUserEnteredReply entered{};
  SetFieldText(entered.name, "beta");
  entered.userId = 13;
  struct Step {
    std::string packet;
    int32_t users;
    const char* title;
  } steps[] = {
      {LobbyPacketBytes(entered, kLobbyUserEntered), 2, "Plaza (2)"},
      {LobbyPacketBytes(entered, kLobbyUserEntered), 2, "Plaza (2)"},             // listed: no change
      {LobbyPacketBytes(LobbyValuePacket{{}, 99}, kLobbyUserLeft), 2, "Plaza (2)"},  // not listed
      {LobbyPacketBytes(LobbyValuePacket{{}, 11}, kLobbyUserLeft), 1, "Plaza (1)"},
  };
  // The steps build on each other: beta joins alpha, a repeat and the unknown id 99 change
  // nothing, then id 11 takes alpha away. Users leave by id, though they are matched by name when
  // they come.
  for (const Step& s : steps) {
    ServeAndPump(s.packet);
    EXPECT_EQ(Users(), s.users) << s.title;
    EXPECT_EQ(Title(), s.title);
  }
  EXPECT_EQ(UserAt(0), "beta");
  // An invalid list is emptied and asked for anew with a bare header of 13 bytes, which carries no
  // index.
  ServeAndPump(LobbyBuildEmpty(kLobbyUserListInvalid));
  Request(kLobbyUserListAgain, 13);
  EXPECT_EQ(Users(), 0);
}

TEST_F(LobbyTest, ChatTravelsBothWaysWithItsEchoAndWhispers) {
  OpenWithUsers();
  ServeAndPump(Relayed("bob> ", "hi (a)"));
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(LineAt(0), "bob> |hi (a)");

  // 1000 ms is past the 600 ms under which a line counts as quick, so the flood limit plays no
  // part in this test.
  gClock += 1000;
  Type("hello");
  Command(kLobbySend);
  // 21 bytes come before the strings, then "me> " and "hello" with a terminating zero each: 5 and
  // 6.
  auto sent = LobbyReadChatRequest(AsBytes(Request(kLobbyChat, 21 + 5 + 6)));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->name, "me> ");
  EXPECT_EQ(sent->text, "hello");
  EXPECT_EQ(sent->nameColour, (LobbyColour{0, 200, 200}));
  EXPECT_EQ(GetWindowText(gLobbyWindow.chatInput), "");
  PumpFor(5);
  ASSERT_EQ(Lines(), 2);
  EXPECT_EQ(LineAt(1), "me> |hello");
  // An entry begins with the three colour bytes of the name, so byte 1 is the green part.
  EXPECT_EQ(ChatListEntry(gLobbyParts.chatView, 1)[1], 200) << "the echo's name is green";

  gClock += 1000;
  Select(1);
  Type("psst");
  Command(kLobbyWhisper);
  // A whisper is an ordinary chat request whose text gains "/w beta " in front: 12 characters and
  // the zero make 13. Its name colour differs from that of a plain line.
  sent = LobbyReadChatRequest(AsBytes(Request(kLobbyChat, 21 + 5 + 13)));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->text, "/w beta psst");
  EXPECT_EQ(sent->nameColour, (LobbyColour{80, 80, 200}));

  gClock += 1000;
  Command(kLobbyHelp);
  sent = LobbyReadChatRequest(AsBytes(Request(kLobbyChat, 21 + 5 + 6)));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->text, "/help");
}

TEST_F(LobbyTest, TheFifthQuickLineIsRefusedWithOneRedLine) {
  Open();
  for (int i = 0; i < 5; ++i) {
    // Each line comes 100 ms after the one before, and the texts differ, so it is the pace alone
    // that raises the counter. The fifth line brings it to 5, which starts the block.
    gClock += 100;
    Type(("line " + std::to_string(i)).c_str());
    Command(kLobbySend);
    if (i < 4) Request(kLobbyChat, 21 + 5 + 7);
  }
  EXPECT_TRUE(NothingSent());
  EXPECT_EQ(GetWindowText(gLobbyWindow.chatInput), "line 4") << "the refused text stays";
  PumpFor(5);
  // Four echoes and one refusal. The refusal stands in the name field with an empty text, hence
  // the "|" at its end and the red value in byte 0, the name colour.
  const std::vector<std::string> lines = LinesFrom(0);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4], std::string(MenuText(81)) + "|");
  EXPECT_EQ(ChatListEntry(gLobbyParts.chatView, 4)[0], 250);
  gClock += 100;
  Command(kLobbySend);   // still blocked: no second red line
  PumpFor(5);
  EXPECT_EQ(Lines(), 5);
}

TEST_F(LobbyTest, ListAndResultRepliesBecomeNoticeLines) {
  Open();
  const std::string dashes(45, '-');
  // Notices are the reverse of the flood line: their name is empty and the filled text follows the
  // "|".
  auto notice = [](uint32_t text, std::initializer_list<LineValue> values = {}) {
    return "|" + FillLine(MenuText(text), values);
  };
  // The second field picks the line: 0 gives text 213, 1 gives 214 and 2 gives 215. The value 9
  // has no line, so "di" is counted in the heading but not shown.
  const std::vector<LobbyPersonEntry> people = {{"ann", 0, ""}, {"bo", 1, "Plaza"}, {"cy", 2, "Duel"}, {"di", 9, ""}};
  // Four entries claimed, one there: only what the packet holds is read.
  std::string shortList = LobbyBuildPeople(kLobbyFriendsReply, 1, std::span(people).first(1));
  // The count is the first value after the header. Changing it makes the checksum built with the
  // packet stale, so the next line computes it again.
  WriteLE<int32_t>(reinterpret_cast<uint8_t*>(shortList.data()) + 13, 4);
  LobbyPutChecksum(reinterpret_cast<uint8_t*>(shortList.data()), shortList.size());
  struct Case {
    std::string packet;
    // An empty list gives the heading alone, without dashes, and -1 gives the refusal. The short
    // list's heading says 1, the entries found, not the 4 claimed. Result 7 has no text and adds
    // no line.
    std::vector<std::string> lines;
  } cases[] = {
      {LobbyBuildPeople(kLobbyFriendsReply, 0, {}), {notice(212, {0})}},
      {LobbyBuildPeople(kLobbyFriendsReply, -1, {}), {notice(219)}},
      {LobbyBuildPeople(kLobbyGuildMembersReply, 4, people),
       {notice(212, {4}), "|" + dashes, notice(213, {"ann"}), notice(214, {"bo", "Plaza"}),
        notice(215, {"cy", "Duel"}), "|" + dashes}},
      {shortList, {notice(212, {1}), "|" + dashes, notice(213, {"ann"}), "|" + dashes}},
      {LobbyPacketBytes(LobbyValuePacket{{}, 0}, kLobbyFriendAddResult), {notice(216)}},
      {LobbyPacketBytes(LobbyValuePacket{{}, 1}, kLobbyFriendAddResult), {notice(211)}},
      {LobbyPacketBytes(LobbyValuePacket{{}, 7}, kLobbyFriendAddResult), {}},
      {LobbyPacketBytes(LobbyValuePacket{{}, 0}, kLobbyFriendRemoveResult), {notice(217)}},
      {LobbyPacketBytes(LobbyValuePacket{{}, 1}, kLobbyFriendRemoveResult), {notice(218)}},
      {LobbyBuildEmpty(kLobbyLobbyNotice2), {notice(266)}},
      {LobbyBuildEmpty(99), {}},   // no window's reply: dropped
  };
  // The view keeps the lines of the earlier cases, so each case compares only what was added after
  // its own start.
  for (const Case& c : cases) {
    const int32_t before = Lines();
    ServeAndPump(c.packet);
    EXPECT_EQ(LinesFrom(before), c.lines) << c.packet.size();
  }
  EXPECT_EQ(ChatListEntry(gLobbyParts.chatView, 0)[1], 250) << "notices are green";
  // The count and the refusal serve the guild's list as well as the friends'
  // (an account in no guild is refused its list): neither names the friends.
  const std::string friends = cp949::FromUtf8("친구");
  for (uint32_t text : {212u, 219u}) EXPECT_EQ(std::string(MenuText(text)).find(friends), std::string::npos) << text;
}

TEST_F(LobbyTest, OnlyWebAddressesOfTheGuildOpen) {
  Open();
  // The scheme may be in either case. Refused are other schemes, a space, a control byte, and a
  // scheme with nothing after it.
  const char* addresses[] = {"https://guild.example/home", "HTTP://guild.example", "file:///etc/passwd",
                             "http://a b", "http://x\x01y", "javascript:alert(1)", "http://"};
  for (const char* a : addresses) ServeAndPump(LobbyBuildTextReply(kLobbyGuildSiteReply, a));
  EXPECT_EQ(gLog, (std::vector<std::string>{"web https://guild.example/home", "web HTTP://guild.example"}));
}

TEST_F(LobbyTest, ErrorsAreRedBoxesAndInvitationsAreAnswered) {
  Open();
  struct BoxCase {
    std::string packet;
    uint32_t text;
  } boxes[] = {
      {LobbyPacketBytes(LobbyValuePacket{{}, 2}, kLobbyLoginResult), 7},
      {LobbyPacketBytes(LobbyValuePacket{{}, 9}, kLobbyLoginResult), 13},
      {LobbyBuildEmpty(kLobbyLobbyNotice), 102},
  };
  for (const BoxCase& b : boxes) {
    // Serve does not pump, so the packet waits until Note reports it. The box then opens inside
    // the call that BoxOf watches.
    const Box box = BoxOf([&] {
      Serve(b.packet);
      Note(FD_READ);
    });
    EXPECT_EQ(box.text, MenuText(b.text));
    EXPECT_EQ(box.colour, RGB(250, 10, 10));
  }
  // A box another window asks of the lobby (a room left says why over it).
  const std::string why = "why the room was left";
  // The colour holds red in its low byte: 0x0A0AFA is RGB(250, 10, 10), the same red as above. The
  // text travels as a bare pointer, so `why` must live until SendMessage returns.
  const Box asked = BoxOf([&] { SendMessage(gLobbyWindow.window, WM_SKIN_SHOW_OK, reinterpret_cast<WPARAM>(why.c_str()), 0x0A0AFA); });
  EXPECT_EQ(asked.text, why);
  EXPECT_EQ(asked.colour, 0x0A0AFAu);

  ServeAndPump(LobbyBuildTextReply(kLobbyInvitation, "carol"));
  ASSERT_NE(gNoticePopup.window, 0u);
  EXPECT_EQ(std::string(gNoticePopup.text), FillLine(MenuText(264), {"carol"}));
  // The message tells which button was pressed and its first parameter which popup: 2 for an
  // invitation, 1 for a barter. The second button answers 1, a refusal.
  SendMessage(gLobbyWindow.window, kLobbyNoticeSecond, 2, 0);
  const std::string answer = Request(kLobbyInvitationAnswer, 49);
  EXPECT_EQ(ValueOf(answer), 1u);
  // The length is given so that the terminating zero is compared too; without it the literal would
  // end at "carol".
  EXPECT_EQ(answer.substr(17, 6), std::string("carol\0", 6));

  LobbyBarterInvitationReply barter{};
  SetFieldText(barter.name, "dave");
  ServeAndPump(LobbyPacketBytes(barter, kLobbyBarterInvitation));
  EXPECT_EQ(std::string(gNoticePopup.text), FillLine(MenuText(204), {"dave"}));
  // The first button accepts: the answer is 0, and the barter opens with the own name and the
  // partner's.
  SendMessage(gLobbyWindow.window, kLobbyNoticeFirst, 1, 0);
  EXPECT_EQ(ValueOf(Request(kLobbyBarterAnswer, 17)), 0u);
  EXPECT_EQ(gLog, (std::vector<std::string>{"barter me dave"}));
}

TEST_F(LobbyTest, PickerAndProfileNeverTakeThePackets) {
  Open();
  ASSERT_TRUE(EmoticonPickerCreate(gLobbyWindow.window, 0, 400, 300));
  EXPECT_EQ(gLobbyTarget, gLobbyWindow.window);
  // The picker is open while this entry arrives. Had it taken over the connection's messages, the
  // list would stay empty and no next entry would be asked for.
  ServeAndPump(UserEntry(0, 5, "erin", 0, 0));
  Request(kLobbyUserNext, 17);
  EXPECT_EQ(Users(), 1);

  // Off the sheet, the release inserts nothing; over cell 2 it inserts it.
  const HWND picker = EmoticonPicker();
  SendMessage(picker, WM_MOUSEMOVE, 0, MAKELPARAM(0xFFF0, 3));
  // The release carries position 0, 0, which lies within the window, yet nothing is inserted: the
  // choice comes from the last mouse move. The picker closes either way, so it is created again
  // below.
  SendMessage(picker, WM_LBUTTONUP, 0, 0);
  PumpFor(3);
  EXPECT_EQ(EmoticonPicker(), 0u);
  EXPECT_EQ(ChatEditPictureCount(gLobbyWindow.chatInput), 0);
  ASSERT_TRUE(EmoticonPickerCreate(gLobbyWindow.window, 0, 400, 300));
  // One pixel of border, two cells of 28 and 5 more give x = 62, and (62 - 1) / 28 is column 2.
  // The y of 4 lies in the first row of 14.
  SendMessage(EmoticonPicker(), WM_MOUSEMOVE, 0, MAKELPARAM(1 + 2 * 28 + 5, 1 + 3));
  SendMessage(EmoticonPicker(), WM_LBUTTONUP, 0, 0);
  PumpFor(3);
  ASSERT_EQ(ChatEditPictureCount(gLobbyWindow.chatInput), 1);

  ServeAndPump(LobbyPacketBytes(LobbyProfileReply{}, kLobbyProfile));
  // The reply is all zeros, so the name is empty and two spaces stand before the size.
  EXPECT_EQ(gLog, (std::vector<std::string>{"profile  " + std::to_string(sizeof(LobbyProfileReply))}));
  EXPECT_EQ(gLobbyTarget, gLobbyWindow.window);
}

TEST_F(LobbyTest, PacketsWaitWhileNoWindowTakesThem) {
  Open();
  // With no target the packet stays in the connection. Once the target is back, the next read
  // notification delivers it; a dropped packet would leave the list empty.
  gLobbyTarget = 0;
  ServeAndPump(UserEntry(0, 5, "erin", 0, 0));
  EXPECT_EQ(Users(), 0);
  gLobbyTarget = gLobbyWindow.window;
  Note(FD_READ);
  EXPECT_EQ(Users(), 1);
  Request(kLobbyUserNext, 17);
}

TEST_F(LobbyTest, EmoticonsAreCopiedPastedAndSentAsCodes) {
  Open();
  const HWND chat = gLobbyWindow.chatInput;
  Type("ab");
  SendMessage(chat, EM_SETSEL, 1, 1);
  ASSERT_TRUE(InsertPictureObject(chat, 1));
  // The caret has moved past the first picture, so the second follows it. A picture takes one
  // position, and the selection 0 to 3 below covers "a" and both pictures.
  ASSERT_TRUE(InsertPictureObject(chat, 5));   // "a", cell 1, cell 5, "b"
  SendMessage(chat, EM_SETSEL, 0, 3);
  Command(kLobbyCopy);
  ASSERT_EQ(gRememberedEmoticons.size(), 2u);
  EXPECT_EQ(gRememberedEmoticons[0].position, 1u);
  EXPECT_EQ(gRememberedEmoticons[1].index, 5u);
  SendMessage(chat, EM_SETSEL, 4, 4);
  Command(kLobbyPaste);
  // The text is now "a", 1, 5, "b", "a", 1, 5, with pictures at 1, 2, 5 and 6. The third of them,
  // index 2, is therefore the first one pasted.
  ASSERT_EQ(ChatEditPictureCount(chat), 4);
  uint32_t position = 0, value = 0;
  ASSERT_TRUE(ChatEditGetPicture(chat, 2, &position, &value));
  EXPECT_EQ(position, 5u);   // the paste's start (4) and the copied offset (1)
  EXPECT_EQ(value, 1u);

  gClock += 1000;
  Command(kLobbySend);
  PumpFor(5);
  const std::string line = LineAt(Lines() - 1);
  EXPECT_EQ(line.substr(0, 4), "me> ");
  // The cell number counts from "a": cell 1 becomes "(b)" and cell 5 "(f)".
  EXPECT_NE(line.find("(b)(f)"), std::string::npos) << line;

  // A copy without pictures forgets them.
  Type("plain");
  SendMessage(chat, EM_SETSEL, 0, 2);
  // If the pictures of the earlier copy were kept, the next paste would put them into unrelated
  // text.
  Command(kLobbyCopy);
  EXPECT_TRUE(gRememberedEmoticons.empty());
}

TEST_F(LobbyTest, ATextLongerThanALineWithItsCodesIsKept) {
  Open();
  Type(std::string(197, 'x').c_str());
  SendMessage(gLobbyWindow.chatInput, EM_SETSEL, 197, 197);
  // The picture takes one position in the input but three as "(a)", so 198 positions become 200
  // bytes when sent. The length has to be judged after the codes are put in.
  ASSERT_TRUE(InsertPictureObject(gLobbyWindow.chatInput, 0));
  // The clock moves on so that the flood limit cannot be what holds the line back.
  gClock += 1000;
  Command(kLobbySend);
  EXPECT_TRUE(NothingSent());
  EXPECT_EQ(GetWindowText(gLobbyWindow.chatInput), std::string(197, 'x') + "(a)");
}

TEST_F(LobbyTest, TabsRedirectTheirKeys) {
  OpenWithUsers();
  Select(0);
  Command(kLobbyTabFriends);
  // The same command has two meanings, and the open tab decides. Here it must send the selected
  // user's name and leave the avatar window alone; in the Main tab below it opens that window.
  Command(kLobbyAvatar);   // Alt+A in the Friends tab adds a friend
  PumpFor(3);
  EXPECT_EQ(Request(kLobbyFriendAdd, 45).substr(13, 6), std::string("alpha\0", 6));
  EXPECT_EQ(gLobbyCalls.openAvatar.count, 0u);
  Command(kLobbyTabPersonal);
  Command(kLobbyFriendsMessageButton);   // Alt+S in the Personal tab searches
  PumpFor(3);
  EXPECT_EQ(gLobbyCalls.openSearch.count, 1u);
  Command(kLobbyTabMain);
  Command(kLobbyAvatar);
  EXPECT_EQ(gLobbyCalls.openAvatar.count, 1u);
  // Index -1 clears the selection, so removing a friend has no name to send and ends in a box.
  SendMessage(gLobbyParts.userList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  const Box box = BoxOf([&] { Command(kLobbyFriendRemoveButton); });
  EXPECT_EQ(box.text, MenuText(210));
}

TEST_F(LobbyTest, ALostConnectionGoesBackToConnect) {
  Open();
  const Box box = BoxOf([&] {
    // Assigning an empty socket closes the server's end, and Note then reports the close to the
    // lobby.
    server = testsupport::Socket{};
    Note(FD_CLOSE);
  });
  EXPECT_EQ(box.text, MenuText(5));
  EXPECT_EQ(gLobbyWindow.window, 0u);
  EXPECT_EQ(gLobbyTarget, 0u);
  EXPECT_FALSE(gLobbyConnection.connected);
  EXPECT_EQ(gLobbyConnection.GetSocket(), INVALID_SOCKET);
  // The order matters to this check: UDP is shut down and the login cleared before the Connect
  // window opens.
  EXPECT_EQ(gLog, (std::vector<std::string>{"udp off", "logged out", "connect"}));
}

// Quit closes the connection, and the login forgets its greeting, so that
// the next login (any server) connects again instead of waiting on a
// connection that is gone.
TEST_F(LobbyTest, QuitClosesTheConnectionAndTheLoginsGreeting) {
  Open();
  gLog.clear();
  // Quitting ends in the same state and the same three calls as a lost connection, but without its
  // box.
  SendMessage(gLobbyWindow.window, WM_COMMAND, kLobbyQuit, 0);
  EXPECT_EQ(gLobbyWindow.window, 0u);
  EXPECT_EQ(gLobbyTarget, 0u);
  EXPECT_EQ(gLobbyConnection.GetSocket(), INVALID_SOCKET);
  EXPECT_EQ(gLog, (std::vector<std::string>{"udp off", "logged out", "connect"}));
}

TEST_F(LobbyTest, LinesStillPostedWhenTheLobbyClosesAreFreed) {
  Open();
  EXPECT_TRUE(LobbyNoticeLine("one"));
  // An empty text is refused with false, and no line is queued for it.
  EXPECT_FALSE(LobbyNoticeLine(""));
  ServeAndPump(LobbyBuildEmpty(kLobbyLobbyNotice2));
  // Nothing pumps between this line and DestroyWindow, so its text is still in the queue when the
  // window goes. "one" was already taken in by the pump above.
  EXPECT_TRUE(LobbyNoticeLine("two"));
  DestroyWindow(gLobbyWindow.window);   // the leak check at exit sees the rest
  PumpFor(3);
}

TEST_F(LobbyTest, NoConnectionClosesAtOnce) {
  gLobbyConnection.connected = false;
  // Creation reports success although the window has already closed itself, so a caller must look
  // at gLobbyWindow.window to know whether it is open.
  ASSERT_TRUE(LobbyWindowCreate(main, 0, 1));
  EXPECT_EQ(gLobbyWindow.window, 0u);
  EXPECT_EQ(gLog, (std::vector<std::string>{"udp off", "logged out", "connect"}));
}

TEST_F(LobbyTest, TheGameResultCarriesTheOutcomeAndTheCountry) {
  const char* previous = std::getenv("LC_ALL");
  // The text is copied before setenv, which may invalidate the pointer from getenv. Afterwards the
  // pointer is only compared with null, to tell an unset variable from an empty one.
  const std::string kept = previous != nullptr ? previous : "";
  setenv("LC_ALL", "ko_KR.UTF-8", 1);
  for (uint32_t outcome : {0u, 1u, 2u}) {
    LobbySendCountry(outcome);
    const std::string report = Request(kLobbyGameResult, 145);
    EXPECT_EQ(ValueOf(report), outcome);
    // The 145 bytes are the header of 13, the outcome of 4 and a country field of 128. Comparing
    // the whole field checks that its 123 bytes after "Korea" are zero.
    EXPECT_EQ(report.substr(17), "Korea" + std::string(128 - 5, '\0'));
  }
  LobbySendCountry(3);   // no outcome of a game: nothing is reported
  EXPECT_TRUE(NothingSent());
  if (previous != nullptr) {
    setenv("LC_ALL", kept.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

class LobbyPicture : public LobbyTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(LobbyPicture, UsersMarksChatEmoticonsAndNotices) {
  // The layout is chosen before the lobby opens, so the window is created and drawn in the layout
  // it is compared in.
  DisplaySelectPixelLayout(GetParam());
  OpenWithUsers();
  ServeAndPump(Relayed("bob> ", "hello (a) and (f)"));
  // The long words make the chat view wrap, the second being 70 letters without a break. The
  // temporary string lives until the whole call ends, so its c_str() is valid while the packet is
  // built.
  ServeAndPump(Relayed("carol> ", std::string(30, 'w').append(" ").append(std::string(70, 'z')).c_str()));
  ServeAndPump(LobbyBuildPeople(kLobbyFriendsReply, 0, {}));
  Select(1);
  PumpFor(3);
  const bool rgb555 = GetParam() == PixelLayout::Rgb555;
  EXPECT_TRUE(MatchesGolden(gLobbyWindow.window, "lobby_main.txt", rgb555));
  for (int tab : {1, 2, 3}) {
    // This relies on the ids of the three other tabs following kLobbyTabMain without a gap.
    Command(kLobbyTabMain + tab);
    EXPECT_TRUE(MatchesGolden(gLobbyWindow.window, ("lobby_tab" + std::to_string(tab) + ".txt").c_str(), rgb555));
  }
  gEmoticonSheet.selectedX = gEmoticonSheet.selectedY = 0;   // the picker keeps its last cell
  ASSERT_TRUE(EmoticonPickerCreate(gLobbyWindow.window, 0, 400, 300));
  // Past the one-pixel border, x = 31 falls in column 1 and y = 17 in row 1, so the picture shows
  // a highlighted cell other than the first.
  SendMessage(EmoticonPicker(), WM_MOUSEMOVE, 0, MAKELPARAM(1 + 28 + 3, 1 + 14 + 3));
  EXPECT_TRUE(MatchesGolden(EmoticonPicker(), "emoticon_picker.txt", rgb555));
}

INSTANTIATE_TEST_SUITE_P(Layouts, LobbyPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

}  // namespace
