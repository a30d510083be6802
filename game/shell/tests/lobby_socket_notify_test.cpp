// The lobby connection's notifications at the main window: packets cut from
// the stream and handed on, chat lines shown during a game, lengths that
// cannot be framed, and the events that reach the main window itself.
#include "game/shell/lobby_socket_notify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "w95_lib/members/content_members.h"
#include "game/session/front_end_flow.h"
#include "game/session/game_state_flags.h"
#include "game/shell/room_install.h"
#include "game/shell/tests/shell_fixture.h"
#include "multiplayer/room/room_window.h"
#include "multiplayer/windows/net_menu.h"
#include "multiplayer/skin/skin_message_box.h"
#include "platform/net/winsock.h"
#include "platform/records/packed.h"
#include "platform/win/controls/tests/scripted_steps.h"
#include "testsupport/desktop.h"

namespace {

using namespace plat;

// The lobby connection: bytes arrive in the chunks a test queues, one chunk a
// receive.
struct FakeConnection {
  std::vector<std::vector<uint8_t>> arriving;
  std::vector<uint8_t> buffer;
  bool receiveFails = false;
  bool open = true;
  int flushes = 0;
  bool disconnected = false;
  uint32_t netMode = 0;
  std::vector<std::vector<uint8_t>> lines;
};
FakeConnection gConn;

// What the waiting window saw: per notification the event, and for a read the
// head of the buffer as it read it.
struct Seen {
  LPARAM lParam;
  std::vector<uint8_t> head;
};
std::vector<Seen> gSeen;
bool gCloseOnRead = false;

LRESULT WaitingWindowProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 101) {
    Seen seen{l, {}};
    if (l == FD_READ) {
      // As the lobby windows read it: the packet at the head.
      const size_t n = std::min<size_t>(gConn.buffer.size(), 16);
      seen.head.assign(gConn.buffer.begin(), gConn.buffer.begin() + n);
      if (gCloseOnRead) {
        gConn.open = false;
        gConn.buffer.clear();
      }
    }
    gSeen.push_back(seen);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

// A framed packet of `total` bytes; one whose total cannot be framed is only
// its header.
std::vector<uint8_t> Framed(uint32_t type, uint32_t total) {
  std::vector<uint8_t> p(total >= 13 && total <= 16384 ? total : 13);
  WriteLE<uint32_t>(p.data(), 3);
  WriteLE<uint32_t>(p.data() + 4, type);
  WriteLE<uint32_t>(p.data() + 8, total);
  return p;
}

std::vector<uint8_t> Chat(const std::string& name, const std::string& text) {
  std::vector<uint8_t> p = {0, 0, 0, 0, 10, 20, 30, static_cast<uint8_t>(name.size())};
  p.insert(p.end(), name.begin(), name.end());
  p.insert(p.end(), {40, 50, 60, static_cast<uint8_t>(text.size())});
  p.insert(p.end(), text.begin(), text.end());
  return p;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Menu text 5, the line of a lost lobby connection.
void WriteMenuText5() {
  shelltest::WriteMessageLines({{0, "line 0"}});
  const std::string menu = "m0\r\nm1\r\nm2\r\nm3\r\nm4\r\nlost link\r\n";
  ASSERT_TRUE(ArchiveAddEntry("VK7_17.QVC", "menu", menu.data(), static_cast<uint32_t>(menu.size()), 16, 0));
  ASSERT_TRUE(MenuTextTableLoad(content::kTextArchive, content::kMenuTextMember));
  ASSERT_STREQ(MenuText(5), "lost link");
}

class LobbyNotify : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    gConn = FakeConnection{};
    gSeen.clear();
    gCloseOnRead = false;
    gLobbySocketHooks = LobbySocketHooks{
        .Receive =
            [] {
              if (gConn.receiveFails) return false;
              if (!gConn.arriving.empty()) {
                gConn.buffer.insert(gConn.buffer.end(), gConn.arriving.front().begin(), gConn.arriving.front().end());
                gConn.arriving.erase(gConn.arriving.begin());
              }
              return true;
            },
        .Peek = [] { return std::span<const uint8_t>(gConn.buffer); },
        .Consume = [](uint32_t n) { gConn.buffer.erase(gConn.buffer.begin(), gConn.buffer.begin() + n); },
        .Flush = [] { ++gConn.flushes; },
        .IsOpen = [] { return gConn.open; },
        .Close = [] { gConn.open = false; },
        .MarkDisconnected = [] { gConn.disconnected = true; },
        .NetMode = [] { return gConn.netMode; },
        .MessageLineAdd = [](const uint8_t* d, uint32_t n) { gConn.lines.emplace_back(d, d + n); },
    };
    main_ = testsupport::CreateMainWindow(MainWindowProc, WS_EX_TOPMOST);
    gAppContext.mainWindow = main_;
    WNDCLASS wc;
    wc.lpfnWndProc = WaitingWindowProc;
    wc.lpszClassName = "Waiting";
    RegisterClass(wc);
    waiting_ = CreateWindowEx(0, "Waiting", "", WS_POPUP, 0, 0, 10, 10, main_, 0, 0, nullptr);
  }
  void TearDown() override {
    scripted::Reset();
    ShellFixture::TearDown();
  }
  // One notification through the main window, then what it posted.
  void Notify(uint32_t event) {
    SendMessage(main_, WM_USER + 101, 77, MAKELPARAM(static_cast<uint16_t>(event), 0));
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  // Delivers `stream` in chunks split at `cuts`, one read notification each.
  void Arrive(const std::vector<uint8_t>& stream, std::vector<size_t> cuts) {
    cuts.push_back(stream.size());
    size_t from = 0;
    for (size_t to : cuts) {
      gConn.arriving.emplace_back(stream.begin() + from, stream.begin() + to);
      from = to;
      Notify(FD_READ);
    }
  }
  static std::vector<uint32_t> TypesSeen() {
    std::vector<uint32_t> out;
    for (const Seen& s : gSeen) out.push_back(s.head.size() >= 8 ? ReadLE<uint32_t>(s.head.data() + 4) : 0xFFFFFFFF);
    return out;
  }
  HWND main_ = 0;
  HWND waiting_ = 0;
};

TEST_F(LobbyNotify, PacketsSplitAndJoinedReachTheWaitingWindowWholeAndOnce) {
  gLobbyTargetWindow = waiting_;
  const std::vector<uint8_t> chat = Chat("", "");  // the smallest chat line: 12 bytes
  const std::vector<uint8_t> stream =
      Join({Framed(44, 13), Framed(7, 40), chat, Chat("nm", "hello"), Framed(9, 20)});
  struct Case {
    const char* name;
    std::vector<size_t> cuts;
  };
  const Case cases[] = {
      {"all in one receive", {}},
      {"byte by byte", [&] {
         std::vector<size_t> c;
         for (size_t i = 1; i < stream.size(); ++i) c.push_back(i);
         return c;
       }()},
      {"12 bytes, then inside the chat line's name length and text", {12, 30, 53 + 8, 53 + 12 + 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gSeen.clear();
    Arrive(stream, c.cuts);
    // Chat lines are read as they lie: their second u32 is colour and length.
    EXPECT_EQ(TypesSeen(), (std::vector<uint32_t>{44, 7, ReadLE<uint32_t>(chat.data() + 4),
                                                  ReadLE<uint32_t>(Chat("nm", "hello").data() + 4), 9}));
    for (const Seen& s : gSeen) EXPECT_EQ(s.lParam, FD_READ);
    EXPECT_TRUE(gConn.buffer.empty());
    EXPECT_TRUE(gConn.open);
  }
}

TEST_F(LobbyNotify, NothingIsTakenWithoutAWaitingWindowOrOnceTheReaderClosedTheConnection) {
  Arrive(Framed(5, 13), {});
  EXPECT_TRUE(gSeen.empty());
  EXPECT_EQ(gConn.buffer.size(), 13u) << "kept for the next window";

  gLobbyTargetWindow = waiting_;
  gCloseOnRead = true;
  Arrive(Framed(6, 13), {});
  EXPECT_EQ(TypesSeen(), (std::vector<uint32_t>{5})) << "the reader closed: nothing more is taken or consumed";
}

TEST_F(LobbyNotify, TotalsBelowTheHeaderOrBeyondTheBufferCloseTheConnection) {
  for (uint32_t total : {0u, 12u, 16385u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(total);
    gConn = FakeConnection{};
    gSeen.clear();
    gLobbyTargetWindow = waiting_;
    Arrive(Join({Framed(3, 13), Framed(8, total)}), {});
    EXPECT_FALSE(gConn.open);
    // The good packet before it was handed on; the window then hears of the loss.
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(TypesSeen()[0], 3u);
    EXPECT_EQ(gSeen[1].lParam, FD_CLOSE);
  }
  // The largest total the buffer holds waits for its bytes.
  gConn = FakeConnection{};
  gSeen.clear();
  Arrive(Framed(8, 16384), {100});
  EXPECT_TRUE(gConn.open);
  EXPECT_EQ(TypesSeen(), (std::vector<uint32_t>{8}));
}

TEST_F(LobbyNotify, DuringAGameChatLinesBecomeMessageLinesAndRepliesAreDropped) {
  gLobbyTargetWindow = main_;
  Arrive(Join({Framed(44, 20), Chat("ab", "hi"), Framed(45, 13)}), {25});
  EXPECT_TRUE(gSeen.empty());
  EXPECT_TRUE(gConn.buffer.empty());
  const std::vector<uint8_t> line = {10, 20, 30, 2, 'a', 'b', 40, 50, 60, 2, 'h', 'i'};
  EXPECT_EQ(gConn.lines, (std::vector<std::vector<uint8_t>>{line}));

  // The longest chat line does not fit a message line: its text is cut to fit,
  // at a whole character, and its length byte says so.
  gConn.lines.clear();
  // 255 bytes, with a two-byte character across the 247 bytes left after a
  // one-byte name.
  const std::string text = std::string(246, 'x') + "\xB0\xA1" + std::string(7, 'y');
  Arrive(Chat(std::string(255, 'n'), text), {});
  ASSERT_EQ(gConn.lines.size(), 1u);
  EXPECT_LE(gConn.lines[0].size(), 256u);
  EXPECT_EQ(gConn.lines[0][3], 248) << "the name is cut first to what the line holds";
  EXPECT_EQ(gConn.lines[0][4 + 248 + 3], 0) << "no room is left for the text";
  gConn.lines.clear();
  Arrive(Chat("n", text), {});
  ASSERT_EQ(gConn.lines.size(), 1u);
  const uint8_t kept = gConn.lines[0][4 + 1 + 3];
  EXPECT_EQ(kept, 246) << "the text keeps what fits, less the half character";
  EXPECT_EQ(gConn.lines[0].size(), 8u + 1 + kept);
  EXPECT_TRUE(gConn.buffer.empty());
}

TEST_F(LobbyNotify, OtherEventsAtTheMainWindowFlushOnWriteAndAreOtherwiseDropped) {
  gLobbyTargetWindow = main_;
  for (uint32_t event : {FD_WRITE, FD_CONNECT, FD_OOB, FD_WRITE}) Notify(event);
  EXPECT_EQ(gConn.flushes, 2);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) << "nothing posted back to itself";

  gLobbyTargetWindow = waiting_;
  Notify(FD_WRITE);
  Notify(FD_CONNECT);
  EXPECT_EQ(gConn.flushes, 2);
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0].lParam, FD_WRITE);
  EXPECT_EQ(gSeen[1].lParam, FD_CONNECT);

  gLobbyTargetWindow = 0;
  Notify(FD_WRITE);
  Notify(FD_CLOSE);
  EXPECT_EQ(gSeen.size(), 2u);
  EXPECT_FALSE(gConn.disconnected) << "nobody waits: nothing happens";
}

TEST_F(LobbyNotify, AClosedConnectionDuringAGameOfTheLobbyModesShowsMenuText5InRed) {
  WriteMenuText5();
  struct Case {
    uint32_t netMode;
    uint32_t multiplayer;
    bool line;
  };
  const Case cases[] = {{0, 1, true}, {2, 1, true}, {1, 1, false}, {3, 1, false}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.netMode) + " multiplayer " + std::to_string(c.multiplayer));
    gConn.lines.clear();
    gConn.disconnected = false;
    gConn.netMode = c.netMode;
    gGameRunning = 1;
    gMultiplayer = c.multiplayer;
    gLobbyTargetWindow = main_;
    Notify(FD_CLOSE);
    EXPECT_TRUE(gConn.disconnected);
    if (c.line) {
      const std::vector<uint8_t> line = {0, 0, 0, 0, 250, 10, 10, 9, 'l', 'o', 's', 't', ' ', 'l', 'i', 'n', 'k'};
      EXPECT_EQ(gConn.lines, (std::vector<std::vector<uint8_t>>{line}));
    } else {
      EXPECT_TRUE(gConn.lines.empty());
    }
  }
  gLobbyTargetWindow = waiting_;
  Notify(FD_CLOSE);
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_EQ(gSeen[0].lParam, FD_CLOSE) << "another window gets the event unchanged";
}

