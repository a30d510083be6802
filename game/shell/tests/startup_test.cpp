/*
 * Runs the program's start and exit through WinMain inside the test process, and checks the pieces
 * start-up relies on: the instance lock's name, the message pump, text formatting and the version
 * read from an archive. A WinMain test first prepares files, the lock or the network stubs, then
 * calls WinMain, and looks at the backend's message boxes and at globals once it has returned.
 * What exists only while the program runs is copied out by a function given to
 * SetGameThreadProgram, because the texts are freed by the time WinMain returns. Those copies and
 * the recorded network calls are file-wide variables that outlive a test, so a test that depends
 * on them sets them first.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "game/shell/engine.h"
#include "game/shell/game_version.h"
#include "game/shell/startup_texts.h"
#include "game/shell/tests/shell_fixture.h"
#include "platform/win/single_instance.h"
#include "platform/win/tests/pipe_source.h"
#include "platform/win/window_send.h"
#include "w95_lib/text/line_fill.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/net/net_play.h"

namespace {

using namespace plat;

class Startup : public shelltest::ShellFixture {};

TEST_F(Startup, ASecondInstanceShowsLine14AndEndsWithoutAWindow) {
  shelltest::WriteMessageLines(shelltest::kStartupLines);
  // The test itself plays the first instance. The lock has to stay held until WinMain returns, so
  // it is a local of the test rather than a temporary.
  SingleInstanceLock first;
  ASSERT_EQ(first.Acquire(InstanceName()), SingleInstanceLock::Result::Held);
  EXPECT_EQ(WinMain(0, "", SW_SHOWNORMAL), 0);
  ASSERT_EQ(backend.boxes().size(), 1u);
  EXPECT_EQ(backend.boxes()[0].text, "\xC0\xCC\xB9\xCC Fenhold Test running");
  EXPECT_EQ(backend.boxes()[0].caption, "Fenhold Test");
  EXPECT_EQ(backend.boxes()[0].type, MB_OK | MB_ICONINFORMATION);
  EXPECT_FALSE(backend.desktopShown()) << "no window was created";
  EXPECT_FALSE(GameThreadExists());
  EXPECT_EQ(gMessageLines.Count(), 0u) << "freed on the way out";
}

TEST(InstanceLockName, OneNamePerGameFolder) {
  const std::string name = InstanceLockName("Fenhold", "/games/fen");
  // rfind with start position 0 can only match at index 0, so this checks that the name begins
  // with the title and a space.
  EXPECT_EQ(name.rfind("Fenhold ", 0), 0u) << name;
  // Other spellings of the same folder: the same lock.
  for (const char* same : {"/games/fen/", "/games/./fen", "/games/other/../fen"})
    EXPECT_EQ(InstanceLockName("Fenhold", same), name) << same;
  // The second folder merely extends the first one's path, so a name built from a shortened or
  // prefix-matched path would fail here.
  EXPECT_NE(InstanceLockName("Fenhold", "/games/fen2"), name);
  // A relative folder is taken from the working directory.
  EXPECT_EQ(InstanceLockName("Fenhold", "."), InstanceLockName("Fenhold", std::filesystem::current_path()));
  // However long the path, the name stays short enough for the lock.
  EXPECT_LT(InstanceLockName("Fenhold", "/" + std::string(500, 'x')).size(), 40u);
}

// A window for the pump's own loop: takes the pipe source's posts (drains
// the pipe and counts them) and ends the pump on WM_USER + 1.
std::atomic<int> gPipePostsTaken{0};
// PumpTargetProc has no parameter for the source, so it goes through this pointer. It refers to a
// local of the test and must be set before the first ready message is dispatched.
wintest::PipeSource* gPumpSource = nullptr;

LRESULT PumpTargetProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (message == wintest::kReadyMessage) {
    gPumpSource->Drain();
    ++gPipePostsTaken;
    return 0;
  }
  if (message == WM_USER + 1) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(Startup, ThePumpPollsTheWaitSourcesDescriptorsOncePerWaitWhenNothingElseWaits) {
  WNDCLASS wc;
  wc.lpfnWndProc = PumpTargetProc;
  wc.lpszClassName = "PumpTarget";
  ASSERT_TRUE(RegisterClass(wc));
  wintest::PipeSource source;
  gPumpSource = &source;
  gPipePostsTaken = 0;
  source.window = CreateWindowEx(0, "PumpTarget", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(SetWaitSource(source.Source()));

  // Both counts start at -1, a value no expectation accepts, so a round that was never measured
  // cannot pass as zero looks.
  int readiesAtFirstWait = -1;
  int readiesPerRound = -1;
  // The pump blocks the test's thread, so a second thread plays the user. It reads the source's
  // counter only after the window thread has gone into its wait, and the two plain ints are read
  // only after join, so they need no lock.
  std::thread user([&] {
    backend.WaitUntilWindowThreadWaits();
    readiesAtFirstWait = source.readies;
    source.Write();
    while (gPipePostsTaken.load() == 0) std::this_thread::yield();
    backend.WaitUntilWindowThreadWaits();  // the wait after the post was taken
    readiesPerRound = source.readies - readiesAtFirstWait;
    // PostQuitMessage acts on the calling thread's queue, so this thread cannot end the pump
    // directly. It posts a message instead, and the window procedure quits from the pump's own
    // thread.
    PostMessage(source.window, WM_USER + 1, 0, 0);
  });
  RunMessagePump();
  user.join();
  // The source is a local of this test, so it is unregistered before it goes out of scope.
  ClearWaitSource(&source);

  // Nothing waited before the first wait: only the wait looks at the pipe.
  EXPECT_EQ(readiesAtFirstWait, 0);
  // The wait that found the pipe readable, the look that took its post (the
  // pipe still readable, so a second post), the look that took that one; the
  // empty look before the next wait leaves the pipe to the wait.
  EXPECT_EQ(readiesPerRound, 3);
  EXPECT_EQ(gPipePostsTaken.load(), 2);
}

// What the game thread saw of the texts while the program ran.
std::string gSeenCaption;
std::string gSeenMenuText;
uint32_t gSeenLines = 0;

// Runs as the game thread's program while WinMain is still active. The caption is asked of the
// main window by message, and the zeroed buffer leaves an empty string if nothing is copied.
void ReadTexts() {
  char caption[64] = {};
  plat::SendMessageA(gAppContext.mainWindow, WM_GETTEXT, sizeof caption, reinterpret_cast<LPARAM>(caption));
  gSeenCaption = caption;
  gSeenMenuText = MenuText(0);
  gSeenLines = gMessageLines.Count();
}

TEST_F(Startup, TheTextsComeFromTheTextArchiveAndAreFreedAtExit) {
  shelltest::WriteMessageLines(shelltest::kStartupLines);
  // The entry ends in a carriage return and line feed, while the text expected from MenuText below
  // has neither.
  const std::string menu = "menu text 0\r\n";
  ASSERT_TRUE(ArchiveAddEntry("VK7_17.QVC", "menu", menu.data(), static_cast<uint32_t>(menu.size()), 16, 0));
  SetGameThreadProgram(ReadTexts);
  EXPECT_EQ(WinMain(0, "", SW_SHOWNORMAL), 0);
  EXPECT_EQ(gSeenCaption, "Fenhold Test");
  EXPECT_EQ(gSeenMenuText, "menu text 0");
  EXPECT_EQ(gSeenLines, 226u);
  EXPECT_EQ(gMessageLines.Count(), 0u);
  EXPECT_FALSE(gMenuTextTable.IsLoaded());
}

TEST_F(Startup, WithoutTheTextArchiveStartUpGoesOnAndEveryTextIsEmpty) {
  // Only ReadTexts can turn this marker into an empty string, so the check below also proves that
  // the game thread ran.
  gSeenCaption = "unset";
  SetGameThreadProgram(ReadTexts);
  EXPECT_EQ(WinMain(0, "", SW_SHOWNORMAL), 0);
  EXPECT_EQ(gSeenCaption, "");
  EXPECT_EQ(gSeenMenuText, "");
  EXPECT_EQ(gSeenLines, 0u);
  EXPECT_TRUE(backend.boxes().empty());
}

TEST(StartupTexts, FormattingReplacesOneTextOnlyAndReadsNothingElse) {
  struct Case {
    const char* line;
    const char* argument;
    const char* expected;
  };
  const Case cases[] = {
      {"%s is running", "Fenhold", "Fenhold is running"},
      {"%s and %s", "A", "A and %s"},
      {"100%% %s", "x", "100% x"},
      {"%d %n %x", "x", "%d %n %x"},
      {"no argument", "x", "no argument"},
      {"ends with %", "x", "ends with %"},
  };
  // A printf-style formatter would fetch arguments for %d, %n and %x that nobody passed. Here they
  // must come out as written, while %% still becomes a single %.
  for (const Case& c : cases) EXPECT_EQ(FillLine(c.line, {c.argument}), c.expected) << c.line;
}

// The version member: 9 members before it, then the member under test.
void WriteVersionArchive(const testsupport::TempGameDir& dir, const std::vector<uint8_t>& member, uint8_t method) {
  (void)dir;
  // Entries m0 to m8 take indices 0 to 8, which puts the version entry at index 9.
  for (int i = 0; i < 9; ++i) {
    uint8_t filler = static_cast<uint8_t>(i);
    ASSERT_TRUE(ArchiveAddEntry("VK7_01.QVC", "m" + std::to_string(i), &filler, 1, 20, 0));
  }
  ASSERT_TRUE(ArchiveAddEntry("VK7_01.QVC", "version", member.data(), static_cast<uint32_t>(member.size()), 20, method));
}

// Each byte differs from its neighbours, so a read at a wrong offset shows up. The fields are
// 0x0097 at bytes 14 and 15, low byte first, 0x02 at byte 31 and 0x01 at byte 32, which together
// give 0x01020097.
std::vector<uint8_t> VersionMember(size_t size) {
  std::vector<uint8_t> m(size);
  for (size_t i = 0; i < size; ++i) m[i] = static_cast<uint8_t>(0xA0 + i);
  // Byte 32 exists only from 33 bytes on. A 32-byte member keeps the filler, such as 0xAE at byte
  // 14, so a reader that took fields from it would return something other than the expected 0.
  if (size > 32) {
    m[14] = 0x97;
    m[15] = 0x00;
    m[31] = 0x02;
    m[32] = 0x01;
  }
  return m;
}

TEST_F(Startup, TheVersionIsAssembledFromThreeFieldsOfMember9) {
  struct Case {
    const char* name;
    size_t size;
    uint8_t method;
    uint32_t expected;
  };
  const Case cases[] = {
      {"48 bytes, stored", 48, 0, 0x01020097},
      {"48 bytes, compressed", 48, 2, 0x01020097},
      {"longer than 48 bytes", 4096, 0, 0x01020097},
      {"33 bytes, just enough", 33, 0, 0x01020097},
      {"too short to hold byte 32", 32, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempGameDir own;
    // The archive is named without a folder, so the game folder has to be switched before it is
    // written and stay so until the version is read. A new folder for each case keeps earlier
    // entries from shifting index 9.
    ScopedGameFolder folder(own.path());
    WriteVersionArchive(own, VersionMember(c.size), c.method);
    EXPECT_EQ(GameVersionRead(), c.expected);
  }
  testsupport::TempGameDir empty;
  ScopedGameFolder none(empty.path());
  EXPECT_EQ(GameVersionRead(), 0u) << "no archive";
}

// The network calls of start and exit, each with whether the game thread and
// the display were still there.
std::vector<std::string> gNetCalls;
bool gNetPlayInitResult = true;
plat::HRESULT gEnumResult = plat::DP_OK;
bool gGameThreadRan = false;

// Samples the state at the moment of the call, with the thread mark always before the display
// mark. A call made while both exist would read "NetPlayInit +thread +display".
void Record(const char* name) {
  std::string entry = name;
  if (GameThreadExists()) entry += " +thread";
  if (gDisplayState.backPixels) entry += " +display";
  gNetCalls.push_back(entry);
}

class StartupNet : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    gNetCalls.clear();
    gNetPlayInitResult = true;
    gEnumResult = plat::DP_OK;
    gGameThreadRan = false;
    // The stubs capture nothing, so a test steers their results through the globals reset above,
    // and may change those after SetUp and before WinMain.
    gEngineNetCalls = EngineNetCalls{
        .NetPlayInit = [](NetPlayState* state) {
          EXPECT_EQ(state, &gNetPlayState);
          Record("NetPlayInit");
          return gNetPlayInitResult;
        },
        .NetPlayEnumConnections = [](HWND window) {
          EXPECT_EQ(window, gAppContext.mainWindow);
          Record("NetPlayEnumConnections");
          return gEnumResult;
        },
        .NetPlayShutdown = [](NetPlayState*) { Record("NetPlayShutdown"); },
        .TcpServerShutdown = [] { Record("TcpServerShutdown"); },
        .UdpShutdown = [] { Record("UdpShutdown"); },
        .SockCleanup = [] { Record("SockCleanup"); },
    };
    SetGameThreadProgram([] { gGameThreadRan = true; });
  }
};

// Start-up stops without a message and shuts the engine down; no game thread
// runs.
void ExpectSilentStop(const std::vector<std::string>& calls, const plat::NullBackend& backend) {
  // A start-up that fails returns 1, unlike the second instance above, which ends with 0.
  EXPECT_EQ(WinMain(0, "", SW_SHOWNORMAL), 1);
  EXPECT_EQ(gNetCalls, calls);
  EXPECT_FALSE(gGameThreadRan);
  EXPECT_TRUE(backend.boxes().empty()) << "no message";
  EXPECT_EQ(gDisplayState.backPixels, nullptr) << "the engine was shut down";
}

TEST_F(StartupNet, WithoutTheSessionLayersReceiveThreadStartUpStops) {
  gNetPlayInitResult = false;
  // The provider listing is never reached, yet the session layer's shutdown still runs after its
  // failed init, and before the display goes.
  ExpectSilentStop({"NetPlayInit +display", "NetPlayShutdown +display"}, backend);
}

TEST_F(StartupNet, AFailedProviderListingStopsStartUp) {
  // Failure lies in the sign of an HRESULT, so this error stops start-up, while the positive 3 in
  // the next test does not.
  gEnumResult = plat::MakeDpError(5);
  ExpectSilentStop({"NetPlayInit +display", "NetPlayEnumConnections +display", "NetPlayShutdown +display"}, backend);
}

TEST_F(StartupNet, AtExitTheSocketsGoAfterTheGameThreadAndTheSessionLayerBeforeTheDisplay) {
  gEnumResult = 3;  // a positive result is no failure
  EXPECT_EQ(WinMain(0, "", SW_SHOWNORMAL), 0);
  EXPECT_TRUE(gGameThreadRan);
  // No entry carries the thread mark, so the game thread had ended before the first socket call,
  // and the display mark on the last one shows that the display outlived the session layer.
  EXPECT_EQ(gNetCalls, (std::vector<std::string>{"NetPlayInit +display", "NetPlayEnumConnections +display",
                                                 "TcpServerShutdown +display", "UdpShutdown +display",
                                                 "SockCleanup +display", "NetPlayShutdown +display"}));
}

}  // namespace
