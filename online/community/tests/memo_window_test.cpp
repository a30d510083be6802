// The memo window: a memo between two accounts on lobbyd (sent, unread, read,
// read again, deleted, answered); against a scripted server the name lists,
// the refused removal, sends that send nothing; the lost connection; its
// picture in both pixel layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multiplayer/skin/notice_popup.h"
#include "online/community/memo_box.h"
#include "online/community/memo_window.h"
#include "online/community/tests/community_fixture.h"
#include "platform/display/display_device.h"

namespace {

using namespace communitytest;

// Works the memo window through its control messages, as a user's clicks would.
class MemoWindowTest : public CommunityWindowTest {
 protected:
  void TearDown() override {
    // The windows are destroyed before the base class takes its own state down. The list mode is a
    // global, so without the reset a test that ended on the guild tab would start the next one
    // there.
    if (MemoWindow() != 0) DestroyWindow(MemoWindow());
    if (gNoticePopup.window != 0) DestroyWindow(gNoticePopup.window);
    gMemoListMode = 0;
    CommunityWindowTest::TearDown();
  }
  static HWND Item(int id) { return GetDlgItem(MemoWindow(), id); }
  static int32_t Count(int id) { return static_cast<int32_t>(SendMessage(Item(id), LB_GETCOUNT, 0, 0)); }
  static std::string Line(int id, int32_t line) {
    char text[256] = {};
    // The list box gets the buffer together with its size and not a bare character pointer.
    TextBuffer buffer{text, sizeof text};
    SendMessage(Item(id), LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&buffer));
    return text;
  }
  static void Select(int id, int32_t line) {
    SendMessage(Item(id), LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    // Setting the selection by message does not notify the parent, so the change is announced by
    // hand, as a click would cause it.
    SendMessage(MemoWindow(), WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), 0);
  }
  static void Command(int id) { SendMessage(MemoWindow(), WM_COMMAND, id, 0); }
  // Asks for the memo box again and waits until its lines read `first`.
  bool Refreshed(const std::string& first) {
    LobbyLinkSend(LobbyBuildEmpty(kLobbyMemoBox));
    return PumpUntil([&] { return Count(kMemoList) > 0 && Line(kMemoList, 0) == first; });
  }
};

TEST_F(MemoWindowTest, MemoBetweenTwoAccounts) {
  LogIn("alice1");
  OtherPlayer bob = Other("bobby1");
  bob.Send(MemoBuildSend("alice1", "hello alice"));
  // Bob's own memo box is asked for after his memo on the same connection. Its reply shows that
  // the server has dealt with the memo, so it is waiting before the window opens.
  bob.Send(LobbyBuildEmpty(kLobbyMemoBox));
  ASSERT_FALSE(bob.Await(kLobbyMemoBoxReply).empty()) << "bob's memo box never came";
  LobbyLinkSend(LobbyBuildName(kLobbyFriendAdd, "bobby1"));
  ASSERT_TRUE(PumpUntil([] { return AnswerOf(kLobbyFriendAddResult); })) << "the friend was never added";
  DrainUnheard();

  ASSERT_TRUE(MemoWindowCreate(main, 0));
  EXPECT_EQ(gLobbyTarget, MemoWindow());
  ASSERT_TRUE(PumpUntil([] { return Count(kMemoList) == 1; })) << "the memo box never showed bob's memo";
  const std::string unread = Line(kMemoList, 0);
  // Six letters padded to 16 plus two spaces put the bracket at the 19th character.
  EXPECT_EQ(unread.substr(0, 19), "bobby1            [") << "the sender padded to 16";
  EXPECT_EQ(unread.substr(unread.size() - 7), "READ(X)");
  ASSERT_EQ(Count(kMemoNames), 1);
  EXPECT_EQ(Line(kMemoNames, 0), "bobby1");

  Select(kMemoList, 0);
  ASSERT_TRUE(PumpUntil([] { return GetWindowText(Item(kMemoText)) == "hello alice"; }))
      << "the memo's text never came";
  EXPECT_EQ(gLobbyPackets, (std::vector<uint32_t>{kLobbyMemoText})) << "the text is passed on after it is shown";
  // The last seven characters are the read mark. Swapping just those shows that the rest of the
  // line came back unchanged.
  ASSERT_TRUE(Refreshed(unread.substr(0, unread.size() - 7) + "READ(O)")) << "read after a new memo box";

  Select(kMemoList, 0);
  Command(kMemoDelete);
  // Checked without pumping messages: the window drops the line and its text at once and does not
  // wait for the server.
  EXPECT_EQ(Count(kMemoList), 0);
  EXPECT_EQ(GetWindowText(Item(kMemoText)), "");

  Select(kMemoNames, 0);
  SetWindowText(Item(kMemoWrite), "hi bob");
  Command(kMemoSend);
  EXPECT_EQ(GetWindowText(Item(kMemoWrite)), "");
  // The deleted memo is gone from the server's box too. A line that only a
  // refilled list loses shows that the box came back; lobbyd has then also
  // stored the memo sent before it, which bob asks for below.
  SendMessage(Item(kMemoList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("stale"));
  LobbyLinkSend(LobbyBuildEmpty(kLobbyMemoBox));
  ASSERT_TRUE(PumpUntil([] { return Count(kMemoList) == 0; })) << "the memo box asked again never came back empty";
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(MemoWindow(), 10205))) << "no memos: no bar";
  EXPECT_EQ(Count(kMemoNames), 1) << "the names still fill";
  bob.Send(LobbyBuildEmpty(kLobbyMemoBox));
  const std::string box = bob.Await(kLobbyMemoBoxReply);
  ASSERT_FALSE(box.empty()) << "bob's memo box never came";
  const auto read = MemoReadBox({reinterpret_cast<const uint8_t*>(box.data()), box.size()});
  ASSERT_TRUE(read);
  ASSERT_EQ(read->memos.size(), 1u);
  EXPECT_EQ(read->memos[0].sender, "alice1");


  // Cleared so that the log compared below holds just the steps that follow the lost connection,
  // in their order.
  gLog.clear();
  const Box lost = AwaitBox([this] { lobbyd.Stop(); });
  EXPECT_EQ(lost.text, MenuText(5));
  EXPECT_EQ(lost.colour, kSkinErrorColour);
  EXPECT_TRUE(PumpUntil([] { return MemoWindow() == 0; }))
      << "the memo window stayed after the connection was lost";
  EXPECT_EQ(gLog, (std::vector<std::string>{"no target", "logged out", "lobby closed", "connect"}));
}

