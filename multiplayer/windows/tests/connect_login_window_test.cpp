// The Connect and login windows on the null backend with the sample content
// set: the mode buttons with a missing provider, a double click, a taken
// port, Cancel; the login over the game's lobby connection to a scripted
// server, from the greeting to the lobby, and where it goes back; and the
// windows' pictures in both pixel layouts.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/room/room_model.h"
#include "multiplayer/windows/connect_choice.h"
#include "multiplayer/windows/connect_window.h"
#include "multiplayer/windows/login_session.h"
#include "multiplayer/windows/login_window.h"
#include "multiplayer/windows/net_mode.h"
#include "multiplayer/windows/net_settings.h"
#include "multiplayer/windows/tests/net_window_fixture.h"
#include "multiplayer/windows/tests/update_signer.h"
#include "platform/display/display_device.h"
#include "platform/win/cursor.h"
#include "platform/win/timers.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/text/line_fill.h"

namespace {

using namespace nettestwin;

// Read by the port check when OK is handled, so a test may change it after the window is open.
bool gPortFree = true;

// Fills the window's call table with entries that write a line to gLog instead of opening the next
// window. Tests compare the whole log, which checks the order of the calls and that no others were
// logged.
class ConnectWindowTest : public NetWindowTest {
 protected:
  void SetUp() override {
    NetWindowTest::SetUp();
    NetConfigReset();
    gPortFree = true;
    ConnectWindowCalls& c = gConnectWindowCalls;
    // Emptied first, so that no entry set by an earlier test stays behind.
    c = ConnectWindowCalls{};
    c.listProviders = [] {
      NetGuid tcp{};
      tcp[0] = 1;
      NetProvidersSet(tcp, NetGuid{});   // no IPX on this machine
      return true;
    };
    c.gameVersion = [] { return 1203u; };
    c.localAddress = [](std::string* dotted) {
      *dotted = "127.0.0.1";
      return true;
    };
    c.udpPortFree = [](const std::string&, uint16_t) { return gPortFree; };
    c.playButtonSound = [] { gLog.push_back("sound"); };
    c.frontEndResult = [](int32_t r) { gLog.push_back("result " + std::to_string(r)); };
    c.sockCleanup = [] { gLog.push_back("sockets off"); };
    c.netMenuClose = [] { gLog.push_back("menu closed"); };
    c.openLogin = [] { gLog.push_back("login"); };
    c.openPeer = [] { gLog.push_back("peer"); };
    c.openServerList = [] { gLog.push_back("server list"); };
    c.openLanName = [] { gLog.push_back("lan name"); };
  }
  void TearDown() override {
    // The window goes first, while the call table still holds this test's entries; the globals it
    // reads are reset after that.
    if (ConnectWindow() != 0) DestroyWindow(ConnectWindow());
    gConnectWindowCalls = ConnectWindowCalls{};
    NetProvidersSet(NetGuid{}, NetGuid{});
    NetConfigReset();
    gNetMode = 0;
    NetWindowTest::TearDown();
  }
  // SendMessage returns after the window has handled the command, so its effects can be checked at
  // once. With the bare ID as wParam the notification part is 0, a plain click.
  void Command(int id) { SendMessage(ConnectWindow(), WM_COMMAND, id, 0); }
};

TEST_F(ConnectWindowTest, ALocalRoomsModeShowsTheLobbyAndAMissingProviderLeadsNowhere) {
  gNetMode = kNetModeLocalRoom;
  ASSERT_TRUE(ConnectWindowCreate(main, 0));
  // Opening replaces the local room's mode, which has no button here, with the company lobby.
  EXPECT_EQ(gNetMode, kNetModeCompanyLobby);
  EXPECT_EQ(gAppContext.acceleratorWindow, ConnectWindow());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(gSessionHeader.magic), 4), "VORN");
  Command(kConnectIpx);
  // Leaves just the calls made by OK in the log for the comparison below.
  gLog.clear();
  Command(kConnectOk);
  // The window must still be open: the sound was played, but a mode without its provider opens
  // nothing.
  EXPECT_NE(ConnectWindow(), 0u);
  EXPECT_EQ(gLog, (std::vector<std::string>{"sound"}));
  EXPECT_EQ(gSessionHeader.netMode, 3u);
}

