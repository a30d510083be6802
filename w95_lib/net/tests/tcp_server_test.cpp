// The ten-slot TCP server driven by its notifications, as the game room drives it.
#include <string>
#include <vector>

#include "platform/clock/manual_clock.h"

#include "platform/net/tests/net_fixture.h"
#include "testsupport/loopback.h"
#include "w95_lib/net/tests/loopback_from.h"
#include "w95_lib/net/sock_services.h"
#include "w95_lib/net/tcp_server.h"

namespace {

using namespace plat;
using nettest::gNotes;
using nettest::kSocketMessage;
using nettest::Note;

// Drives the global gTcpServer through window notifications. The limits outlast a test, so
// TearDown puts the defaults back, and the server is shut down before the socket layer beneath it
// is cleaned up.
class TcpServerTest : public nettest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    ASSERT_TRUE(TcpServerInit());
  }
  void TearDown() override {
    TcpServerShutdown();
    TcpServerSetLimits(kTcpDefaultPerAddress, kTcpDefaultIdleMs);
    SockCleanup();
    NetFixture::TearDown();
  }
  // The tests listen on port 0 and let the system choose, so the real port is read back here,
  // converted from network byte order.
  uint16_t ListenPort() { return ntohs(gTcpServer.listenAddress.sin_port); }
  // The host's handlers: accept on FD_ACCEPT, receive on FD_READ, flush on
  // FD_WRITE, close on FD_CLOSE.
  void ServeAsHost() {
    // Each FD_ACCEPT adds one entry to accepted_, whether the client was taken or refused, so its
    // size counts attempts and its last entry is the latest verdict. A send of 0 bytes adds
    // nothing and only flushes what is queued.
    nettest::gOnNote = [this](const Note& n) {
      if (n.event == FD_ACCEPT) accepted_.push_back(TcpServerAccept(window, kSocketMessage));
      if (n.event == FD_READ) TcpServerReceive(n.socket);
      if (n.event == FD_WRITE) TcpServerSend(0, nullptr, n.socket);
      if (n.event == FD_CLOSE) TcpServerCloseClient(n.socket);
    };
  }
  size_t Used() {
    size_t n = 0;
    // The used field is 0 or 1, so the sum is the number of taken slots, counted independently of
    // clientCount.
    for (const TcpServerSlot& slot : gTcpServer.slots) n += slot.used;
    return n;
  }
  std::vector<bool> accepted_;
};

TEST_F(TcpServerTest, TenSlotsFillAndTheEleventhConnectionIsClosedAtOnce) {
  ServeAsHost();
  // With both limits at 0, one address may fill all ten slots and nobody is closed for being idle.
  TcpServerSetLimits(0, 0);  // every client comes from 127.0.0.1 here
  ASSERT_TRUE(TcpServerListen(0, window, kSocketMessage));
  std::vector<testsupport::Socket> clients;
  for (int i = 0; i < 11; ++i) {
    auto c = testsupport::ConnectLoopback(ListenPort());
    ASSERT_TRUE(c);
    clients.push_back(std::move(*c));
    // Each connection is accepted before the next is made, so accepted_ lines up with clients.
    ASSERT_TRUE(PumpUntil([&] { return accepted_.size() == clients.size(); }));
  }
  std::vector<bool> expected(10, true);
  expected.push_back(false);
  EXPECT_EQ(accepted_, expected);
  EXPECT_EQ(Used(), 10u);
  EXPECT_EQ(gTcpServer.clientCount, 10u);
  for (const TcpServerSlot& slot : gTcpServer.slots) EXPECT_EQ(slot.peer.sin_addr, inet_addr("127.0.0.1"));
  EXPECT_FALSE(clients[10].ReceiveExactly(1, 2000));  // closed: end of stream

  // A joiner that leaves frees its slot, and the next one gets it.
  clients[4] = testsupport::Socket();
  ASSERT_TRUE(PumpUntil([&] { return Used() == 9; }));
  EXPECT_EQ(gTcpServer.clientCount, 9u);
  auto late = testsupport::ConnectLoopback(ListenPort());
  // Eleven attempts came before, so the late client's makes twelve.
  ASSERT_TRUE(PumpUntil([&] { return accepted_.size() == 12; }));
  EXPECT_TRUE(accepted_.back());
  EXPECT_EQ(gTcpServer.clientCount, 10u);
}

