// The room's session: sends by network mode, the TCP stream turned into
// posts, the chat input, the lobby's notifications and leaving by mode.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/room/net_outer_calls.h"
#include "multiplayer/room/net_window_openers.h"
#include "multiplayer/room/room_carrier.h"
#include "multiplayer/room/room_session.h"
#include "multiplayer/room/tests/room_test_net.h"
#include "multiplayer/skin/menu_text_table.h"
#include "platform/net/tests/net_fixture.h"
#include "platform/netplay/direct_play.h"
#include "testsupport/loopback.h"
#include "w95_lib/net/tcp_server.h"
#include "w95_lib/net/udp_endpoint.h"

namespace room_test {
namespace {

// --- sends by mode ---------------------------------------------------------

std::vector<plat::HRESULT> gBusyScript;
// Serves both as the call count and as the index of the next answer in gBusyScript, so it goes
// back to 0 before each case.
uint32_t gDirectPlayCalls = 0;

// Answers call n with entry n of the script, and with DP_OK once the script has run out, so a loop
// that keeps asking while busy comes to an end.
plat::HRESULT ScriptedSend(NetPlayState*, uint32_t, uint32_t, const uint8_t*, uint32_t) {
  const plat::HRESULT r = gDirectPlayCalls < gBusyScript.size() ? gBusyScript[gDirectPlayCalls] : plat::DP_OK;
  ++gDirectPlayCalls;
  return r;
}

TEST(RoomCarrier, ABusySessionIsAskedAgainUntilItTakesOrFailsAndTheLocalGameSendsNothing) {
  struct Case {
    uint32_t mode;
    std::vector<plat::HRESULT> script;
    uint32_t calls;
    int32_t result;
  };
  // Two busy answers and then DP_OK make three calls and a result of 0. Busy followed by an
  // invalid player stops at the second call and hands that error back. In the local mode the
  // scripted busy answer is never asked for: no calls, and still a result of 0.
  const Case cases[] = {
      {3, {plat::DPERR_BUSY, plat::DPERR_BUSY, plat::DP_OK}, 3, 0},
      {4, {plat::DPERR_BUSY, plat::DPERR_INVALIDPLAYER}, 2, plat::DPERR_INVALIDPLAYER},
      {3, {plat::DPERR_CONNECTIONLOST}, 1, plat::DPERR_CONNECTIONLOST},
      {ROOM_MODE_LOCAL, {plat::DPERR_BUSY}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto tcp = std::make_unique<TcpServer>();
    RecordingView view;
    RoomState state;
    state.mode = c.mode;
    RoomSessionCarrier carrier(*tcp, nullptr, state);
    // ScriptedSend ignores its first argument, which lets the carrier be built with a null session
    // state.
    carrier.directPlaySend = ScriptedSend;
    gBusyScript = c.script;
    gDirectPlayCalls = 0;
    RoomModel room(carrier, view);
    // The carrier was given `state` and not the model, so the mode has to be set in both.
    room.mode = c.mode;
    EXPECT_EQ(room.SendValue(ROOM_MSG_SLOT_OPEN, 1), c.result);
    EXPECT_EQ(gDirectPlayCalls, c.calls);
  }
}

// --- a session over a queue ------------------------------------------------

struct Calls {
  std::vector<std::string> lobby;
  // Labels in the order in which the hooks ran. Tests compare the whole list, so a missing, extra
  // or misplaced step fails.
  std::vector<std::string> order;
  uint32_t writtenResult = 0, writtenReason = 0;
  bool launched = false;
};
// Global because the hooks below are lambdas without captures and have no other way to reach it.
Calls gCalls;

// Starts from empty tables and an empty record, so hooks not assigned here keep their default. It
// also clears `launched`, which a test must therefore set after this call.
void FillOuterCalls() {
  gNetOuterCalls = NetOuterCalls{};
  gNetWindowOpeners = NetWindowOpeners{};
  gCalls = Calls{};
  gNetOuterCalls.LobbySend = [](std::span<const uint8_t> p) {
    gCalls.lobby.emplace_back(p.begin(), p.end());
    return true;
  };
  gNetOuterCalls.CountryName = [] { return std::string("Norway"); };
  // Reads the flag when called, so a test can still change it once the hooks are in place.
  gNetOuterCalls.LaunchedFromCommandLine = [] { return gCalls.launched; };
  gNetOuterCalls.ResumeGameFromLaunch = [] { gCalls.order.push_back("resume"); };
  gNetOuterCalls.WriteGameResult = [](uint32_t result, uint32_t reason) {
    gCalls.writtenResult = result;
    gCalls.writtenReason = reason;
    gCalls.order.push_back("result");
    return true;
  };
  gNetOuterCalls.RoomWindowDestroy = [] { gCalls.order.push_back("destroy"); };
  gNetOuterCalls.LobbyTargetClear = [] { gCalls.order.push_back("target"); };
  gNetOuterCalls.LobbyClose = [] { gCalls.order.push_back("lobby closed"); };
  gNetWindowOpeners.Connect = [] { gCalls.order.push_back("connect"); };
  gNetWindowOpeners.Lobby = [](bool returning) { gCalls.order.push_back(returning ? "lobby returning" : "lobby"); };
  gNetWindowOpeners.PeerToPeer = [] { gCalls.order.push_back("peer to peer"); };
  gNetWindowOpeners.LanList = [] { gCalls.order.push_back("lan list"); };
  gNetWindowOpeners.CreateGame = [] { gCalls.order.push_back("create game"); };
}

// Copies four bytes in the machine's own byte order; memcpy allows an unaligned `at`. There is no
// bounds check, so at + 4 must not exceed the size.
uint32_t Word(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

class RoomSessionTest : public nettest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    std::string text;
    // Line i of the table reads "t" and i, from t0 to t99, so a box showing "t25" tells which text
    // number was asked for.
    for (int i = 0; i < 100; ++i) text += "t" + std::to_string(i) + "\n";
    ASSERT_TRUE(gMenuTextTable.LoadText(text));
    FillOuterCalls();
  }
  void TearDown() override {
    TcpServerShutdown(*tcp_);
    UdpShutdown(*endpoint_);
    gNetOuterCalls = NetOuterCalls{};
    gNetWindowOpeners = NetWindowOpeners{};
    gMenuTextTable.Free();
    NetFixture::TearDown();
  }
  // One machine on a queue: `id`, in slot `slot` of four.
  Machine& Open(uint32_t mode, bool host, uint32_t slot = 0) {
    // The host is 100 and a joiner 101, while the net's host id stays 100. With a single machine
    // nothing is delivered to anyone; the tests look at the net's log instead.
    Machine& m = net_.Add(host ? 100 : 101);
    net_.mode = mode;
    net_.hostId = 100;
    RoomInfo info{};
    info.slotCount = 4;
    info.receiverSlot = slot;
    if (host) {
      m.room.OpenAsHost(mode, 100, 1, PlayerRecord{}, info, MapInfo{});
    } else {
      // OpenAsJoiner takes neither the room's info nor a slot, so both are set by hand below.
      m.room.OpenAsJoiner(mode, 101, 100, 1, PlayerRecord{});
      m.room.info = info;
      m.room.ownSlot = slot;
    }
    // The session is tied to this machine's room, so each Open builds a new one. Fields set on the
    // earlier session, such as a replaced function, do not carry over.
    session_ = std::make_unique<RoomSession>(
        RoomSessionParts{m.room, *tcp_, nullptr, *endpoint_, udp_, inbox_, seated_, window});
    return m;
  }

  std::optional<testsupport::Socket> ConnectClient();

  std::unique_ptr<TcpServer> tcp_ = std::make_unique<TcpServer>();
  std::unique_ptr<UdpEndpoint> endpoint_ = std::make_unique<UdpEndpoint>();
  plat::sockaddr_in peers_[8];
  RoomEndpointUdp udp_{*endpoint_, peers_};
  RoomInbox inbox_;
  std::atomic<bool> seated_{false};
  // The mode given here is overwritten by Open.
  Net net_{1};
  // Declared after the server, endpoint, inbox and net it is given, so it is destroyed before
  // them.
  std::unique_ptr<RoomSession> session_;
};

TEST_F(RoomSessionTest, TheChatInputSendsToTheRoomOrAsALobbyCommandAndShowsItsOwnCopy) {
  Machine& m = Open(0, false, 2);
  // An empty line has no effect at all: nothing is sent and no own copy is posted.
  session_->ChatSend("", 0, "Ann", 0xC8C800, 0xC8C8C8);
  EXPECT_TRUE(net_.log.empty());
  EXPECT_TRUE(inbox_.Drain().empty());

  session_->ChatSend("hello", 0, "Ann", 0xC8C800, 0xC8C8C8);
  ASSERT_EQ(net_.log.size(), 1u);
  const auto sent = net_.log[0].bytes;
  EXPECT_EQ(sent, *ChatLineBuild(0xC8C800, "Ann> ", 0xC8C8C8, "hello"));
  auto posts = inbox_.Drain();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].message, ROOM_POST_CHAT);
  // The own copy carries sender 0, where a line from the network carries the socket it came from.
  EXPECT_EQ(posts[0].sender, 0u);
  // The own copy differs from the sent line in the colour of the name: 0x0014C814 instead of
  // 0xC8C800. The colour of the text stays the same.
  EXPECT_EQ(posts[0].bytes, *ChatLineBuild(0x0014C814, "Ann> ", 0x00C8C8C8, "hello"));

