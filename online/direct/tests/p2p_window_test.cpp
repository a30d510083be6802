// The direct connection window against a stand-in host on the loopback: the
// name it proposes, Host and an empty Join, a chat line in pieces before the
// room description, bytes no host sends, a refusal, the retry at the address
// tried, a launch's cancel, and its picture in both pixel layouts.
#include "online/direct/p2p_window.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "game/shell/setup/setup_data.h"
#include "multiplayer/lists/tests/list_window_fixture.h"
#include "multiplayer/room/net_outer_calls.h"
#include "multiplayer/room/room_messages.h"
#include "multiplayer/windows/net_mode.h"
#include "multiplayer/windows/net_settings.h"
#include "platform/net/winsock.h"
#include "platform/win/controls/control_messages.h"
#include "testsupport/loopback.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/tcp_server.h"
#include "w95_lib/text/line_fill.h"

namespace {

using namespace plat;
using listtest::Log;

// The refusal test reads this number back as text: low word 3, then byte 2, then byte 1, which
// gives the "3, 2, 1" it expects ahead of the host's own version.
constexpr uint32_t kVersion = 0x01020003;

// Takes the message by value and stamps the header itself, with sizeof(T) as the length, so a
// caller fills in just the body. The result is the struct's raw memory, so T must be a plain
// struct with a `header` member.
template <class T>
std::string RoomBytes(T m, uint32_t type) {
  m.header = RoomMessageHeader{ROOM_KIND_MESSAGE, type, sizeof(T)};
  return std::string(reinterpret_cast<const char*>(&m), sizeof m);
}

// RoomInfo keeps its kind, type and length in fields of its own instead of a `header` member, so
// RoomBytes cannot build it. `receiverSlot` is the slot the joining player is told to take.
std::string RoomInfoBytes(uint32_t receiverSlot) {
  RoomInfo info{};
  info.messageKind = ROOM_KIND_MESSAGE;
  info.messageType = ROOM_MSG_ROOM_INFO;
  info.messageLength = sizeof info;
  info.slotCount = 4;
  info.groupCount = 2;
  info.receiverSlot = receiverSlot;
  return std::string(reinterpret_cast<const char*>(&info), sizeof info);
}

// A chat line: kind 0, the name length at byte 7, the text length at 11 + n.
std::string ChatLine(const std::string& name, const std::string& text) {
  // With the name "host" and the text "hello there" this gives 8 + 4 + 3 + 1 + 11 = 27 bytes, the
  // name length at byte 7 and the text length at byte 15. Both lengths are one byte, so neither
  // string may be longer than 255.
  std::string line(8, '\0');
  line[7] = static_cast<char>(name.size());
  line += name;
  line += std::string(3, '\0');
  line += static_cast<char>(text.size());
  return line + text;
}

// Plays the host's side by hand: `host` listens on the loopback, `joiner` is the accepted end of
// the window's connection, and `request` holds the bytes the window sent on it.
class P2PTest : public listtest::ListWindowTest {
 protected:
  void SetUp() override {
    ListWindowTest::SetUp();
    WSADATA data;
    ASSERT_EQ(WSAStartup(0x0002, &data), 0);
    gNetMode = kNetModePeerToPeer;
    SessionHeaderInit(kVersion);
    gSetupData = SetupData{};
    gNetSettings.roomPort = host.port();
    gP2PCalls = P2PCalls{};
    gNetOuterCalls = NetOuterCalls{};
    // Set after the table has been reset, otherwise the reset would wipe them. These two calls
    // write to the log, where a launch's ending can be checked in order.
    gNetOuterCalls.WriteGameResult = [](uint32_t result, uint32_t reason) {
      Log().push_back("result " + std::to_string(result) + " " + std::to_string(reason));
      return true;
    };
    gNetOuterCalls.ResumeGameFromLaunch = [] { Log().push_back("resume"); };
  }
  void TearDown() override {
    // The window goes before the server and Winsock are shut down, so that its destruction still
    // finds them running.
    if (P2PWindow() != 0) DestroyWindow(P2PWindow());
    TcpServerShutdown();
    gNetOuterCalls = NetOuterCalls{};
    WSACleanup();
    ListWindowTest::TearDown();
  }
  HWND Open() {
    EXPECT_TRUE(P2PWindowCreate(main, 0, nullptr));
    return P2PWindow();
  }
  HWND Item(int id) { return GetDlgItem(P2PWindow(), id); }
  // Presses Join with `address`, accepts the connection as the host and
  // reads the join request; the connecting box stays open.
  void JoinAndReadRequest(const std::string& address = "127.0.0.1") {
    SetWindowText(Item(kP2PName), "walker");
    SetWindowText(Item(kP2PAddress), address);
    // Join waits inside the connecting box until that box ends, so it runs as an awaited step.
    // Called directly here, it would not return in time for the next step to be registered.
    listtest::Await([] { return true; }, [] { Command(P2PWindow(), kP2PJoin); });
    // Waits for both the box and the end of `connecting`: the box alone shows only that the
    // attempt has begun. The box text carries the address as typed, with its port if it has one.
    listtest::Await([&] { return listtest::BoxShows(FillLine(MenuText(33), {address})) && !P2PViewNow().connecting; }, [&] {
      auto accepted = host.Accept();
      ASSERT_TRUE(accepted);
      joiner = std::move(*accepted);
      // A short read becomes "?", which is not empty, so the pump below still ends and the
      // caller's check of the 70 byte size reports the failure.
      request = joiner.ReceiveExactly(70).value_or("?");
      SkinMessageBoxEnd(0);  // the test goes on outside the box's loop
    });
    ASSERT_TRUE(PumpUntil([&] { return !request.empty(); }));
  }
  // Waits for the box saying `text`, ends it and answers its colour.
  COLORREF EndBoxSaying(const std::string& text) {
    // Zero doubles as "the box has not come yet", so this helper works only for boxes whose colour
    // is not black. The colour is read before the box is ended.
    COLORREF colour = 0;
    listtest::Await([&] { return listtest::BoxShows(text); }, [&] {
      colour = gSkinMessageBox.colour;
      SkinMessageBoxEnd(0);
    });
    EXPECT_TRUE(PumpUntil([&] { return colour != 0; })) << text;
    return colour;
  }
  bool JoinerSeesClose() {
    char byte;
    // recv answers 0 only once the window's side has closed. While the connection is open and
    // quiet it answers -1, and a stray byte is read and dropped, so the pump goes on in both
    // cases.
    return PumpUntil([&] { return ::recv(joiner.fd(), &byte, 1, MSG_DONTWAIT) == 0; });
  }

