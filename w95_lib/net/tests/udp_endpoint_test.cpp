// The UDP endpoint: datagrams of whole records, one datagram at a time with
// its sender, peers only during play.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/loopback.h"
#include "w95_lib/net/sock_services.h"
#include "w95_lib/net/udp_endpoint.h"

namespace {

void Nap(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The endpoint, the peer table and the message limit are all global, so TearDown resets each one.
// The endpoint is closed before the socket layer is cleaned up.
class UdpEndpointTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SockStartup(2, 0)); }
  void TearDown() override {
    UdpShutdown();
    for (auto& peer : UdpPeerAddresses) peer = plat::sockaddr_in();
    plat::SetMaxMessageSize(plat::kDefaultMaxMessageSize);
    SockCleanup();
  }
  static uint16_t LocalPort() { return plat::ntohs(gUdpEndpoint.address.sin_port); }
  // Waits for the next datagram in the buffer.
  static int32_t ReceiveSoon() {
    // Tries up to 1000 times with 2 ms between, about two seconds in all. A failure is not 0, so
    // it comes back at once; 0 means that nothing arrived.
    for (int i = 0; i < 1000; ++i) {
      int32_t n = UdpReceive();
      if (n != 0) return n;
      Nap(2);
    }
    return 0;
  }
};

// The socket's largest message is stood in by plat::SetMaxMessageSize; the
// endpoint keeps 32 bytes of it back.
struct SplitCase {
  uint32_t maxMessage;
  uint32_t length;
  std::vector<size_t> datagrams;
};

class UdpSplit : public UdpEndpointTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(UdpSplit, SendsWholeRecordsPerDatagram) {
  const SplitCase& c = GetParam();
  // Must come before UdpOpen, which works out the largest datagram from this limit.
  plat::SetMaxMessageSize(c.maxMessage);
  ASSERT_NE(UdpOpen("127.0.0.1", 0), plat::INVALID_SOCKET);
  testsupport::UdpEndpoint peer;
  plat::sockaddr_in to;
  UdpMakeAddress(&to, "127.0.0.1", peer.port());
  std::string data(c.length, '\0');
  // The bytes step by 7 and wrap at 256, so a piece that is missing or out of place shows up when
  // the joined data is compared.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(UdpSendTo(c.length, data.data(), &to));
  std::string joined;
  for (size_t expected : c.datagrams) {
    auto got = peer.Receive();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->size(), expected);
    joined += *got;
  }
  EXPECT_EQ(joined, data);
  // Nothing may follow the listed datagrams, not even an empty one.
  EXPECT_FALSE(peer.Receive(50));
}

// A limit of 8192 less 32 leaves 8160, and 8136 is the largest multiple of 36 below that, so 20000
// bytes go as 8136, 8136 and the remaining 3728. Only a length under the limit goes whole: 8159 is
// one datagram, while 8160 is split into 8136 and 24.
INSTANTIATE_TEST_SUITE_P(Sizes, UdpSplit,
                         ::testing::Values(SplitCase{8192, 20000, {8136, 8136, 3728}},
                                           SplitCase{8192, 8160, {8136, 24}},
                                           SplitCase{8192, 8159, {8159}},
                                           SplitCase{8192, 36, {36}},
                                           SplitCase{plat::kDefaultMaxMessageSize, 100000, {65448, 34552}}));

TEST_F(UdpEndpointTest, OpenReportsTheLargestDatagramAndFailsOnTakenPortsAndForeignAddresses) {
  plat::SetMaxMessageSize(8192);
  ASSERT_NE(UdpOpen("127.0.0.1", 0), plat::INVALID_SOCKET);
  EXPECT_EQ(gUdpEndpoint.maxDatagram, 8160u);
  testsupport::UdpEndpoint taken;
  // Another socket holds this port, so the open must fail instead of sharing it.
  EXPECT_EQ(UdpOpen("127.0.0.1", taken.port()), plat::INVALID_SOCKET);
  EXPECT_EQ(UdpOpen("192.0.2.1", 0), plat::INVALID_SOCKET);  // not an address of this host
  // Keeping 32 bytes back from a limit of 32 would leave nothing, so here the limit is used in
  // full.
  plat::SetMaxMessageSize(32);
  ASSERT_NE(UdpOpen("127.0.0.1", 0), plat::INVALID_SOCKET);
  EXPECT_EQ(gUdpEndpoint.maxDatagram, 32u);
}