TEST_F(TcpServerTest, OneAddressGetsItsShareOfTheSlotsAndIdleClientsMakeWay) {
  // Time moves only through Advance, so how long a client has been idle does not depend on how
  // fast the test runs.
  plat::ScopedManualClock clock(1000);
  ServeAsHost();
  // Two slots for each address, and 5000 ms of silence before a client may be closed.
  TcpServerSetLimits(2, 5000);
  ASSERT_TRUE(TcpServerListen(0, window, kSocketMessage));
  std::vector<testsupport::Socket> clients;
  auto connect = [&](const char* from) {
    clients.push_back(nettest::ConnectLoopbackFrom(from, ListenPort()));
    EXPECT_TRUE(clients.back().valid());
    // Taken before the pumping, so the wait ends with exactly this connection's verdict, accepted
    // or refused.
    size_t before = accepted_.size();
    EXPECT_TRUE(PumpUntil([&] { return accepted_.size() == before + 1; }));
    return accepted_.back();
  };
  EXPECT_TRUE(connect("127.0.0.1"));
  EXPECT_TRUE(connect("127.0.0.1"));
  EXPECT_FALSE(connect("127.0.0.1"));  // a third from the same address
  EXPECT_FALSE(clients[2].ReceiveExactly(1, 2000));
  EXPECT_TRUE(connect("127.0.0.2"));   // another address still gets in
  EXPECT_EQ(Used(), 3u);

  // The first client speaks; the second stays silent past the idle time and
  // the next accept closes it.
  clock->Advance(4000);
  ASSERT_TRUE(clients[0].SendAll("hi"));
  // The bytes must be in the slot before the clock moves on, or they would count as received at
  // the later time.
  ASSERT_TRUE(PumpUntil([&] {
    for (const TcpServerSlot& slot : gTcpServer.slots) {
      if (slot.used && slot.received == 2) return true;
    }
    return false;
  }));
  clock->Advance(2000);
  EXPECT_TRUE(connect("127.0.0.1"));  // an idle one's place
  EXPECT_FALSE(clients[1].ReceiveExactly(1, 2000));
  EXPECT_FALSE(clients[3].ReceiveExactly(1, 2000));
  EXPECT_EQ(Used(), 2u);
}

