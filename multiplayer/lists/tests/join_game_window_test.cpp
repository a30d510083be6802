// The Join Game window against a scripted lobby server and a scripted host on
// the loopback: the list's walk, games opened and closed, the type filter,
// the checks before a join, a host that never answers, a refusal, and the
// whole way from the list to the room, also to a fen_netpeer process that
// hosts it; its pictures in both pixel layouts.
#include "multiplayer/lists/join_game_window.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <optional>

#include "multiplayer/lists/tests/list_window_fixture.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/room/room_messages.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/net_mode.h"
#include "platform/net/winsock.h"
#include "platform/win/controls/control_messages.h"
#include "testsupport/address_service_script.h"
#include "testsupport/loopback.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/net/tcp_server.h"
#include "w95_lib/text/line_fill.h"

namespace {

using namespace plat;
using listtest::Log;

// The message by which the lobby connection reports its socket events to the main window.
constexpr uint32_t kNote = WM_USER + 200;
constexpr uint32_t kVersion = 0x01020003;

// The main window's part: each whole lobby packet goes to the Join Game
// window, and the loss of the connection too.
LRESULT JoinMainProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m != kNote) return DefWindowProc(h, m, w, l);
  const uint16_t event = WSAGETSELECTEVENT(l);
  if (event == FD_CLOSE && JoinGameWindow() != 0) SendMessage(JoinGameWindow(), kListLobbyMessage, w, l);
  // Handling a packet can open a box that pumps messages, and a further notification may arrive
  // meanwhile. The packet in hand is consumed only after its SendMessage returns, so a nested run
  // would hand it over a second time.
  static bool reading = false;
  if (event != FD_READ || reading || !LobbyLinkReceive()) return 0;
  reading = true;
  struct Done {
    ~Done() { reading = false; }
  } done;
  for (;;) {
    const LobbyCut cut = LobbyCutReceived(LobbyLinkPeek());
    if (cut.status != LobbyCut::kPacket || JoinGameWindow() == 0) return 0;
    SendMessage(JoinGameWindow(), kListLobbyMessage, w, MAKELPARAM(FD_READ, 0));
    // Handling the packet may have closed the link, and then nothing is left to consume.
    if (!LobbyLinkIsOpen()) return 0;
    LobbyLinkConsume(cut.size);
  }
}

std::string Game(uint32_t type, const std::string& name, int32_t index, uint32_t id, uint32_t gameType,
                 uint16_t port = 0, uint32_t mark = 0) {
  MapInfo map{};
  map.gameType = gameType;
  map.head.mapFlag = mark;
  map.head.width = map.head.height = 64;
  map.screenSize = 2;
  std::memcpy(map.head.title, "Ridge", 6);
  std::memcpy(map.hostName, "host", 5);
  std::memcpy(map.createdAt, "2026-12-15", 11);
  std::string mapBytes(sizeof map, '\0');
  std::memcpy(mapBytes.data(), &map, sizeof map);
  std::string address(16, '\0');
  address[0] = 2;
  address[2] = static_cast<char>(port >> 8);
  address[3] = static_cast<char>(port & 0xFF);
  address[4] = 127;
  address[7] = 1;
  return LobbyPacketWriter(type).Field(name, 128).Bytes(address).Bytes(address).I32(index).U32(id).U32(0)
      .Bytes(mapBytes).Finish();
}

// Takes the message by value and gives it a header whose length counts the whole struct, header
// included.
template <class T>
std::string RoomBytes(T m, uint32_t type) {
  m.header = RoomMessageHeader{ROOM_KIND_MESSAGE, type, sizeof(T)};
  return std::string(reinterpret_cast<const char*>(&m), sizeof m);
}