TEST_F(UdpEndpointTest, TheBufferHoldsOneDatagramAtATimeWithItsSender) {
  ASSERT_NE(UdpOpen("127.0.0.1", 0), plat::INVALID_SOCKET);
  testsupport::UdpEndpoint a, b;
  ASSERT_TRUE(a.SendTo(LocalPort(), "from a"));
  ASSERT_TRUE(b.SendTo(LocalPort(), "from b!"));
  // The two texts differ in length, 6 and 7, so the result alone tells whose datagram is in the
  // buffer.
  ASSERT_EQ(ReceiveSoon(), 6);
  EXPECT_EQ(plat::ntohs(gUdpEndpoint.sender.sin_port), a.port());
  Nap(20);
  EXPECT_EQ(UdpReceive(), 6);  // b's waits until a's is consumed
  UdpConsume(7);               // more than there is: nothing
  EXPECT_EQ(gUdpEndpoint.fill, 6u);
  // Taking 2 of 6 leaves "om a". Only after the last 4 are consumed is there room for b's
  // datagram.
  UdpConsume(2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(gUdpEndpoint.buffer), gUdpEndpoint.fill), "om a");
  UdpConsume(4);
  ASSERT_EQ(ReceiveSoon(), 7);
  EXPECT_EQ(plat::ntohs(gUdpEndpoint.sender.sin_port), b.port());
}

TEST_F(UdpEndpointTest, DuringPlayOnlyPeersAreHeard) {
  ASSERT_NE(UdpOpen("127.0.0.1", 0), plat::INVALID_SOCKET);
  testsupport::UdpEndpoint stranger, peer;
  // The peer is put in the fourth entry and the others stay empty, which shows that the whole
  // table is searched and not just its start.
  UdpMakeAddress(&UdpPeerAddresses[3], "127.0.0.1", peer.port());
  UdpAcceptPeersOnly(true);
  // The stranger sends first, so without the filter its 6 bytes would be received before the
  // peer's 4.
  ASSERT_TRUE(stranger.SendTo(LocalPort(), "forged"));
  ASSERT_TRUE(peer.SendTo(LocalPort(), "real"));
  ASSERT_EQ(ReceiveSoon(), 4);
  EXPECT_EQ(plat::ntohs(gUdpEndpoint.sender.sin_port), peer.port());
  UdpConsume(4);
  EXPECT_EQ(UdpReceive(), 0);

  UdpAcceptPeersOnly(false);
  ASSERT_TRUE(stranger.SendTo(LocalPort(), "probe"));
  EXPECT_EQ(ReceiveSoon(), 5);
}

TEST_F(UdpEndpointTest, UnderAFloodReceivingAndShutdownBothReturn) {
  ASSERT_NE(UdpOpen("127.0.0.1", 0), plat::INVALID_SOCKET);
  testsupport::UdpEndpoint peer;
  UdpMakeAddress(&UdpPeerAddresses[0], "127.0.0.1", peer.port());
  UdpAcceptPeersOnly(true);
  std::atomic<bool> stop{false};
  // Copied for the thread, which must not read gUdpEndpoint while the shutdown changes it.
  uint16_t port = LocalPort();
  std::thread flood([&] {
    testsupport::UdpEndpoint stranger;
    while (!stop) stranger.SendTo(port, "noise");
  });
  Nap(50);
  // Strangers only: a receive reports nothing rather than reading them all.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(UdpReceive(), 0);
  // The stranger is still sending here, so draining until the socket is empty might never end. The
  // flag is set only after the shutdown has returned.
  UdpShutdown();  // drains what it may, then closes
  EXPECT_EQ(gUdpEndpoint.socket, plat::INVALID_SOCKET);
  stop = true;
  flood.join();
}

TEST_F(UdpEndpointTest, ShutdownDrainsAndClosesAndReceivingAfterItFails) {
  ASSERT_NE(UdpOpen("127.0.0.1", 0), plat::INVALID_SOCKET);
  testsupport::UdpEndpoint peer;
  ASSERT_TRUE(peer.SendTo(LocalPort(), "left over"));
  // Gives the datagram time to reach the socket, so that the shutdown has something to drain.
  Nap(20);
  UdpShutdown();
  EXPECT_EQ(gUdpEndpoint.socket, plat::INVALID_SOCKET);
  EXPECT_EQ(gUdpEndpoint.fill, 0u);
  // A closed endpoint gives -1, which a caller can tell from the 0 of an open one with nothing to
  // read.
  EXPECT_EQ(UdpReceive(), -1);
  UdpShutdown();  // closed already: nothing
}

}  // namespace