// One process plays both sides, so the joiner's slot and the host's slot for it sit in the same
// gTcpServer and are told apart by their sockets.
TEST_F(TcpServerTest, AJoinerConnectsThenWritesAndTheHostAcceptsWritesAndReads) {
  ServeAsHost();
  ASSERT_TRUE(TcpServerListen(0, window, kSocketMessage));
  SOCKET joiner = INVALID_SOCKET;
  bool requested = false;
  // The host's handler is copied into the new one before gOnNote is replaced, and still serves
  // each socket but the joiner's. The joiner is added on FD_CONNECT because a send needs a slot,
  // and requested keeps a repeated FD_WRITE from sending "join" twice.
  nettest::gOnNote = [&, host = nettest::gOnNote](const Note& n) {
    if (n.socket != joiner) return host(n);
    if (n.event == FD_CONNECT) TcpServerAddClient(n.socket);
    if (n.event == FD_WRITE && !requested) requested = TcpServerSend(4, "join", n.socket);
    if (n.event == FD_READ) TcpServerReceive(n.socket);
  };
  ASSERT_TRUE(TcpConnect(&joiner, "127.0.0.1", ListenPort(), window, kSocketMessage));
  // The flag is off after TcpConnect, yet the connection is still accepted below, which brings
  // clientCount to 2.
  EXPECT_FALSE(gTcpServer.listening);
  ASSERT_TRUE(PumpUntil([&] { return gTcpServer.clientCount == 2 && requested; }));
  TcpServerSlot* hostSide = nullptr;
  for (TcpServerSlot& slot : gTcpServer.slots) {
    if (slot.used && slot.socket != joiner) hostSide = &slot;
  }
  ASSERT_TRUE(hostSide);
  std::vector<uint32_t> joinerEvents, hostEvents;
  ASSERT_TRUE(PumpUntil([&] {
    // The condition runs many times while gNotes grows, so both lists are built anew on each pass.
    joinerEvents.clear();
    hostEvents.clear();
    for (const Note& n : gNotes) (n.socket == joiner ? joinerEvents : hostEvents).push_back(n.event);
    return hostSide->received == 4 && hostEvents.size() == 3;
  }));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(hostSide->receiveBuffer), 4), "join");
  EXPECT_EQ(joinerEvents, (std::vector<uint32_t>{FD_CONNECT, FD_WRITE}));
  // The accepted socket is writable and readable by the time it is selected:
  // both come, in either order.
  ASSERT_EQ(hostEvents.size(), 3u);
  EXPECT_EQ(hostEvents[0], FD_ACCEPT);
  // The two events are different bits, so the combined value is right only if each came once; two
  // of the same kind would leave one bit missing.
  EXPECT_EQ(hostEvents[1] | hostEvents[2], FD_WRITE | FD_READ);

  // The host answers; the joiner's slot receives it.
  ASSERT_TRUE(TcpServerSend(5, "hello", hostSide->socket));
  TcpServerSlot* joinerSlot = nullptr;
  for (TcpServerSlot& slot : gTcpServer.slots) {
    if (slot.used && slot.socket == joiner) joinerSlot = &slot;
  }
  ASSERT_TRUE(PumpUntil([&] { return joinerSlot->received == 5; }));
  TcpServerConsume(joinerSlot, 6);  // more than there is: nothing
  // Consuming takes bytes from the front and moves the rest down: "hello" less 2 is "llo".
  TcpServerConsume(joinerSlot, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(joinerSlot->receiveBuffer), 3), "llo");
}

TEST_F(TcpServerTest, AQueueThatWouldFillClosesTheClient) {
  testsupport::TcpListener listener;
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to = Loopback(listener.port());
  ASSERT_EQ(connect(s, &to), 0);
  ASSERT_TRUE(TcpServerAddClient(s));
  TcpServerSlot* slot = &gTcpServer.slots[0];
  // Set by hand to stand for 500 bytes still waiting. The 16000 added below would make 16500,
  // which the queue cannot take, so the send fails and the client is closed.
  slot->toSend = 500;
  std::string data(16000, 'q');
  EXPECT_FALSE(TcpServerSend(16000, data.data(), s));
  EXPECT_EQ(slot->used, 0u);
  EXPECT_EQ(gTcpServer.clientCount, 0u);
  EXPECT_FALSE(TcpServerSend(1, "x", s));  // no slot any more
}

TEST_F(TcpServerTest, AFullReceiveBufferReceivesNothingAndKeepsTheClient) {
  testsupport::TcpListener listener;
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to = Loopback(listener.port());
  ASSERT_EQ(connect(s, &to), 0);
  auto peer = listener.Accept();
  // Four bytes wait on the socket, so the receive below leaves them there for lack of room and not
  // because nothing came.
  ASSERT_TRUE(peer && peer->SendAll("more"));
  ASSERT_TRUE(TcpServerAddClient(s));
  gTcpServer.slots[0].received = kTcpBufferSize;
  // The slot is returned even though nothing was read; a null result is kept for a socket that has
  // no slot.
  EXPECT_EQ(TcpServerReceive(s), &gTcpServer.slots[0]);
  EXPECT_EQ(gTcpServer.slots[0].received, kTcpBufferSize);
  EXPECT_EQ(gTcpServer.slots[0].used, 1u);
  EXPECT_EQ(TcpServerReceive(s + 1000), nullptr);  // no such client
}

}  // namespace
