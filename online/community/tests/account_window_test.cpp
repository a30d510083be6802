// The account window against lobbyd on the loopback: an account made and one
// refused, the checks before anything is sent, the avatar kept between
// openings, Tab, Cancel, the lost connection, and its picture in both pixel
// layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multiplayer/skin/spin_list.h"
#include "online/community/account_window.h"
#include "online/community/tests/community_fixture.h"
#include "platform/display/display_device.h"
#include "world/types/unit_types.h"

namespace {

using namespace communitytest;

// Runs each test over a connection that has already sent its version, with known unit statistics.
// By default the server is lobbyd; a derived class sets scripted to stand in for it and read the
// raw requests.
class AccountWindowTest : public CommunityWindowTest {
 protected:
  void SetUp() override {
    CommunityWindowTest::SetUp();
    UnitTypesReset();
    // Hit points differ by type, so the figure shown tells which avatar was taken: type 3 has 103
    // and type 16 has 116. The other three values are the same for all four.
    for (int32_t type : {0, 2, 3, 16}) {
      gUnitTypes[type].hp = static_cast<uint32_t>(100 + type);
      gUnitTypes[type].mp = 20;
      gUnitTypes[type].op = 7;
      gUnitTypes[type].dp = 4;
    }
    ASSERT_TRUE(LobbyLinkSend(LobbyBuildValue(kLobbyVersion, 0)));
    // Takes the version packet, a 13-byte header and a 4-byte value, off the scripted server, so
    // that the next request read is the window's own.
    if (scripted) Request(kLobbyVersion, 17);
  }
  void TearDown() override {
    if (AccountWindow() != 0) DestroyWindow(AccountWindow());
    UnitTypesReset();
    CommunityWindowTest::TearDown();
  }
  HWND Open(const char* id = "newbie", const char* password = "pass1") {
    EXPECT_TRUE(AccountWindowCreate(main, 0, id, password));
    const HWND window = AccountWindow();
    if (scripted) {
      // The window asks for the text with a bare 13-byte header. No lobbyd is there to answer in
      // this mode, so the test does.
      Request(kLobbyAccountTextAsk, 13);
      server.SendAll(LobbyBuildTextReply(kLobbyAccountText, kCommunityAccountText));
    }
    // Waiting for the text to show means that no reply from the opening is still on its way when
    // the test goes on.
    EXPECT_TRUE(PumpUntil([&] { return Text(kAccountServerText) == kCommunityAccountText; }));
    return window;
  }
  static std::string Text(int id) { return GetWindowText(GetDlgItem(AccountWindow(), id)); }
  static void Set(int id, const char* text) { SetWindowText(GetDlgItem(AccountWindow(), id), text); }
  // The spin lists' and the combo box's choices, by their host windows.
  static void Choose(int32_t location, int32_t year, int32_t sex) {
    SpinChoose(kAccountLocation, location);
    SpinChoose(kAccountYear, year);
    SendMessage(GetDlgItem(AccountWindow(), kAccountSex), CB_SETCURSEL, static_cast<WPARAM>(sex), 0);
  }
  static void SpinChoose(int id, int32_t index) {
    // Down to the first line, then Up one line a press.
    const HWND host = GetDlgItem(AccountWindow(), id);
    // A hundred presses are more than the 81 lines of the year list, so the first line is reached
    // from any position.
    for (int i = 0; i < 100; ++i) SendMessage(host, WM_COMMAND, id + 2, 0);
    for (int i = 0; i < index; ++i) SendMessage(host, WM_COMMAND, id + 1, 0);
  }
  // For boxes that open while the OK command is being handled. A box that waits for lobbyd's
  // answer needs AwaitBox instead.
  Box OkBox() {
    return BoxOf([] { SendMessage(AccountWindow(), WM_COMMAND, kAccountOk, 0); });
  }
};

TEST_F(AccountWindowTest, OpensFilledAndAsksForTheServersText) {
  const HWND window = Open();
  EXPECT_EQ(gLobbyTarget, window);
  EXPECT_EQ(gAppContext.acceleratorWindow, window);
  EXPECT_EQ(Text(kAccountIdEdit), "newbie");
  EXPECT_EQ(Text(kAccountPasswordEdit), "pass1");
  // Index 0 is the heading and the two sexes follow it.
  EXPECT_EQ(SendMessage(GetDlgItem(window, kAccountSex), CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(GetDlgItem(window, kAccountSex), CB_GETCURSEL, 0, 0), 0);
}

TEST_F(AccountWindowTest, AccountMadeOpensTheLobby) {
  Open();
  Set(kAccountAgainEdit, "pass1");
  Set(kAccountFourthEdit, "hello");
  Choose(2, 3, 1);
  SendMessage(AccountWindow(), WM_COMMAND, kAccountAvatarFirst + 2, 0);   // type 3
  EXPECT_EQ(Text(kAccountStats), "\xC3\xBC\xB7\xC2 : 103\r\n\xB8\xB6\xB3\xAA : 20\r\n\xB0\xF8\xB0\xDD : 7\r\n"
                                 "\xB9\xE6\xBE\xEE : 4");
  // Opening the window and choosing an avatar have written to the log too; the exact comparison
  // below is for OK alone.
  gLog.clear();
  SendMessage(AccountWindow(), WM_COMMAND, kAccountOk, 0);
  // The window closes when lobbyd's answer arrives, not inside the OK command.
  ASSERT_TRUE(PumpUntil([] { return AccountWindow() == 0; }));
  // The order counts as well: the ID and the avatar record, 1012 bytes long, are kept before the
  // window gives up the replies, and the lobby opens last.
  EXPECT_EQ(gLog, (std::vector<std::string>{"sound", "own newbie", "avatar 1012", "no target", "setup newbie",
                                            "lobby"}));
  EXPECT_EQ(gAppContext.acceleratorWindow, main);
  EXPECT_TRUE(LobbyLinkIsOpen()) << "the lobby keeps the connection";
}

// Against a scripted server: every byte the window sends is seen.
class AccountScriptedTest : public AccountWindowTest {
 protected:
  // Set in the constructor because the base SetUp reads it to choose the port to connect to.
  AccountScriptedTest() { scripted = true; }
};

// The form is filled once and OK is pressed for each code. The second and later requests can only
// be right if the refusal before them left the fields alone.
TEST_F(AccountScriptedTest, RefusalsKeepTheForm) {
  Open();
  Set(kAccountAgainEdit, "pass1");
  Set(kAccountFourthEdit, "hello");
  Choose(1, 1, 2);
  SendMessage(AccountWindow(), WM_COMMAND, kAccountAvatarFirst + 2, 0);
  // Each pair is the result code the server sends and the number of the menu text expected in the
  // box.
  const uint32_t codes[][2] = {{1, 82}, {2, 8}, {7, 84}, {9, 13}};
  for (const auto& code : codes) {
    SendMessage(AccountWindow(), WM_COMMAND, kAccountOk, 0);
    const std::string request = Request(kLobbyCreateAccount, 157);
    ASSERT_EQ(request.size(), 157u);
    // The ID follows the 13-byte header. The explicit length keeps the zero byte in the
    // comparison, so a longer ID would not match.
    EXPECT_EQ(request.substr(13, 7), std::string("newbie\0", 7));
    EXPECT_EQ(plat::ReadLE<int32_t>(request.data() + 125), 3) << "the avatar's unit type";
    EXPECT_EQ(plat::ReadLE<int32_t>(request.data() + 133), 1930) << "the year shown";
    EXPECT_EQ(plat::ReadLE<int32_t>(request.data() + 137), 1) << "the sex index - 1";
    EXPECT_EQ(plat::ReadLE<int32_t>(request.data() + 141), 103) << "hit points";
    // The reply is sent and noted inside the call that BoxOf watches, so the box it opens is the
    // one read here.
    const Box box = BoxOf([&] {
      server.SendAll(LobbyBuildValue(kLobbyAccountResult, code[0]));
      Note(FD_READ);
    });
    EXPECT_EQ(box.text, MenuText(code[1])) << code[0];
    EXPECT_EQ(box.colour, kSkinErrorColour);
    ASSERT_NE(AccountWindow(), 0u);
    EXPECT_EQ(Text(kAccountFourthEdit), "hello");
  }
  // A year is typed into its list, not clicked to from the first.
  for (char c : std::string("1987")) SendMessage(GetDlgItem(AccountWindow(), kAccountYear), WM_CHAR, c, 0);
  SendMessage(AccountWindow(), WM_COMMAND, kAccountOk, 0);
  // The temporary string lives until the end of the full expression, so the pointer into it is
  // still valid when the year is read.
  EXPECT_EQ(plat::ReadLE<int32_t>(Request(kLobbyCreateAccount, 157).data() + 133), 1987) << "the year typed";
}

TEST_F(AccountWindowTest, TakenIdRefusedByTheServer) {
  // Makes the account that the window will then ask for again.
  LogIn("taken1");
  LobbyLinkClose();
  uint8_t started = 0;
  // Cleared so that the wait below is for the new connection and is not met by the flag of the
  // first one.
  gLobbyConnected = false;
  ASSERT_TRUE(gLobbyConnection.Connect(main, kLobbySocket, "127.0.0.1", lobbyd.LobbyPort(), &started));
  ASSERT_TRUE(PumpUntilConnected()) << "the lobby connection never connected again";
  // The version sent in SetUp belonged to the closed connection, so the new one has to send its
  // own.
  ASSERT_TRUE(LobbyLinkSend(LobbyBuildValue(kLobbyVersion, 0)));
  Open("taken1", "pass1");
  Set(kAccountAgainEdit, "pass1");
  Set(kAccountFourthEdit, "hello");
  Choose(1, 1, 2);
  const Box box = AwaitBox([] { SendMessage(AccountWindow(), WM_COMMAND, kAccountOk, 0); });
  EXPECT_EQ(box.text, MenuText(82)) << "the ID is taken";
  EXPECT_EQ(box.colour, kSkinErrorColour);
  EXPECT_NE(AccountWindow(), 0u);
}

// Uses the scripted server because only there can the test see that no byte was sent. The cases
// also fix the order of the checks: a 3-byte ID gives text 268 but an empty one gives 67, so empty
// fields are looked for before short ones.
TEST_F(AccountScriptedTest, ChecksRefuseBeforeAnythingIsSent) {
  Open("abcd", "");
  struct Case {
    const char* id;
    const char* password;
    const char* again;
    int32_t location;
    uint32_t text;
  } cases[] = {
      {"abc", "pass", "pass", 1, 268},          // a 3-byte ID
      {"abcd", "abc", "abc", 1, 68},            // a 3-byte password
      {"abcd", "abcdefghi", "abcdefghI", 1, 70},  // nine bytes, differing in case
      {"abcd", "pass", "pass", 0, 67},          // a list left on its first line
      {"", "pass", "pass", 1, 67},
  };
  // All fields are set again for each case, so none depends on the one before it. The fourth field
  // is filled so that it cannot be the cause of a refusal.
  for (const Case& c : cases) {
    Set(kAccountIdEdit, c.id);
    Set(kAccountPasswordEdit, c.password);
    Set(kAccountAgainEdit, c.again);
    Set(kAccountFourthEdit, "x");
    Choose(c.location, 1, 1);
    const Box box = OkBox();
    EXPECT_EQ(box.text, MenuText(c.text)) << c.id << "/" << c.password << "/" << c.again;
    // The window's own checks use the information colour, while refusals by the server use the
    // error colour.
    EXPECT_EQ(box.colour, kSkinInfoColour);
    EXPECT_TRUE(NothingSent()) << c.id << "/" << c.password;
    ASSERT_NE(AccountWindow(), 0u);
  }
}

// The choice outlives the window: it is made, the form is cancelled, and a new window shows it.
TEST_F(AccountWindowTest, SecondOpeningShowsTheAvatarChosenFirst) {
  Open();
  SendMessage(AccountWindow(), WM_COMMAND, kAccountAvatarFirst + 3, 0);
  SendMessage(AccountWindow(), WM_COMMAND, kAccountCancel, 0);
  EXPECT_EQ(AccountWindow(), 0u);
  EXPECT_EQ(gLog.back(), "login");
  Open();
  EXPECT_EQ(AccountAvatarChoice(), 3);
  // Eleven bytes are the label, the separator, the three digits and the carriage return, which
  // proves that the number ends there. Type 16 gives 100 + 16 = 116.
  EXPECT_EQ(Text(kAccountStats).substr(0, 11), "\xC3\xBC\xB7\xC2 : 116\r");
}

TEST_F(AccountWindowTest, TabWalksTheFormBothWays) {
  const HWND w = Open();
  const HWND order[] = {GetDlgItem(w, kAccountIdEdit),     GetDlgItem(w, kAccountPasswordEdit),
                        GetDlgItem(w, kAccountAgainEdit),  GetDlgItem(w, kAccountFourthEdit),
                        GetDlgItem(w, kAccountLocation),   GetDlgItem(w, kAccountYear),
                        GetDlgItem(w, kAccountSex)};
  // The OK button is not one of the seven stops, so this is the case of focus outside the ring.
  SetFocus(GetDlgItem(w, kAccountOk));
  SendMessage(w, WM_COMMAND, kAccountTab, 0);
  EXPECT_EQ(GetFocus(), order[0]) << "from elsewhere to the ID";
  for (int i = 1; i <= 7; ++i) {
    SendMessage(w, WM_COMMAND, kAccountTab, 0);
    // At i = 7 the index is 0 again, which checks the wrap from the sex box to the ID.
    EXPECT_EQ(GetFocus(), order[i % 7]) << i;
  }
  // Starts on the ID, where the loop above ended, so the first step back has to wrap to the sex
  // box.
  for (int i = 6; i >= 0; --i) {
    SendMessage(w, WM_COMMAND, kAccountBackTab, 0);
    EXPECT_EQ(GetFocus(), order[i]) << i;
  }
  SetFocus(GetDlgItem(w, kAccountOk));
  SendMessage(w, WM_COMMAND, kAccountBackTab, 0);
  EXPECT_EQ(GetFocus(), GetDlgItem(w, kAccountOk)) << "Shift+Tab from elsewhere stays";
}

TEST_F(AccountWindowTest, LostConnectionGoesBackToConnect) {
  Open();
  gLog.clear();
  // The loss is noticed only after Stop, once messages are pumped, so the box has to be awaited.
  const Box box = AwaitBox([this] { lobbyd.Stop(); });
  EXPECT_EQ(box.text, MenuText(5));
  EXPECT_EQ(box.colour, kSkinInfoColour);
  // AwaitBox ends the box from its timer, and the window goes away after that.
  EXPECT_TRUE(PumpUntil([] { return AccountWindow() == 0; }));
  EXPECT_EQ(gLog, (std::vector<std::string>{"no target", "logged out", "connect"}));
  EXPECT_FALSE(LobbyLinkIsOpen());
}

class AccountWindowPicture : public AccountWindowTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(AccountWindowPicture, DrawnFilled) {
  // Selected before the window opens, so that everything in it is drawn in this layout.
  DisplaySelectPixelLayout(GetParam());
  const HWND window = Open();
  Set(kAccountAgainEdit, "pass1");
  Set(kAccountFourthEdit, "hello");
  Choose(2, 3, 1);
  SendMessage(window, WM_COMMAND, kAccountAvatarFirst + 1, 0);
  // One golden file serves both layouts; the flag tells the comparison how to read the captured
  // pixels.
  EXPECT_TRUE(MatchesGolden(window, "account.txt", GetParam() == PixelLayout::Rgb555));
}

// The sex box dropped shows both of its items whole, the last one clear of
// the list's frame.
TEST_P(AccountWindowPicture, SexListDroppedWhole) {
  DisplaySelectPixelLayout(GetParam());
  const HWND window = Open();
  SendMessage(window, WM_COMMAND, kAccountAvatarFirst + 1, 0);  // not the one an earlier opening chose
  const HWND sex = GetDlgItem(window, kAccountSex);
  SendMessage(sex, CB_SHOWDROPDOWN, 1, 0);
  // Lets the dropped list paint before the window is captured.
  PumpWaiting();
  Rect r;
  GetWindowRect(window, &r);
  EXPECT_TRUE(controlgolden::Matches(testsupport::SourcePath(FEN_NET_WINDOWS_GOLDEN_DIR) / "account_sex_list.txt",
                                     Capture(window), r.width(), r.height(), GetParam() == PixelLayout::Rgb555));
  SendMessage(sex, CB_SHOWDROPDOWN, 0, 0);
}

// Each picture test runs once for each layout, which makes four runs.
INSTANTIATE_TEST_SUITE_P(Layouts, AccountWindowPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

}  // namespace