// Gives each test a main window, a lobby connection over the loopback and, as server, the lobby's
// end of it. Window and server share one thread, so the helpers pump messages wherever the window
// has to act before the server's end can read.
class JoinGameTest : public listtest::ListWindowTest {
 protected:
  void SetUp() override {
    ListWindowTest::SetUp();
    WSADATA data;
    ASSERT_EQ(WSAStartup(0x0002, &data), 0);
    ASSERT_TRUE(Register("JoinMain", JoinMainProc));
    main = Popup("JoinMain", 0, 0, 800, 600);
    SetPrimaryWindow(main);
    gAppContext.mainWindow = main;
    gNetMode = kNetModeCompanyLobby;
    SessionHeaderInit(kVersion);
    std::memcpy(gSessionHeader.name, "me", 3);
    uint8_t started = 0;
    ASSERT_TRUE(gLobbyConnection.Connect(main, kNote, "127.0.0.1", lobby.port(), &started));
    auto accepted = lobby.Accept();
    ASSERT_TRUE(accepted);
    server = std::move(*accepted);
    PumpFor(30);
  }
  void TearDown() override {
    if (JoinGameWindow() != 0) DestroyWindow(JoinGameWindow());
    TcpServerShutdown();
    LobbyLinkClose();
    WSACleanup();
    ListWindowTest::TearDown();
  }
  // The next request as the lobby server reads it.
  LobbyPacketView Request(std::string& bytes, uint32_t type, size_t total) {
    // Peeks until the whole request is there, pumping so that the window can send it; a plain
    // blocking read would stop the thread that has to do the sending. The view returned points
    // into bytes, which the caller must therefore keep.
    std::string peek(total, '\0');
    EXPECT_TRUE(PumpUntil([&] {
      return ::recv(server.fd(), peek.data(), total, MSG_PEEK | MSG_DONTWAIT) == static_cast<ssize_t>(total);
    })) << type;
    bytes = server.ReceiveExactly(total).value_or("");
    LobbyPacketView v({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    EXPECT_EQ(v.type(), type);
    return v;
  }
  int32_t AskedIndex() {
    std::string bytes;
    return Request(bytes, 29, 17).I32(13);
  }
  bool NothingSent() {
    PumpFor(20);
    char byte;
    // Without waiting, recv gives -1 when nothing has arrived and 0 after a close; both count as
    // nothing sent.
    return ::recv(server.fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
  }
  // A reply from the lobby server, handled as the connection's own
  // notification delivers it.
  void Reply(const std::string& packet) {
    ReplyAtOnce(packet);
    PumpFor(2);
  }
  // The same inside a step of a script: read here and handed over at once, so
  // that a box the reply opens is open when the next step runs.
  void ReplyAtOnce(const std::string& packet) {
    ASSERT_TRUE(server.SendAll(packet));
    // However slowly a loaded machine delivers it (the test's timeout bounds
    // the wait): a box the reply opens must be open before the next step.
    while (LobbyLinkPeek().size() < packet.size()) {
      LobbyLinkReceive();
      usleep(1000);
    }
    SendMessage(main, kNote, 0, MAKELPARAM(FD_READ, 0));
  }
  // Takes the four requests of a newly opened window in their order, types 69, 61, 99 and 29, so
  // that later reads and NothingSent start from an empty stream.
  HWND Open() {
    EXPECT_TRUE(JoinGameWindowCreate(main, 0, nullptr));
    std::string bytes;
    EXPECT_EQ(Request(bytes, 69, 77).Field(13, 64), "me");
    Request(bytes, 61, 45);
    Request(bytes, 99, 77);
    EXPECT_EQ(AskedIndex(), 0);
    return JoinGameWindow();
  }
  HWND Item(int id) { return GetDlgItem(JoinGameWindow(), id); }
  size_t Rows() { return static_cast<size_t>(SendMessage(Item(kJoinList), LB_GETCOUNT, 0, 0)); }
  // LB_SETCURSEL sends no LBN_SELCHANGE of its own, so the window is told separately.
  void Choose(int row) {
    SendMessage(Item(kJoinList), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    Command(JoinGameWindow(), kJoinList, LBN_SELCHANGE);
  }
  Box JoinBox() {
    return BoxOf([] { Command(JoinGameWindow(), kJoinButton); });
  }

  testsupport::TcpListener lobby;
  testsupport::Socket server;
};

TEST_F(JoinGameTest, WalksTheListToItsEndAndFollowsGamesOpenedAndClosed) {
  Open();
  Reply(Game(30, "first", 0, 11, 0));
  EXPECT_EQ(AskedIndex(), 1);
  Reply(Game(30, "second", 1, 12, 3));
  EXPECT_EQ(AskedIndex(), 2);
  // Index -1 ends the walk: no further index is asked for and no row is added.
  Reply(Game(30, "", -1, 0, 0));
  EXPECT_TRUE(NothingSent());
  EXPECT_EQ(Rows(), 2u);
  Reply(Game(39, "third", 0, 13, 1));
  EXPECT_TRUE(NothingSent()) << "an opened game asks for nothing";
  // Three games are listed here. Closing 11 removes the first; 77 is on no row and changes
  // nothing, which leaves 2.
  Reply(LobbyPacketWriter(38).U32(11).Finish());
  Reply(LobbyPacketWriter(38).U32(77).Finish());
  EXPECT_EQ(Rows(), 2u);
  EXPECT_EQ(JoinGameViewNow().games.At(0).name, "second");
  EXPECT_EQ(JoinGameViewNow().games.At(1).name, "third");
  Reply(LobbyPacketWriter(62).U32(7).U32(8).U32(9).Finish());
  EXPECT_EQ(gSessionHeader.countersA[1], 8);
  const Box box = BoxOf([this] { ReplyAtOnce(LobbyPacketWriter(28).U32(1).Finish()); });
  EXPECT_EQ(box.text, MenuText(54));
}

TEST_F(JoinGameTest, AFilteredGameIsNeitherListedNorCountedAndTheFilterStays) {
  Open();
  SendMessage(Item(kJoinTypeBox), CB_SETCURSEL, 3, 0);  // game type 2
  Command(JoinGameWindow(), kJoinTypeBox, CBN_SELCHANGE);
  // A new filter starts the walk again from index 0.
  EXPECT_EQ(AskedIndex(), 0);
  Reply(Game(30, "skirmish", 0, 21, 0));
  // The game is filtered out, yet the walk goes on: the next index follows the one in the reply,
  // not the number of rows.
  EXPECT_EQ(AskedIndex(), 1);
  Reply(Game(30, "ranked", 1, 22, 2));
  EXPECT_EQ(AskedIndex(), 2);
  EXPECT_EQ(Rows(), 1u);
  Reply(LobbyPacketWriter(38).U32(21).Finish());
  EXPECT_EQ(Rows(), 1u);
  DestroyWindow(JoinGameWindow());
  Open();
  EXPECT_EQ(SendMessage(Item(kJoinTypeBox), CB_GETCURSEL, 0, 0), 3);
  SendMessage(Item(kJoinTypeBox), CB_SETCURSEL, 0, 0);  // every type again, for the tests that follow
  Command(JoinGameWindow(), kJoinTypeBox, CBN_SELCHANGE);
}

TEST_F(JoinGameTest, ChecksBeforeAJoinSendNothing) {
  Open();
  // What is typed in the password shows as stars.
  EXPECT_NE(GetWindowLongPtr(Item(kJoinPassword), GWL_STYLE) & ES_PASSWORD, 0);
  // The three checks are reached in turn: no game selected gives text 31, an empty game name 32,
  // and counters too low for a ranked type text 1.
  EXPECT_EQ(JoinBox().text, MenuText(31));
  Reply(Game(39, "ranked", 0, 31, 2));
  Choose(0);
  SetWindowText(Item(kJoinGameName), "");
  EXPECT_EQ(JoinBox().text, MenuText(32));
  SetWindowText(Item(kJoinGameName), "ranked");
  gSessionHeader.countersA[0] = 4;
  gSessionHeader.countersA[1] = 5;
  const Box box = JoinBox();
  EXPECT_EQ(box.text, MenuText(1));
  EXPECT_EQ(box.colour, kSkinInfoColour);
  EXPECT_EQ(JoinGameViewNow().host, INVALID_SOCKET);
  EXPECT_TRUE(NothingSent());
}

TEST_F(JoinGameTest, AConnectionFailingBeforeTheRequestShowsTheTimeOutNotTheClose) {
  uint16_t port;
  {
    testsupport::TcpListener gone;
    // The listener closes at the end of the block, which leaves a port where a connection is
    // refused.
    port = gone.port();
  }
  Open();
  Reply(Game(39, "gone", 0, 41, 0, port));
  Choose(0);
  const std::string connecting = FillLine(MenuText(33), {"gone"});
  Box box;
  bool done = false;
  // Each Await pairs a condition with a step to take once it holds. The join is a step as well,
  // with a condition that holds at once, so that the following steps can act while its box is
  // open.
  listtest::Await([] { return true; }, [] { Command(JoinGameWindow(), kJoinButton); });
  // the refused connection fails while the connect is pending: nothing more shows
  listtest::Await([&] { return listtest::BoxShows(connecting) && JoinGameViewNow().host == INVALID_SOCKET; },
                  [] { SendMessage(JoinGameWindow(), WM_TIMER, kJoinTimer, 0); });
  listtest::Await([&] { return listtest::BoxShows(MenuText(37)); }, [&] {
    box = {gSkinMessageBox.text, gSkinMessageBox.colour};
    SkinMessageBoxEnd(0);
    done = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_EQ(box.colour, kListLinkRed);
}

class JoinHostTest : public JoinGameTest {
 protected:
  // Joins the listed game whose host is `host`, reads the join request.
  void JoinAndReadRequest() {
    Reply(Game(39, "hosted", 0, 51, 0, host.port()));
    Choose(0);
    SetWindowText(Item(kJoinPassword), "pw");
    listtest::Await([] { return true; }, [] { Command(JoinGameWindow(), kJoinButton); });
    // The accept waits for the box with text 36, as both it and the read could otherwise hold up
    // the thread that makes the connection.
    listtest::Await([] { return listtest::BoxShows(MenuText(36)); }, [&] {
      auto accepted = host.Accept();
      ASSERT_TRUE(accepted);
      joiner = std::move(*accepted);
      // A failed read gives "?", which is not empty, so the wait below ends at once; a failed
      // accept leaves request empty and the wait runs out.
      request = joiner.ReceiveExactly(70).value_or("?");
      SkinMessageBoxEnd(0);
    });
    ASSERT_TRUE(PumpUntil([&] { return !request.empty(); }));
  }
  testsupport::TcpListener host;
  testsupport::Socket joiner;
  std::string request;
};

TEST_F(JoinHostTest, ARefusalShowsItsCodeAndClosesTheConnections) {
  Open();
  JoinAndReadRequest();
  RoomJoinRequest r;
  std::memcpy(&r, request.data(), sizeof r);
  EXPECT_EQ(r.header.type, ROOM_MSG_JOIN_REQUEST);
  EXPECT_STREQ(r.password, "pw");
  RoomPairMessage result{};
  // The refusal carries a version in a. The text takes both versions from their low end:
  // 0x01020003 fills in 3, 2, 1 and 0x00020001 fills in 1, 2, 0.
  result.a = 0x00020001;
  result.b = 7;
  ASSERT_TRUE(joiner.SendAll(RoomBytes(result, ROOM_MSG_JOIN_RESULT)));
  const std::string refused = FillLine(MenuText(49), {3, 2, 1, 1, 2, 0});
  // 0 also means that the box has not shown yet, which works because kListJoinRed is not 0.
  COLORREF colour = 0;
  listtest::Await([&] { return listtest::BoxShows(refused); }, [&] {
    colour = gSkinMessageBox.colour;
    SkinMessageBoxEnd(0);
  });
  ASSERT_TRUE(PumpUntil([&] { return colour != 0; }));
  EXPECT_EQ(colour, kListJoinRed);
  char byte;
  // A result of 0 is the other side's close; while the connection stands with nothing to read,
  // recv gives -1.
  EXPECT_TRUE(PumpUntil([&] { return ::recv(joiner.fd(), &byte, 1, MSG_DONTWAIT) == 0; })) << "closed by the joiner";
}

TEST_F(JoinHostTest, TheWholeWayFromTheListToTheRoom) {
  Open();
  JoinAndReadRequest();
  Log().clear();
  RoomMapInfoMessage map{};
  std::memcpy(map.map.head.title, "Sent", 5);
  RoomPlayerMessage player{};
  player.slot = 0;
  player.record.connectionId = 9;
  std::memcpy(player.record.name, "Hostie", 7);
  RoomInfo info{};
  info.messageKind = ROOM_KIND_MESSAGE;
  info.messageType = ROOM_MSG_ROOM_INFO;
  info.messageLength = sizeof info;
  info.slotCount = 4;
  info.groupCount = 2;
  info.receiverSlot = 2;
  // The answer comes last in the stream: map, slot record and room info have to be taken in before
  // it, as it ends the joining and opens the room.
  RoomPairMessage accepted{};
  accepted.a = 2;
  accepted.b = ROOM_JOIN_ACCEPTED;
  std::string stream = RoomBytes(map, ROOM_MSG_MAP_INFO) + RoomBytes(player, ROOM_MSG_SLOT_RECORD) +
                       std::string(reinterpret_cast<const char*>(&info), sizeof info) +
                       RoomBytes(accepted, ROOM_MSG_JOIN_RESULT);
  // in pieces, as a stream arrives
  ASSERT_TRUE(joiner.SendAll(stream.substr(0, 100)));
  // The first 100 bytes are handled alone, so a message cut there must be kept until the rest
  // arrives.
  PumpFor(10);
  ASSERT_TRUE(joiner.SendAll(stream.substr(100)));
  ASSERT_TRUE(PumpUntil([] { return JoinGameWindow() == 0; }));
  std::string bytes;
  // Entering is reported to the lobby server with the id from the listing, 51.
  EXPECT_EQ(Request(bytes, 27, 17).U32(13), 51u);
  // The order counts: lobby traffic loses its target before the lobby window closes, and both
  // happen before the room opens.
  EXPECT_EQ(Log(), (std::vector<std::string>{"no target", "lobby closed", "room"}));
  const RoomWindowOpening& o = listtest::Opened();
  EXPECT_FALSE(o.host);
  EXPECT_EQ(o.ownSlot, 2u);
  EXPECT_EQ(o.heading, "hosted");
  EXPECT_STREQ(o.map.head.title, "Ridge") << "the listed game's description";
  EXPECT_EQ(o.info.slotCount, 4u);
  EXPECT_STREQ(o.players[0].name, "Hostie") << "the records taken while joining go to the room";
  EXPECT_EQ(o.players[0].connectionId, 9u);
}

// A fen_netpeer process hosting a room over TCP, started before the lobby
// connection exists so that it holds none of the test's sockets.
class JoinNetpeerTest : public JoinGameTest {
 protected:
  void SetUp() override {
    const std::string portFile = (dir_ / "port").string(), script = (dir_ / "host.txt").string();
    std::ofstream(script) << "mode 0\nservice " << service_.port() << "\nversion " << kVersion << "\nhost 4 "
                          << portFile << "\nsleep 60000\n";
    host_.emplace(testsupport::BuildPath(FEN_NETPEER), std::vector<std::string>{script}, dir_.path());
    // Waits up to 600 times 50 ms, 30 seconds, for the process to write its port; getline fails
    // while the file is absent or empty.
    for (int i = 0; i < 600 && port_.empty(); ++i) {
      std::ifstream in(portFile);
      if (!std::getline(in, port_)) usleep(50000);
    }
    ASSERT_FALSE(port_.empty()) << host_->Stop().err;
    JoinGameTest::SetUp();
  }
  void TearDown() override {
    // The test's own connections close before the host process is stopped.
    JoinGameTest::TearDown();
    if (host_) host_->Stop();
  }
  testsupport::AddressServiceScript service_;
  testsupport::TempGameDir dir_;
  std::optional<testsupport::BackgroundProgram> host_;
  std::string port_;
};

// The whole way to the room the process hosts: the host's own answers (its
// map, each slot's record, the room) reach the room's opening.
TEST_F(JoinNetpeerTest, TheWholeWayToTheRoomOfAHostingNetpeer) {
  Open();
  Reply(Game(39, "hosted", 0, 51, 0, static_cast<uint16_t>(std::stoi(port_))));
  Choose(0);
  listtest::Await([] { return true; }, [] { Command(JoinGameWindow(), kJoinButton); });
  ASSERT_TRUE(PumpUntil([] { return JoinGameWindow() == 0; })) << host_->OutputSoFar();
  std::string bytes;
  EXPECT_EQ(Request(bytes, 27, 17).U32(13), 51u);
  const RoomWindowOpening& o = listtest::Opened();
  // The host holds slot 0, so the first to join gets slot 1, whose record is still without a
  // connection id in the opening.
  EXPECT_EQ(o.ownSlot, 1u);
  EXPECT_EQ(o.info.slotCount, 4u);
  EXPECT_STREQ(o.players[0].name, "Host");
  EXPECT_NE(o.players[0].connectionId, 0u);
  EXPECT_EQ(o.players[1].connectionId, 0u);
}

TEST_F(JoinHostTest, BytesNoHostSendsCloseTheConnection) {
  Open();
  JoinAndReadRequest();
  // a message whose total is below its header: a stream that can never move on
  RoomMessageHeader bad{ROOM_KIND_MESSAGE, ROOM_MSG_ROOM_INFO, 4};
  ASSERT_TRUE(joiner.SendAll(std::string(reinterpret_cast<const char*>(&bad), sizeof bad)));
  // The waiting box gives way to the host's closing.
  COLORREF colour = 0;
  listtest::Await([] { return listtest::BoxShows(MenuText(52)); }, [&] {
    colour = gSkinMessageBox.colour;
    SkinMessageBoxEnd(0);
  });
  EXPECT_TRUE(PumpUntil([&] { return colour != 0; }));
  EXPECT_EQ(colour, kListLinkRed);
  char byte;
  EXPECT_TRUE(PumpUntil([&] { return ::recv(joiner.fd(), &byte, 1, MSG_DONTWAIT) == 0; })) << "closed by the joiner";
  EXPECT_EQ(JoinGameViewNow().host, INVALID_SOCKET);
}

class JoinPicture : public JoinGameTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(JoinPicture, WithAndWithoutAMapMark) {
  // Chosen before Open, so that the window and its pictures are made in the layout under test.
  DisplaySelectPixelLayout(GetParam());
  Open();
  Reply(Game(39, "plain", 0, 71, 0));
  Reply(Game(39, "marked", 0, 72, 3, 0, 2));
  // Three states are compared: no game chosen, the plain one, the marked one.
  EXPECT_TRUE(Picture(JoinGameWindow(), "join_game_0.txt", GetParam()));
  Choose(0);
  EXPECT_TRUE(Picture(JoinGameWindow(), "join_game_plain.txt", GetParam()));
  Choose(1);
  EXPECT_TRUE(Picture(JoinGameWindow(), "join_game_marked.txt", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Layouts, JoinPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

}  // namespace