TEST_F(LobbyNotify, AReceiveErrorShowsItsBoxUnlessAGameIsOn) {
  gConn.receiveFails = true;
  gLobbyTargetWindow = waiting_;
  std::string shown;
  HWND owner = 0;
  scripted::Later([&] {
    shown = gSkinMessageBox.text;
    owner = gSkinMessageBox.owner;
    EXPECT_EQ(gSkinMessageBox.colour, 0xFAFAFAu);
    SkinMessageBoxEnd(1);
  });
  Notify(FD_READ);
  EXPECT_EQ(shown, "Receive error.");
  EXPECT_EQ(owner, waiting_);
  scripted::Reset();

  // During a game there is no box; what already waits is still read.
  gSkinMessageBox.text.clear();
  gLobbyTargetWindow = main_;
  gConn.buffer = Chat("a", "b");
  Notify(FD_READ);
  EXPECT_EQ(gSkinMessageBox.text, "");
  EXPECT_EQ(gConn.lines.size(), 1u);
}

}  // namespace

// The room that starts a game of the lobby modes gives the lobby connection
// to the main window: its window is gone, and during the game the lobby's
// chat lines show as message lines and a lost connection is noted.
TEST_F(LobbyNotify, TheRoomsStartGivesTheLobbyConnectionToTheMainWindow) {
  const RoomWindowCalls roomCalls = gRoomWindowCalls;
  const NetMenuCalls menuCalls = gNetMenuCalls;
  RoomInstall();
  gLobbyTargetWindow = waiting_;   // the room's window reads the lobby
  gRoomWindowCalls.netMenuClose();
  DestroyWindow(waiting_);
  gRoomWindowCalls = roomCalls;
  gNetMenuCalls = menuCalls;
  gFrontEndResult.store(FRONT_END_BACK);
  gConn.netMode = 0;
  gGameRunning = 1;
  gMultiplayer = 1;
  Arrive(Chat("ab", "hi"), {});
  const std::vector<uint8_t> line = {10, 20, 30, 2, 'a', 'b', 40, 50, 60, 2, 'h', 'i'};
  EXPECT_EQ(gConn.lines, (std::vector<std::vector<uint8_t>>{line}));
  Notify(FD_CLOSE);
  EXPECT_TRUE(gConn.disconnected);
}