  // A command goes to the lobby as request 42: the line without its first
  // word after the lobby's header, 9 bytes longer than the line.
  session_->ChatSend("/who", 0, "Ann", 0xC8C800, 0xC8C8C8);
  // Still the one entry from "hello": a command does not go to the room.
  EXPECT_EQ(net_.log.size(), 1u);
  ASSERT_EQ(gCalls.lobby.size(), 1u);
  const std::string& request = gCalls.lobby[0];
  const auto line = *ChatLineBuild(0xC8C800, "Ann> ", 0xC8C8C8, "/who");
  EXPECT_EQ(Word(request, 4), 42u);
  EXPECT_EQ(Word(request, 8), line.size() + 9);
  EXPECT_EQ(request.size(), line.size() + 9);
  EXPECT_TRUE(LobbyVerifyChecksum(reinterpret_cast<const uint8_t*>(request.data()), request.size()));
  // The line for "/who" is 23 bytes. Without its first 4 it leaves 19, which start at byte 13 of
  // the request: 13 + 19 = 32 = 23 + 9.
  EXPECT_EQ(request.substr(13), std::string(line.begin() + 4, line.end()));
  EXPECT_EQ(inbox_.Drain().size(), 1u);

  // Statistics: "/stats <player>" under the own name.
  session_->StatsRequest("Ann", "Bo");
  ASSERT_EQ(gCalls.lobby.size(), 2u);
  const auto stats = *ChatLineBuild(0xC8C800, "Ann> ", 0xC8C8C8, "/stats Bo");
  EXPECT_EQ(gCalls.lobby[1].substr(13), std::string(stats.begin() + 4, stats.end()));
  (void)m;
}