  testsupport::TcpListener host;
  testsupport::Socket joiner;
  std::string request;
};

TEST_F(P2PTest, ProposesTheStoredNameOrTheUsersAndShowsTheLastAddress) {
  Open();
  EXPECT_EQ(GetWindowText(Item(kP2PName)), "system user");
  const LRESULT selection = SendMessage(Item(kP2PName), EM_GETSEL, 0, 0);
  // EM_GETSEL packs the selection's end into the high word, and "system user" has 11 characters.
  EXPECT_EQ(HIWORD(selection), 11u) << "the whole name selected";
  EXPECT_FALSE(GetWindowText(Item(kP2POwnAddress)).empty());
  // The window is closed and opened again because the stored name and address are to be seen by a
  // newly made window.
  DestroyWindow(P2PWindow());

  std::strcpy(gSetupData.directName, "stored");
  std::strcpy(gSetupData.directAddress, "10.0.0.9");
  Open();
  EXPECT_EQ(GetWindowText(Item(kP2PName)), "stored");
  EXPECT_EQ(GetWindowText(Item(kP2PAddress)), "10.0.0.9");
}

TEST_F(P2PTest, HostKeepsTheNameAndAnEmptyAddressIsRefused) {
  Open();
  SetWindowText(Item(kP2PName), "hoster");
  SetWindowText(Item(kP2PAddress), "");
  // The Join is refused for its empty address, yet the name typed beside it must already be in the
  // setup data, as the directName check below shows before Host is pressed.
  const Box box = BoxOf([] { Command(P2PWindow(), kP2PJoin); });
  EXPECT_EQ(box.text, MenuText(92));
  // A box the room asks of the window it went back to.
  const Box asked = AskedBox(P2PWindow(), "why the room was left", 0x0A0AFA);
  EXPECT_EQ(asked.text, "why the room was left");
  EXPECT_EQ(asked.colour, 0x0A0AFAu);
  EXPECT_STREQ(gSetupData.directName, "hoster");
  // Drops what the refused Join logged, so that the comparison below covers Host alone, including
  // its order: sound, setup written, Create Game.
  Log().clear();
  Command(P2PWindow(), kP2PHost);
  EXPECT_EQ(P2PWindow(), HWND{0});
  EXPECT_EQ(Log(), (std::vector<std::string>{"sound", "setup written", "create game"}));
  EXPECT_STREQ(gSessionHeader.name, "hoster");
}

TEST_F(P2PTest, AChatLineInPiecesIsDroppedAndTheRoomOpensWithWhatTheHostSent) {
  Open();
  JoinAndReadRequest();
  ASSERT_EQ(request.size(), sizeof(RoomJoinRequest));
  RoomJoinRequest r;
  std::memcpy(&r, request.data(), sizeof r);
  EXPECT_EQ(r.header.type, ROOM_MSG_JOIN_REQUEST);
  EXPECT_STREQ(gSetupData.directAddress, "127.0.0.1");
  Log().clear();
  RoomMapInfoMessage map{};
  std::memcpy(map.map.head.title, "Sent", 5);
  const std::string chat = ChatLine("host", "hello there");
  // The map message goes ahead of the room description because the window is expected to open the
  // room with the map it was sent: the title "Sent" and slot 3 are both checked in the opening.
  const std::string stream = RoomBytes(map, ROOM_MSG_MAP_INFO) + RoomInfoBytes(3);
  // The cuts fall where a parser lacks a length. The first 6 bytes stop short of the name length
  // at byte 7, and the next 9 end at byte 14, just before the text length at byte 15.
  ASSERT_TRUE(joiner.SendAll(chat.substr(0, 6)));
  PumpFor(10);
  ASSERT_TRUE(joiner.SendAll(chat.substr(6, 9)));
  PumpFor(10);
  EXPECT_NE(P2PWindow(), HWND{0});
  // The rest of the chat line and both room messages arrive in one send, so the window must drop
  // exactly 27 bytes to find the start of the map message.
  ASSERT_TRUE(joiner.SendAll(chat.substr(15) + stream));
  ASSERT_TRUE(PumpUntil([] { return P2PWindow() == 0; }));
  EXPECT_EQ(Log(), (std::vector<std::string>{"room"}));
  const RoomWindowOpening& o = listtest::Opened();
  EXPECT_FALSE(o.host);
  EXPECT_EQ(o.ownSlot, 3u);
  EXPECT_STREQ(o.map.head.title, "Sent");
  EXPECT_EQ(gNetPlayState.host, 0u);
}

TEST_F(P2PTest, BytesNoHostSendsCloseTheConnectionWithTheHostClosedText) {
  Open();
  JoinAndReadRequest();
  // Three words in the order of a message header: kind, type, length. The length of 12 is true, so
  // it cannot be the reason the bytes are turned down, and the first byte is not a chat line's 0.
  const uint32_t unknown[3] = {7, 10, 12};
  ASSERT_TRUE(joiner.SendAll(std::string(reinterpret_cast<const char*>(unknown), sizeof unknown)));
  EXPECT_EQ(EndBoxSaying(MenuText(52)), kListLinkRed);
  EXPECT_TRUE(JoinerSeesClose());
  EXPECT_EQ(P2PViewNow().host, INVALID_SOCKET);
}

TEST_F(P2PTest, ARefusalShowsBothVersionsAndShutsTheConnectionsDown) {
  Open();
  JoinAndReadRequest();
  RoomPairMessage result{};
  // The host's version as the text shows it: 0x00020001 splits into 1, 2, 0, the last three
  // numbers expected below.
  result.a = 0x00020001;
  result.b = 7;
  ASSERT_TRUE(joiner.SendAll(RoomBytes(result, ROOM_MSG_JOIN_RESULT)));
  EXPECT_EQ(EndBoxSaying(FillLine(MenuText(49), {3, 2, 1, 1, 2, 0})), kListJoinRed);
  EXPECT_TRUE(JoinerSeesClose());
  // A refusal is an answer from the host, not a connection that failed to come up, so no retry may
  // follow.
  EXPECT_FALSE(P2PViewNow().retrying);
}

// An address typed with the host's port reaches a host whose room listens on
// another port than this machine's settings give.
TEST_F(P2PTest, AnAddressWithItsPortJoinsThere) {
  gNetSettings.roomPort = 1;  // nobody listens there
  Open();
  const std::string typed = "127.0.0.1:" + std::to_string(host.port());
  // The window splits off the port but the box still names the full typed text, which is why the
  // helper is given `typed` and the view is checked for the bare host.
  JoinAndReadRequest(typed);
  EXPECT_EQ(request.size(), 70u);
  EXPECT_EQ(P2PViewNow().address, "127.0.0.1");
  EXPECT_EQ(P2PViewNow().port, host.port());
}

TEST(P2PAddress, APortAfterAColonIsTakenOnlyWhenItIsOne) {
  struct Case {
    const char* typed;
    const char* host;
    uint16_t port;
  };
  const Case cases[] = {
      {"10.0.0.2", "10.0.0.2", 6120},       {"10.0.0.2:7002", "10.0.0.2", 7002},
      {"host.example:65535", "host.example", 65535}, {"10.0.0.2:", "10.0.0.2:", 6120},
      {"10.0.0.2:0", "10.0.0.2:0", 6120},   {"10.0.0.2:65536", "10.0.0.2:65536", 6120},
      {"10.0.0.2:70a", "10.0.0.2:70a", 6120}, {"10.0.0.2:1234567", "10.0.0.2:1234567", 6120},
  };
  for (const Case& c : cases) {
    const auto [host, port] = P2PAddressPort(c.typed, 6120);
    EXPECT_EQ(host, c.host) << c.typed;
    EXPECT_EQ(port, c.port) << c.typed;
  }
}

TEST_F(P2PTest, TheRetryConnectsAgainToTheAddressTried) {
  // The stored address answers nothing; the address tried is the host's.
  std::strcpy(gSetupData.directAddress, "127.0.0.2");
  Open();
  bool retried = false;
  listtest::Await([] { return true; }, [] { P2PLaunchJoin("127.0.0.1", "127.0.0.1", nullptr); });
  listtest::Await([] { return gSkinMessageBox.window != 0; }, [&] {
    // Notes whether the first attempt was still under way when the timer message came. If it had
    // already finished, the test would not be exercising a retry. The message is sent by hand to
    // save the five second wait.
    retried = P2PViewNow().connecting;
    SendMessage(P2PWindow(), WM_TIMER, kP2PRetryTimer, 0);
    SkinMessageBoxEnd(0);
  });
  ASSERT_TRUE(PumpUntil([&] { return listtest::AwaitSteps().empty(); }));
  ASSERT_TRUE(retried) << "the request went out before the timer";
  EXPECT_EQ(P2PViewNow().address, "127.0.0.1");
  // One of the host's connections carries the join request: the retry's.
  for (int i = 0; i < 2 && request.empty(); ++i) {
    auto accepted = host.Accept(2000);
    if (!accepted) break;
    testsupport::Socket s = std::move(*accepted);
    std::string bytes(70, '\0');
    // MSG_PEEK leaves the bytes in place, so a request arriving in parts is counted from its start
    // on each try until all 70 are there.
    if (PumpUntil([&] { return ::recv(s.fd(), bytes.data(), 70, MSG_PEEK | MSG_DONTWAIT) == 70; },
                  std::chrono::seconds(2)))
      request = bytes;
  }
  EXPECT_EQ(request.size(), 70u);
}

TEST_F(P2PTest, ALaunchsCancelEndsTheLaunchWithAReason) {
  gNetOuterCalls.LaunchedFromCommandLine = [] { return true; };
  gP2PCalls.launchPassword = [] { return std::string("secret"); };
  Open();
  Log().clear();
  // The address joined and the address displayed differ on purpose: the box must say "shown" while
  // the connection goes to the loopback.
  listtest::Await([] { return true; }, [] { P2PLaunchJoin("127.0.0.1", "shown", "Player7"); });
  listtest::Await([] { return listtest::BoxShows(FillLine(MenuText(33), {"shown"})) && !P2PViewNow().connecting; }, [&] {
    auto accepted = host.Accept();
    ASSERT_TRUE(accepted);
    joiner = std::move(*accepted);
    request = joiner.ReceiveExactly(70).value_or("?");
    // The cancel reaches the window while the box is still open; ending the box afterwards lets
    // P2PLaunchJoin return.
    SendMessage(P2PWindow(), WM_SKIN_CANCEL, 0, 0);  // the box's Cancel answers its owner
    SkinMessageBoxEnd(2);
  });
  ASSERT_TRUE(PumpUntil([&] { return !request.empty(); }));
  ASSERT_EQ(request.size(), sizeof(RoomJoinRequest));
  RoomJoinRequest r;
  std::memcpy(&r, request.data(), sizeof r);
  EXPECT_STREQ(r.password, "secret");
  EXPECT_STREQ(r.name, "Player7");
  EXPECT_EQ(GetWindowText(Item(kP2PName)), "Player7");
  ASSERT_TRUE(PumpUntil([] { return Log().size() >= 2; }));
  // The order matters: the result is written before the game is resumed.
  EXPECT_EQ(Log(), (std::vector<std::string>{"result 2 4", "resume"}));
  EXPECT_TRUE(JoinerSeesClose());
}

class P2PPicture : public P2PTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(P2PPicture, AsOpened) {
  // The layout is chosen before the window opens, so that its pictures and its painting both use
  // it.
  DisplaySelectPixelLayout(GetParam());
  std::strcpy(gSetupData.directName, "walker");
  std::strcpy(gSetupData.directAddress, "192.168.0.7");
  Open();
  SetWindowText(Item(kP2POwnAddress), "10.1.2.3");  // the machine's own varies
  // Both layouts are compared with one golden file; the last argument tells the comparison that
  // the pixels are Rgb555.
  EXPECT_TRUE(RepaintedMatches(P2PWindow(), testsupport::SourcePath("online/direct/tests/golden") / "p2p.txt",
                               GetParam() == PixelLayout::Rgb555));
}

INSTANTIATE_TEST_SUITE_P(Layouts, P2PPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

}  // namespace