TEST_F(ConnectWindowTest, ADoubleClickGoesOnAndASingleClickOnlyChooses) {
  ASSERT_TRUE(ConnectWindowCreate(main, 0));
  const HWND free = GetDlgItem(ConnectWindow(), kConnectFree);
  // Sends mouse messages to the button itself rather than a finished command, so the button's own
  // click handling is part of the test.
  SendMessage(free, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  SendMessage(free, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpFor(5);
  EXPECT_EQ(gNetMode, kNetModeFreeServer);
  // An empty log shows that the click neither opened a window nor played the sound.
  EXPECT_TRUE(gLog.empty());
  const HWND company = GetDlgItem(ConnectWindow(), kConnectCompany);
  // A different button from the one chosen before, so the double click has to change the mode as
  // well as confirm it. It arrives as WM_LBUTTONDBLCLK in place of a second button-down.
  SendMessage(company, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  SendMessage(company, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  // The window is waited for instead of checked at once, as its closing may need further messages
  // to be pumped.
  EXPECT_TRUE(PumpUntil([] { return ConnectWindow() == 0; }));
  EXPECT_EQ(gLog, (std::vector<std::string>{"login"}));
  EXPECT_EQ(gServerAddress, "127.0.0.1");
}

TEST_F(ConnectWindowTest, ATakenPortKeepsTheWindow) {
  ASSERT_TRUE(ConnectWindowCreate(main, 0));
  gPortFree = false;
  Command(kConnectPeer);
  // OK brings up a message box here, so the command is sent inside BoxOf, which returns the box
  // for checking.
  const Box box = BoxOf([] { SendMessage(ConnectWindow(), WM_COMMAND, kConnectOk, 0); });
  EXPECT_EQ(box.text, FillLine(MenuText(kConnectTextPortTaken), {gNetSettings.udpPort}));
  // Both sides of the comparison above use the same setting, so the number is also looked for on
  // its own.
  EXPECT_NE(box.text.find("6121"), std::string::npos);
  EXPECT_TRUE(gPortUnavailable);
  EXPECT_NE(ConnectWindow(), 0u);
}

TEST_F(ConnectWindowTest, CancelLeavesTheNetworkMenus) {
  ASSERT_TRUE(ConnectWindowCreate(main, 0));
  gLog.clear();
  Command(kConnectCancel);
  EXPECT_EQ(ConnectWindow(), 0u);
  // The exact order is the rule here: the result is set and the sockets are shut down before the
  // menu is told to close.
  EXPECT_EQ(gLog, (std::vector<std::string>{"sound", "result 2", "sockets off", "menu closed"}));
  // Keyboard shortcuts must go back to the main window, or they would still point at the window
  // that has just closed.
  EXPECT_EQ(gAppContext.acceleratorWindow, main);
}

TEST_F(ConnectWindowTest, ThePointerIsTheArrowOverTheWindowAndItsButtons) {
  // The game hides its own cursor at the hand-over: the window shows the
  // desktop's arrow instead.
  ASSERT_TRUE(ConnectWindowCreate(main, 0));
  for (const HWND over : {ConnectWindow(), GetDlgItem(ConnectWindow(), kConnectCompany)}) {
    // Clears the cursor before each move, so the arrow left by the first window cannot make the
    // check of the button pass.
    SetCursor(0);
    MouseAt(WM_MOUSEMOVE, over, 2, 2, 0);
    EXPECT_EQ(GetCursor(), IDC_ARROW) << "window " << over;
    // GetCursor gives what the game's side believes; the backend's shape is what was actually
    // passed on for display.
    EXPECT_EQ(backend.pointerShape(), IDC_ARROW) << "window " << over;
  }
}

class ConnectWindowPicture : public ConnectWindowTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(ConnectWindowPicture, PeerChosenAndIpxUnavailable) {
  // The layout is selected before the window exists, so its pictures are prepared and drawn in
  // that layout.
  DisplaySelectPixelLayout(GetParam());
  ASSERT_TRUE(ConnectWindowCreate(main, 0));
  Command(kConnectPeer);
  // Both layouts are compared with the same golden file; the last argument says that the pixels
  // are 555 rather than 565.
  EXPECT_TRUE(MatchesGolden(ConnectWindow(), "connect.txt", GetParam() == PixelLayout::Rgb555));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ConnectWindowPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

// Runs the real login window against a listener on the loopback. The test plays the server by
// hand: Open takes the connection and greets, Request reads what the game sent, and ReplyBox sends
// an answer and returns the box it causes.
class LoginWindowTest : public NetWindowTest {
 protected:
  void SetUp() override {
    NetWindowTest::SetUp();
    NetConfigReset();
    ASSERT_TRUE(NetConfigLoad());
    // Must follow NetConfigLoad, which would otherwise put the configured port back over the
    // listener's.
    gNetSettings.lobbyPort = listener.port();
    gServerName = "Test server";
    gServerAddress = "127.0.0.1";
    gNetMode = kNetModeCompanyLobby;
    // The greeted flag is global; left set by an earlier test, it would let the wait in Open
    // succeed before any greeting.
    LoginLoggedInClear();
    LoginWindowCalls& c = gLoginWindowCalls;
    c = LoginWindowCalls{};
    c.gameVersion = [] { return 1203u; };
    // Keeps the window that hears the connection, so a test can check that it is cleared to 0 once
    // the login closes.
    c.setLobbyTarget = [](HWND w) { gLobbyTarget = w; };
    c.country = [] { return std::string("Korea"); };
    c.udpPortFree = [](const std::string&, uint16_t) { return true; };
    c.lobbyId = [] { return "player"; };
    c.playButtonSound = [] { gLog.push_back("sound"); };
    c.storeLobbyId = [](const char* id) { gLog.push_back(std::string("setup ") + id); };
    c.openLobby = [] { gLog.push_back("lobby"); };
    c.openConnect = [] { gLog.push_back("connect"); };
    c.openServerList = [] { gLog.push_back("server list"); };
  }
  void TearDown() override {
    // Destroyed while the call table is still filled, as closing may call into it.
    if (LoginWindow() != 0) DestroyWindow(LoginWindow());
    gLoginWindowCalls = LoginWindowCalls{};
    LoginLoggedInClear();
    NetConfigReset();
    gNetMode = 0;
    NetWindowTest::TearDown();
  }
  // Opens the window; the server greets it (`greet`) or the player cancels
  // the connecting box. The connecting box's text.
  std::string Open(bool greet) {
    std::string connecting;
    bool done = false;
    // Creating the window runs the connecting box's own message loop and does not return until
    // that box ends. Creation is therefore scheduled, and the steps that play the server are
    // scheduled to run while the box is up.
    scripted::LaterOpening([this] { EXPECT_TRUE(LoginWindowCreate(main, 0)); });
    scripted::Later([&] {
      // Copied now, while the connecting box is still the current one.
      connecting = gSkinMessageBox.text;
      Accept();
      if (greet) {
        server.SendAll(LobbyBuildTextReply(kLobbyNotice, "Welcome to the test server"));
      } else {
        PostMessage(LoginWindow(), WM_SKIN_CANCEL, 0, 0);   // what the box's Cancel does
        // Ends the box's loop, so the creation can return; the cancel posted above is then handled
        // by the login window.
        SkinMessageBoxEnd(2);
      }
      done = true;
    });
    // Waiting for done alone could return with the box still open, and the later steps would then
    // act on the wrong window.
    EXPECT_TRUE(PumpUntil([&] { return done && gSkinMessageBox.window == 0; }));
    scripted::Reset();
    if (greet) {
      // The three requests that follow a greeting are read here, so that a later Request or
      // NothingSent starts at whatever the test itself causes.
      EXPECT_TRUE(PumpUntil([] { return LoginLoggedIn(); }));
      // The fields start after 13 bytes of header, and 269 - 13 leaves 256 for the country. The
      // explicit length 6 keeps the closing zero of the text in the comparison.
      EXPECT_EQ(Request(kLobbyCountry, 269).substr(13, 6), std::string("Korea\0", 6));
      EXPECT_EQ(Request(kLobbyAfterNotice, 29).substr(13), std::string(16, '\0'));
      Request(kLobbyVersion, 17);
    }
    return connecting;
  }
  void Fill(const char* id, const char* password) {
    // Writes straight into the edits, replacing the ID that was filled in when the window opened.
    SetWindowText(GetDlgItem(LoginWindow(), kLoginIdEdit), id);
    SetWindowText(GetDlgItem(LoginWindow(), kLoginPasswordEdit), password);
  }
  // The reply's box: the game is told of the bytes once they have arrived.
  Box ReplyBox(const std::string& packet) {
    return BoxOf([this, packet] {
      server.SendAll(packet);
      Note(FD_READ);
    });
  }
};

TEST_F(LoginWindowTest, GreetedThenRefusedThenLoggedIn) {
  // The connecting box shows menu text 4 with the server's name filled in.
  EXPECT_EQ(Open(true), FillLine(MenuText(4), {"Test server"}));
  const HWND window = LoginWindow();
  // The ID comes from the lobbyId entry, so the player has just the password left to type, and the
  // focus is checked to be there.
  EXPECT_EQ(GetWindowText(GetDlgItem(window, kLoginIdEdit)), "player");
  EXPECT_EQ(GetWindowText(GetDlgItem(window, kLoginNoticeEdit)), "Welcome to the test server");
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kLoginServerPicture)));
  EXPECT_EQ(GetFocus(), GetDlgItem(window, kLoginPasswordEdit)) << "after the connecting box";

  Fill("player", "");
  // An empty password is stopped on the game's side: a box appears and no request goes out.
  const Box empty = BoxOf([] { SendMessage(LoginWindow(), WM_COMMAND, kLoginOk, 0); });
  EXPECT_EQ(empty.text, MenuText(20));
  EXPECT_TRUE(NothingSent());

  Fill("player", "secret");
  SendMessage(window, WM_COMMAND, kLoginOk, 0);
  const std::string login = Request(kLobbyLogin, 285);
  // The ID starts right after the header at 13 and the password 128 bytes later, at 13 + 128 =
  // 141. The closing zeros are compared too, so a longer text would not pass.
  EXPECT_EQ(login.substr(13, 7), std::string("player\0", 7));
  EXPECT_EQ(login.substr(141, 7), std::string("secret\0", 7));
  struct Refusal {
    uint32_t code, text;
  } refusals[] = {{1, 6}, {7, 12}, {8, 13}};
  // In these cases the text is the result code plus 5: code 1 shows text 6, 7 shows 12 and 8 shows
  // 13.
  for (const Refusal& r : refusals) {
    const Box box = ReplyBox(LobbyPacketBytes(LobbyValuePacket{{}, r.code}, kLobbyLoginResult));
    EXPECT_EQ(box.text, MenuText(r.text)) << r.code;
    EXPECT_EQ(box.colour, kSkinErrorColour);
    // A refusal must leave the same window open. It is an ASSERT because the next refusal needs
    // that window to arrive at.
    ASSERT_EQ(LoginWindow(), window);
  }
  gLog.clear();
  // Result 0 accepts the login. No box is expected, so the reply is sent directly instead of
  // through ReplyBox.
  ASSERT_TRUE(server.SendAll(LobbyPacketBytes(LobbyValuePacket{{}, 0}, kLobbyLoginResult)));
  EXPECT_TRUE(PumpUntil([] { return LoginWindow() == 0; }));
  // The ID is stored in the setup data before the lobby opens.
  EXPECT_EQ(gLog, (std::vector<std::string>{"setup player", "lobby"}));
  EXPECT_EQ(gLobbyTarget, 0u);
  EXPECT_TRUE(LobbyLinkIsOpen()) << "the lobby keeps the connection";
}

// The server greets before the connecting box could open (held at its
// opening until the greeting is read): no box opens to wait for a greeting
// that already came, and the window is greeted.
TEST_F(LoginWindowTest, AGreetingBeforeTheConnectingBoxLeavesNoBoxOpen) {
  // The hook below captures nothing, so it reaches the fixture through a static. It is assigned
  // separately because a static's initialiser runs just once, while the fixture object is new for
  // each run.
  static decltype(this) self;
  self = this;
  // Runs at the point where the connecting box is about to open, and delivers the whole greeting
  // there.
  gLoginWindowCalls.connectingBoxOpens = [] {
    self->Accept();
    self->server.SendAll(LobbyBuildTextReply(kLobbyNotice, "Early welcome"));
    self->Note(FD_READ);
  };
  bool boxOpen = false, done = false;
  scripted::LaterOpening([this] { EXPECT_TRUE(LoginWindowCreate(main, 0)); });
  scripted::Later([&] {
    boxOpen = gSkinMessageBox.window != 0;   // inside the box's loop when it opened
    // Ends the box if it did open, so a failing run gets out of the box's loop and reports the
    // failure instead of hanging.
    SkinMessageBoxEnd(0);
    done = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return done; }));
  scripted::Reset();
  EXPECT_TRUE(LoginLoggedIn());
  EXPECT_FALSE(boxOpen) << "the connecting box stayed open after the greeting";
  ASSERT_NE(LoginWindow(), 0u);
  EXPECT_EQ(GetWindowText(GetDlgItem(LoginWindow(), kLoginNoticeEdit)), "Early welcome");
}

TEST_F(LoginWindowTest, AServerMessageClosesWithoutASecondBox) {
  Open(true);
  // The server's own text is shown in a box, and answering it closes the window.
  const Box box = ReplyBox(LobbyBuildTextReply(kLobbyServerMessage, "Closed for the night"));
  EXPECT_EQ(box.text, "Closed for the night");
  EXPECT_TRUE(PumpUntil([] { return LoginWindow() == 0; }));
  // Assigning an empty socket closes the server's end after the window has gone. The short pump
  // gives that loss time to arrive, and it must not raise a box of its own.
  server = testsupport::Socket();
  PumpFor(20);
  EXPECT_EQ(gSkinMessageBox.window, 0u);
  // One entry shows that the way back was taken once, not again for the lost connection.
  EXPECT_EQ(gLog, (std::vector<std::string>{"connect"}));
}

TEST_F(LoginWindowTest, CancellingTheConnectionGoesBackByMode) {
  struct Case {
    int32_t mode;
    const char* back;
  } cases[] = {{kNetModeCompanyLobby, "connect"}, {kNetModeFreeServer, "server list"}};
  for (const Case& c : cases) {
    gNetMode = c.mode;
    // Both cases share one fixture, so the log of the first must not count in the second.
    gLog.clear();
    Open(false);
    EXPECT_TRUE(PumpUntil([] { return LoginWindow() == 0; })) << c.mode;
    EXPECT_EQ(gLog, (std::vector<std::string>{c.back})) << c.mode;
    EXPECT_FALSE(LobbyLinkIsOpen());
    // Drops the server's end of this round before the next round accepts a new connection.
    server = testsupport::Socket();
  }
}

// The update the lobby asks for, downloaded through the login window from a
// scripted update server: only a signed file of the announced size replaces
// the program, after which the window asks to run it; otherwise the old
// program stays and the window says the download was lost.
std::vector<std::string> gUpdateBoxes;

// Answers OK to every box but the download's own, keeping its text.
void AnswerUpdateBoxes(HWND, uint32_t, uintptr_t, uint32_t) {
  // The timer also fires while no box is open; there is nothing to answer then.
  if (gSkinMessageBox.window == 0) return;
  const std::string& text = gSkinMessageBox.text;
  if (text == MenuText(kLoginTextDownloading)) return;
  // The download's box changes its text as it goes, so it is compared with the filled line for
  // each value from 0 to 99. At 37 percent, for example, the match comes on the 38th pass and the
  // box is left alone.
  for (uint32_t percent = 0; percent < 100; ++percent) {
    if (text == FillLine(MenuText(kUpdateTextPercent), {percent})) return;
  }
  // Kept before the box is ended, because text is a reference into the box's own state.
  gUpdateBoxes.push_back(text);
  SkinMessageBoxEnd(1);
}

// The cases: what the update server sends.
enum class Served { kSigned, kBadSignature, kShort, kCut };

// Adds a second server to the login fixture: a thread that serves the update while the test's own
// thread pumps the game's messages. The download, the program and the key are pointed at a
// temporary folder and a test signer.
class LoginUpdateTest : public LoginWindowTest, public ::testing::WithParamInterface<Served> {
 protected:
  void SetUp() override {
    LoginWindowTest::SetUp();
    // A known old program lets the failing cases show that it was left untouched.
    folder.Write("Update.exe", "old program");
    // Set after the base SetUp, which loads the settings and would overwrite these values.
    gNetSettings.updatePort = updates.port();
    gNetSettings.updateDownload = (folder / "Update.tmp").string();
    gNetSettings.updateProgram = (folder / "Update.exe").string();
    gNetSettings.updateKey = signer.PublicKeyHex();
    gLoginWindowCalls.runUpdate = [] { gLog.push_back("run update"); };
    gUpdateBoxes.clear();
  }
  void TearDown() override {
    // The timer stops first, then the flag lets the thread leave its waiting loop. The join must
    // come before the members are destroyed, because the thread uses them and destroying a running
    // std::thread ends the program.
    KillTimer(main, kAnswerTimer);
    finished = true;
    if (serving.joinable()) serving.join();
    LoginWindowTest::TearDown();
  }
  // The update server: once the game's request came, sends `bytes`, and
  // when `cut` ends its side of the stream there; the connection stays
  // until the test is over.
  void Serve(std::string bytes, bool cut) {
    // The bytes are moved into the thread, as the caller's string is gone once Serve returns.
    serving = std::thread([this, bytes = std::move(bytes), cut] {
      std::optional<testsupport::Socket> game = updates.Accept(20000);
      // Nothing is sent until the game's request has arrived whole; on a time-out the thread just
      // ends, and the test fails for want of the expected result.
      if (!game || !game->ReceiveExactly(kLobbyUpdateRequestBytes, 20000)) return;
      game->SendAll(bytes);
      // SHUT_WR closes the sending direction only: the game reads the end of the stream while the
      // socket itself stays open.
      if (cut) ::shutdown(game->fd(), SHUT_WR);
      while (!finished) usleep(5000);
    });
  }

  static constexpr uintptr_t kAnswerTimer = 77;
  testsupport::TempGameDir folder;
  testsupport::TcpListener updates;
  updatetest::Signer signer;
  std::thread serving;
  // Atomic because the test's thread sets it while the serving thread polls it.
  std::atomic<bool> finished{false};
};

TEST_P(LoginUpdateTest, OnlyASignedWholeFileReplacesTheProgramAndAsksToRun) {
  std::string program(40000, '\0');
  // The step 13 is odd, so the pattern passes through all 256 byte values before repeating: 5, 18,
  // 31 and so on, with i = 20 giving 265, stored as 9. Neighbouring blocks of 4000 bytes differ,
  // so one written to the wrong place would show.
  for (size_t i = 0; i < program.size(); ++i) program[i] = static_cast<char>(i * 13 + 5);
  const std::string served = signer.Served(program);
  // The announced size is that of the served file, signature included, not the 40000 bytes of the
  // program.
  const auto size = static_cast<uint32_t>(served.size());
  std::string forged = served;
  // Flipping one bit keeps the size right, so the signature check is what has to refuse this file.
  forged[100] ^= 1;
  const std::string whole = updatetest::Stream(served, size, 4000);
  switch (GetParam()) {
    case Served::kSigned: Serve(whole, false); break;
    case Served::kBadSignature: Serve(updatetest::Stream(forged, size, 4000), false); break;
    // Announces ten bytes more than the file has. The server does not hang up here, so the refusal
    // cannot come from a closed connection.
    case Served::kShort: Serve(updatetest::Stream(served, size + 10, 4000), false); break;
    // Sends the first half of the stream and then ends it, as a connection lost midway would.
    case Served::kCut: Serve(whole.substr(0, whole.size() / 2), true); break;
  }
  Open(true);
  // Started after Open, so that the timer cannot answer the connecting box, which Open handles
  // itself.
  ASSERT_NE(SetTimer(main, kAnswerTimer, 5, AnswerUpdateBoxes), 0u);
  // Flag 1 asks for the update and the text names its server; the port comes from the settings.
  ASSERT_TRUE(server.SendAll(LobbyBuildFlagTextReply(kLobbyUpdateCheck, 1, "127.0.0.1")));
  const auto answered = [] { return !gUpdateBoxes.empty() && gSkinMessageBox.window == 0; };
  // One PumpUntil may time out before the download is finished, so it is repeated up to ten times.
  for (int wait = 0; wait < 10 && !answered(); ++wait) PumpUntil(answered);

  const bool replaced = GetParam() == Served::kSigned;
  // Comparing the whole list also checks that exactly one box was answered.
  EXPECT_EQ(gUpdateBoxes, std::vector<std::string>{MenuText(replaced ? kLoginTextRunUpdate : kUpdateTextLost)});
  // On success the file equals the program alone: the signature that was served with it is not
  // written into the result.
  EXPECT_EQ(folder.Read("Update.exe"), replaced ? program : std::string("old program"));
  EXPECT_EQ(gLog, replaced ? std::vector<std::string>{"run update"} : std::vector<std::string>{});
  // The temporary file must be gone whatever the outcome.
  EXPECT_FALSE(std::filesystem::exists(folder / "Update.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Downloads, LoginUpdateTest,
                         ::testing::Values(Served::kSigned, Served::kBadSignature, Served::kShort, Served::kCut));

class LoginWindowPicture : public LoginWindowTest, public ::testing::WithParamInterface<std::tuple<PixelLayout, int>> {};

TEST_P(LoginWindowPicture, GreetedInEachMode) {
  const auto [layout, mode] = GetParam();
  DisplaySelectPixelLayout(layout);
  // Overrides the company lobby set in SetUp, and must come before the window is created to affect
  // its look.
  gNetMode = mode;
  Open(true);
  Fill("player", "abc");
  // Gives login_mode0.txt or login_mode2.txt; both pixel layouts of a mode share one file.
  const std::string name = "login_mode" + std::to_string(mode) + ".txt";
  EXPECT_TRUE(MatchesGolden(LoginWindow(), name.c_str(), layout == PixelLayout::Rgb555));
}

// Two layouts with two modes make four runs.
INSTANTIATE_TEST_SUITE_P(Layouts, LoginWindowPicture,
                         ::testing::Combine(::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555),
                                            ::testing::Values(0, 2)));

}  // namespace