TEST_F(RoomSessionTest, LeavingEndsTheCarrierAndReturnsToTheWindowOfTheMode) {
  struct Case {
    uint32_t mode;
    bool launched;
    uint32_t reason;
    std::vector<std::string> order;
    uint32_t lobbyRequest;  // 0: none
    bool sendsRemoval;
  };
  // In modes 0 and 2 leaving only sends request 33, and no window changes yet; the next test shows
  // the lobby's answer doing that. The other modes switch windows at once. Mode 3 is the one that
  // also sends a removal to the room, and the local mode has no lobby target to clear.
  const Case cases[] = {
      {0, false, ROOM_LEFT_BY_HOST, {}, 33, false},
      {2, false, ROOM_LEFT_BY_HOST, {}, 33, false},
      {1, false, ROOM_LEFT_BY_HOST, {"target", "destroy", "peer to peer"}, 0, false},
      // A launched game's result file gives the reason the room was left.
      {1, true, ROOM_LEFT_CANCELLED, {"target", "destroy", "resume", "result"}, 0, false},
      {1, true, ROOM_LEFT_BY_HOST, {"target", "destroy", "resume", "result"}, 0, false},
      {1, true, ROOM_LEFT_NETWORK, {"target", "destroy", "resume", "result"}, 0, false},
      {3, false, ROOM_LEFT_BY_HOST, {"target", "destroy", "lan list"}, 0, true},
      {ROOM_MODE_LOCAL, false, ROOM_LEFT_BY_HOST, {"destroy", "create game"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Open adds a machine without removing earlier ones, so each case begins with an empty net and
    // log.
    net_.machines.clear();
    net_.log.clear();
    // Must come before `launched` is set, because it resets the whole record.
    FillOuterCalls();
    gCalls.launched = c.launched;
    Machine& m = Open(c.mode, false, 2);
    m.room.seated = true;
    // The flag exists twice, in the room and as the atomic the session was given. Leave has to
    // clear both.
    seated_ = true;
    session_->Leave(c.reason);
    EXPECT_FALSE(m.room.seated);
    EXPECT_FALSE(seated_);
    EXPECT_EQ(gCalls.order, c.order);
    if (c.lobbyRequest != 0) {
      ASSERT_EQ(gCalls.lobby.size(), 1u);
      EXPECT_EQ(gCalls.lobby[0].size(), 141u);
      EXPECT_EQ(Word(gCalls.lobby[0], 4), c.lobbyRequest);
      // The country name starts at byte 13 and is ended by a zero. The length 7 is given so that
      // the expected string includes that zero.
      EXPECT_EQ(gCalls.lobby[0].substr(13, 7), std::string("Norway\0", 7));
    } else {
      EXPECT_TRUE(gCalls.lobby.empty());
    }
    if (c.launched) {
      // The result is 2 in every launched case; only the reason follows the argument of Leave.
      EXPECT_EQ(gCalls.writtenResult, 2u);
      EXPECT_EQ(gCalls.writtenReason, c.reason);
    }
    if (c.sendsRemoval) {
      ASSERT_EQ(net_.log.size(), 1u);
      EXPECT_EQ(net_.log[0].Type(), ROOM_MSG_REMOVE);
      // Receiver 0 addresses everyone. The word at 12, the first after the message header, names
      // the leaver's own slot, 2 as passed to Open.
      EXPECT_EQ(net_.log[0].to, 0u);
      EXPECT_EQ(net_.log[0].Field(12), 2u);
    } else {
      EXPECT_TRUE(net_.log.empty());
    }
  }
}

TEST_F(RoomSessionTest, TheLobbyShowsChatClosesTheRoomOnItsAnswerAndALostConnectionGoesBackToConnect) {
  Machine& m = Open(0, false, 1);
  // A chat line with more of the buffer behind it.
  auto line = *ChatLineBuild(0xC8C800, "Lobby> ", 0xC8C8C8, "welcome");
  auto buffer = line;
  // These six bytes must not show up in the chat, so the line's own length decides where it ends,
  // not the size of the read.
  buffer.insert(buffer.end(), {3, 0, 0, 0, 34, 0});
  session_->LobbyNotify(plat::FD_READ, buffer);
  // LobbyNotify puts the line in the inbox; Deliver passes it on to the view.
  session_->Deliver();
  ASSERT_EQ(m.view.chat.size(), 1u);
  EXPECT_EQ(m.view.chat[0], line);

  // Packet 34 with no body is the lobby's answer to the leave request 33. It is handled inside
  // LobbyNotify, so the windows have changed when the call returns, without a Deliver.
  const std::string reply = LobbyPacketWriter(34).Finish();
  session_->LobbyNotify(plat::FD_READ, {reinterpret_cast<const uint8_t*>(reply.data()), reply.size()});
  EXPECT_EQ(gCalls.order, (std::vector<std::string>{"target", "destroy", "lobby returning"}));

  // Clears the labels so that the closed connection is judged alone. The lobby requests are kept,
  // so their count below covers the whole test.
  gCalls.order.clear();
  session_->LobbyNotify(plat::FD_CLOSE, {});
  EXPECT_EQ(m.view.boxes, std::vector<std::string>{"t5"});
  EXPECT_EQ(gCalls.order, (std::vector<std::string>{"lobby closed", "target", "connect"}));
  EXPECT_EQ(gCalls.lobby.size(), 1u);  // the leave request went out first
}

// A launched game that cannot open its port ends with a network error in
// its result file: nobody cancelled it.
TEST_F(RoomSessionTest, ATakenUdpPortShowsItsTextAndLeaves) {
  // Port 0 lets the system pick a free port. The room is then told to use that same port, so its
  // open fails whatever else runs on the machine.
  auto holder = std::make_unique<UdpEndpoint>();
  ASSERT_NE(UdpOpen(*holder, "127.0.0.1", 0), plat::INVALID_SOCKET);
  RoomNetSettings settings;
  settings.ownAddress = "127.0.0.1";
  // The socket address holds the port in network byte order, while the settings take it in host
  // order.
  settings.udpPort = plat::ntohs(holder->address.sin_port);
  FillOuterCalls();
  gCalls.launched = true;
  Machine& m = Open(1, true);
  PlayerRecord header{};
  // Setup shows the box and leaves the room before it returns false, so the caller finds the
  // result file already written.
  EXPECT_FALSE(session_->Setup(settings, header));
  EXPECT_EQ(m.view.boxes, std::vector<std::string>{"t25"});
  EXPECT_TRUE(m.room.left);
  EXPECT_EQ(gCalls.writtenReason, ROOM_LEFT_NETWORK);
  // This endpoint is not the fixture's, so TearDown would not shut it.
  UdpShutdown(*holder);
}

TEST_F(RoomSessionTest, OpeningAndClosingToJoinersSetTheFlagAndNameWhatFailed) {
  Machine& tcp = Open(1, true);
  // Mode 1 needs no session description: both calls return 0 and show no box.
  EXPECT_EQ(session_->CloseToJoiners(), 0);
  EXPECT_FALSE(tcp.room.joinable);
  EXPECT_EQ(session_->OpenToJoiners(), 0);
  EXPECT_TRUE(tcp.room.joinable);
  EXPECT_TRUE(tcp.view.boxes.empty());

  // On the local network without a session object: the read fails.
  net_.machines.clear();
  // Clearing the machines destroyed the first one, so `tcp` must not be used from here on.
  Machine& lan = Open(3, true);
  EXPECT_EQ(session_->CloseToJoiners(), plat::DPERR_INVALIDOBJECT);
  // The flag changes even though the call reports an error; the same holds for opening again
  // below.
  EXPECT_FALSE(lan.room.joinable);
  EXPECT_EQ(session_->OpenToJoiners(), plat::DPERR_INVALIDOBJECT);
  EXPECT_TRUE(lan.room.joinable);
  EXPECT_EQ(lan.view.boxes, (std::vector<std::string>{"Game start error(1)", "DPERR_INVALIDOBJECT",
                                                        "Game start cancel error(1) - Now other player not joinable.",
                                                        "DPERR_INVALIDOBJECT"}));
}

struct DescRead {
  plat::HRESULT result;
  // Written to the caller's size whatever the result is, as the API does when it reports how much
  // room it needs.
  uint32_t sizeBack;
};
std::vector<DescRead> gDescReads;
std::vector<uint32_t> gDescRoom;  // the room each read was given

// Notes the room offered, or 0 when called without a buffer to ask for the size, then gives the
// scripted answer. The note is pushed first, hence the index size - 1. Beyond the script it
// returns DP_OK and leaves the size alone. The buffer itself is never filled.
plat::HRESULT ScriptedDescRead(NetPlayState*, void* data, uint32_t* size) {
  gDescRoom.push_back(data ? *size : 0);
  const DescRead r = gDescRoom.size() <= gDescReads.size() ? gDescReads[gDescRoom.size() - 1] : DescRead{plat::DP_OK, *size};
  *size = r.sizeBack;
  return r.result;
}

TEST_F(RoomSessionTest, AFailedReadOfTheSessionDescriptionNamesTheErrorAndTheSizes) {
  const uint32_t descSize = sizeof(plat::DPSESSIONDESC2);
  struct Case {
    const char* what;
    // Chooses the call under test: OpenToJoiners when true, CloseToJoiners when false.
    bool open;
    std::vector<DescRead> reads;
    std::vector<uint32_t> rooms;
    plat::HRESULT result;
    std::vector<std::string> boxes;
  };
  // A read takes two calls, first without a buffer for the size, then with one. In the second case
  // the first call asks for 80 + 40 = 120 bytes, the second is offered 120 and answers 170, and
  // the box shows both 80 and 170. An answer of 4 still leads to a buffer of 80, the size of the
  // description's fixed part. The number in brackets tells the step: 1 for the read, 2 for the
  // write after it.
  const Case cases[] = {
      {"the size asked fails", false, {{plat::DPERR_INVALIDPARAMS, 0}}, {0}, plat::DPERR_INVALIDPARAMS,
       {"Game start error(1)", "DPERR_INVALIDPARAMS"}},
      {"the description outgrows the room it was said to need", false,
       {{plat::DPERR_BUFFERTOOSMALL, descSize + 40}, {plat::DPERR_BUFFERTOOSMALL, descSize + 90}},
       {0, descSize + 40}, plat::DPERR_BUFFERTOOSMALL,
       {"Game start error(1)", "DPERR_BUFFERTOOSMALL", "DPSD2=80,  BFS=" + std::to_string(descSize + 90)}},
      {"a small answer still reads a whole description", true,
       {{plat::DPERR_BUFFERTOOSMALL, 4}, {plat::DPERR_BUFFERTOOSMALL, 8}}, {0, descSize}, plat::DPERR_BUFFERTOOSMALL,
       {"Game start cancel error(1) - Now other player not joinable.", "DPERR_BUFFERTOOSMALL", "DPSD2=80,  BFS=8"}},
      {"an unnamed error shows only the text", false, {{plat::DPERR_BUSY, 0}}, {0}, plat::DPERR_BUSY,
       {"Game start error(1)"}},
      {"read, but no session to write to", true, {{plat::DPERR_BUFFERTOOSMALL, descSize}, {plat::DP_OK, descSize}},
       {0, descSize}, plat::DPERR_INVALIDOBJECT,
       {"Game start cancel error(2) - Now other player not joinable.", "DPERR_INVALIDOBJECT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net_.machines.clear();
    Machine& lan = Open(3, true);
    // Set after Open, which has just built a new session.
    session_->sessionDescRead = ScriptedDescRead;
    gDescReads = c.reads;
    gDescRoom.clear();
    EXPECT_EQ(c.open ? session_->OpenToJoiners() : session_->CloseToJoiners(), c.result);
    // Every case ends in an error, yet the flag takes the value asked for.
    EXPECT_EQ(lan.room.joinable, c.open);
    EXPECT_EQ(gDescRoom, c.rooms);
    EXPECT_EQ(lan.view.boxes, c.boxes);
  }
}

// --- the TCP stream --------------------------------------------------------

// The host's session listens; a client on loopback connects and is accepted.
std::optional<testsupport::Socket> RoomSessionTest::ConnectClient() {
  // Listens on the first call only, on a port the system picks; further clients join the same
  // server.
  if (!tcp_->listening && !TcpServerListen(*tcp_, 0, window, nettest::kSocketMessage)) return std::nullopt;
  const uint32_t before = tcp_->clientCount;
  // The listening socket's notifications share the window's message here.
  nettest::gOnNote = [this](const nettest::Note& n) {
    // Notices from the listening socket and from the clients arrive through one function, so the
    // event decides which of the session's two handlers gets them.
    if (n.event == plat::FD_ACCEPT) {
      session_->ListenNotify(n.socket, n.event);
      // Accepted clients notify on the room's message; answer them here too.
      for (TcpServerSlot& slot : tcp_->slots)
        if (slot.used) plat::WSAAsyncSelect(slot.socket, window, nettest::kSocketMessage,
                                            plat::FD_READ | plat::FD_WRITE | plat::FD_CLOSE);
      return;
    }
    session_->TcpNotify(n.socket, n.event, static_cast<uint32_t>(n.error));
  };
  auto client = testsupport::ConnectLoopback(plat::ntohs(tcp_->listenAddress.sin_port));
  // The accept happens while messages are pumped, so the client counts as connected once the
  // server has one more than before.
  if (!client || !PumpUntil([&] { return tcp_->clientCount == before + 1; })) return std::nullopt;
  return client;
}

TEST_F(RoomSessionTest, TheStreamPostsWholeMessagesInOrderAndKeepsAPieceForTheNextRead) {
  Open(1, true);
  auto client = ConnectClient();
  ASSERT_TRUE(client);

  const RoomValueMessage value{{ROOM_KIND_MESSAGE, ROOM_MSG_TRIBE, sizeof(RoomValueMessage)}, 1};
  const std::string one(reinterpret_cast<const char*>(&value), sizeof value);
  const auto chatLine = *ChatLineBuild(0xC8C800, "Bo> ", 0xC8C8C8, "hi");
  const std::string chat(chatLine.begin(), chatLine.end());
  std::deque<RoomPost> posts;
  // Drain empties the inbox, so the posts are gathered in one list across calls. `n` is the total
  // since the start of the test, not the number of new posts.
  const auto waitPosts = [&](size_t n) {
    return PumpUntil([&] {
      for (RoomPost& p : inbox_.Drain()) posts.push_back(std::move(p));
      return posts.size() >= n;
    });
  };

  // One and a half: one post; the half waits for the rest.
  ASSERT_TRUE(client->SendAll(one + one.substr(0, 7)));
  ASSERT_TRUE(waitPosts(1));
  // Waits until the seven bytes sit in the slot. Without this the count of one below could hold
  // merely because they had not arrived yet.
  ASSERT_TRUE(PumpUntil([&] { return tcp_->slots[0].received == 7; })) << "the half never reached the slot";
  for (RoomPost& p : inbox_.Drain()) posts.push_back(std::move(p));
  ASSERT_EQ(posts.size(), 1u);
  ASSERT_TRUE(client->SendAll(one.substr(7)));
  ASSERT_TRUE(waitPosts(2));

  // Two chat lines and a message in one read, in order, each from the socket.
  ASSERT_TRUE(client->SendAll(chat + chat + one));
  // Two posts from before plus three new ones.
  ASSERT_TRUE(waitPosts(5));
  const uint32_t kinds[] = {ROOM_POST_MESSAGE, ROOM_POST_MESSAGE, ROOM_POST_CHAT, ROOM_POST_CHAT, ROOM_POST_MESSAGE};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(posts[i].message, kinds[i]);
    EXPECT_EQ(posts[i].sender, tcp_->slots[0].socket);
    EXPECT_EQ(posts[i].bytes.size(), kinds[i] == ROOM_POST_CHAT ? chat.size() : one.size());
  }

  // Bytes of another kind close the connection.
  ASSERT_TRUE(client->SendAll(std::string("\x05\0\0\0\x10\0\0\0\x10\0\0\0\0\0\0\0", 16)));
  ASSERT_TRUE(PumpUntil([&] { return tcp_->clientCount == 0; }));
  EXPECT_FALSE(client->ReceiveExactly(1, 2000));
}

// A seated joiner's connection closes: the host tells everyone the player
// is removed (14), takes it out itself, then tells and shows the slot open (1).
TEST_F(RoomSessionTest, AJoinersLostConnectionRemovesItsPlayerThenOpensTheSlot) {
  Machine& host = Open(1, true);
  auto client = ConnectClient();
  ASSERT_TRUE(client);
  PlayerRecord& ann = host.room.Player(2);
  std::strcpy(ann.name, "Ann");
  // Ties the player to the accepted socket, which is how the host finds the slot when that socket
  // closes.
  ann.connectionId = tcp_->slots[0].socket;
  host.room.info.slotState[2] = ROOM_SLOT_PLAYER;
  client.reset();
  ASSERT_TRUE(PumpUntil([&] { return tcp_->clientCount == 0; }));
  // Exactly two messages, and their order matters: the removal comes before the slot is announced
  // open.
  ASSERT_EQ(net_.log.size(), 2u);
  EXPECT_EQ(net_.log[0].Type(), ROOM_MSG_REMOVE);
  EXPECT_EQ(net_.log[1].Type(), ROOM_MSG_SLOT_OPEN);
  for (const Sent& s : net_.log) {
    EXPECT_EQ(s.to, 0u);
    EXPECT_EQ(s.Field(12), 2u);
  }
  EXPECT_EQ(host.room.info.slotState[2], ROOM_SLOT_OPEN);
  EXPECT_EQ(host.room.Player(2).name[0], 0);
  ASSERT_EQ(host.view.chat.size(), 1u);
  // Losing a joiner does not make the host leave its own room.
  EXPECT_FALSE(host.room.left);
}

}  // namespace
}  // namespace room_test