class MemoScriptedTest : public MemoWindowTest {
 protected:
  // gtest constructs the fixture before it calls SetUp, so the flag is already set when the base
  // class prepares the test.
  MemoScriptedTest() { scripted = true; }
  void Open() {
    ASSERT_TRUE(MemoWindowCreate(main, 0));
    // Opening the window asks for the memo box with a bare 13-byte header. Taking that request
    // here keeps it out of the later checks that nothing was sent. A failed assertion leaves this
    // helper, not the test that called it.
    Request(kLobbyMemoBox, 13);
  }
  void Box(int memos) {
    std::vector<LobbyMemoEntry> entries;
    // Ids start at 1, the day runs through 1 to 9 and starts over, and the odd entries are marked
    // as read.
    for (int i = 0; i < memos; ++i)
      entries.push_back({static_cast<uint32_t>(i + 1), "sender" + std::to_string(i), "2026-12-0" + std::to_string(i % 9 + 1),
                         static_cast<uint32_t>(i % 2)});
    const std::vector<std::string> friends = {"bobby1", "carol2"}, guild = {"dave33"};
    server.SendAll(LobbyBuildMemoBox(entries, friends, guild));
    // The names are what is waited for, since a box may hold no memos at all: two friends, or the
    // one guild name while the guild tab is chosen.
    ASSERT_TRUE(PumpUntil([&] { return Count(kMemoNames) == 2 || (gMemoListMode == 1 && Count(kMemoNames) == 1); }));
  }
};

TEST_F(MemoScriptedTest, NameListsAndRefusedRemoval) {
  Open();
  Command(kMemoGuildTab);
  EXPECT_EQ(Count(kMemoNames), 0) << "before the memo box arrives";
  Command(kMemoFriendsTab);
  Box(0);
  EXPECT_EQ(Count(kMemoList), 0);
  Command(kMemoRemoveFriend);
  EXPECT_STREQ(gNoticePopup.text, MenuText(265)) << "no name selected";
  DestroyWindow(gNoticePopup.window);
  Command(kMemoGuildTab);
  ASSERT_EQ(Count(kMemoNames), 1);
  // A name is selected this time, so the notice comes from the tab and not from a missing
  // selection.
  Select(kMemoNames, 0);
  Command(kMemoRemoveFriend);
  EXPECT_STREQ(gNoticePopup.text, MenuText(265)) << "guild names are not friends";
  EXPECT_TRUE(NothingSent());
  Command(kMemoFriendsTab);
  Select(kMemoNames, 1);
  Command(kMemoRemoveFriend);
  // 13 header bytes and a 32-byte name field make 45. The name also leaves the list at once, with
  // no answer from the server.
  const std::string remove = Request(kLobbyFriendRemove, 45);
  EXPECT_EQ(remove.substr(13, 7), std::string("carol2\0", 7));
  EXPECT_EQ(Count(kMemoNames), 1);
}

TEST_F(MemoScriptedTest, SendsThatSendNothing) {
  Open();
  Box(3);
  // Three memos are listed but none is selected, and no recipient either, so both commands must
  // stay silent.
  Command(kMemoDelete);
  Command(kMemoSend);
  EXPECT_TRUE(NothingSent()) << "nothing selected";
  Select(kMemoNames, 0);
  Command(kMemoSend);
  EXPECT_TRUE(NothingSent()) << "an empty memo";
  EXPECT_EQ(SendMessage(Item(kMemoNames), LB_GETCURSEL, 0, 0), 0) << "the recipient stays selected";
  // The 300 letters are cut to 254 and a NUL, which fills the 255-byte text field of the 300-byte
  // packet.
  SetWindowText(Item(kMemoWrite), std::string(300, 'w').c_str());
  Command(kMemoSend);
  const std::string sent = Request(kLobbyMemoSend, 300);
  EXPECT_EQ(sent.substr(45, 255), std::string(254, 'w') + '\0');
}

class MemoWindowPicture : public MemoScriptedTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(MemoWindowPicture, MoreMemosThanFit) {
  // The layout is chosen before the window opens, so everything it draws uses it.
  DisplaySelectPixelLayout(GetParam());
  Open();
  Box(12);
  Select(kMemoList, 1);
  server.SendAll(LobbyBuildTextReply(kLobbyMemoText, "See you in the lobby tonight."));
  // The picture is compared after the text has arrived; without the wait it could be taken with an
  // empty text box.
  ASSERT_TRUE(PumpUntil([] { return !GetWindowText(Item(kMemoText)).empty(); }));
  EXPECT_TRUE(MatchesGolden(MemoWindow(), "memo.txt", GetParam() == PixelLayout::Rgb555));
}

// Both layouts are compared with the same golden file, and the flag tells the comparison which one
// was drawn.
INSTANTIATE_TEST_SUITE_P(Layouts, MemoWindowPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

}  // namespace
