// The socket calls themselves: handles, errors, datagrams and names.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/net/winsock.h"
#include "testsupport/loopback.h"

namespace {

using namespace plat;

class Winsock : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(WSAStartup(0x0002, nullptr), 0); }
  void TearDown() override {
    // The limit is global and outlives the clean-up, so a test that lowers it would otherwise
    // affect the next one.
    SetMaxMessageSize(kDefaultMaxMessageSize);
    WSACleanup();
  }
  static sockaddr_in Loopback(uint16_t port) {
    sockaddr_in a;
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr = inet_addr("127.0.0.1");
    return a;
  }
};

// Does not use the fixture, because the first calls need a service that nobody has started.
TEST(WinsockStartup, CallsBeforeStartupAndAfterTheLastCleanupFail) {
  EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  ASSERT_EQ(WSAStartup(0x0002, nullptr), 0);
  // A second user, asking for version 1.1: the low byte is the major number. The service now stays
  // up until two clean-ups have come.
  ASSERT_EQ(WSAStartup(0x0101, nullptr), 0);
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  EXPECT_NE(s, INVALID_SOCKET);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(closesocket(s), 0);  // still started: one user left
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  // Low byte 1 and high byte 0 mean version 1.0. It is refused before any user is counted, so no
  // clean-up is owed.
  EXPECT_EQ(WSAStartup(0x0001, nullptr), WSAEINVAL);  // below 1.1
}

TEST(WinsockStartup, StartupAndCleanupRacingFromManyThreadsLeaveNoThreadBehind) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 100; ++i) {
        // A failed assertion leaves only this thread's function, not the test.
        ASSERT_EQ(WSAStartup(0x0002, nullptr), 0);
        WSACleanup();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  // The 800 start-ups had 800 clean-ups, so one more must find no user left.
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);  // every start-up was matched
}

TEST_F(Winsock, HandlesAreNeverZeroAndAreNotReusedAfterClose) {
  SOCKET a = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_NE(a, 0u);
  ASSERT_EQ(closesocket(a), 0);
  // The system may give the descriptor number of `a` to `b`. The handle must still differ, or an
  // old copy of `a` would act on the new socket.
  SOCKET b = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_NE(b, a);
  EXPECT_EQ(closesocket(a), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  EXPECT_EQ(socket(AF_INET, SOCK_STREAM, IPPROTO_UDP), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST_F(Winsock, DatagramsCarryTheirSenderAndRespectTheMaximumMessageSize) {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in local = Loopback(0);
  ASSERT_EQ(bind(s, &local), 0);
  // Port 0 let the system choose; this reads the chosen port back, in network order, for the peer
  // to send to.
  ASSERT_EQ(getsockname(s, &local), 0);
  uint32_t on = 1;
  ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);

  int max = 0;
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_MAX_MSG_SIZE, &max), 0);
  EXPECT_EQ(max, 65507);
  SetMaxMessageSize(100);
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_MAX_MSG_SIZE, &max), 0);
  EXPECT_EQ(max, 100);

  testsupport::UdpEndpoint peer;
  sockaddr_in to = Loopback(peer.port());
  std::string big(101, 'b');
  // One byte over the limit is refused and 100 bytes pass, so the limit itself is allowed. The
  // peer's first datagram has 100 bytes, which shows that the refused one was never sent.
  EXPECT_EQ(sendto(s, big.data(), 101, 0, &to), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEMSGSIZE);
  EXPECT_EQ(sendto(s, big.data(), 100, 0, &to), 100);
  EXPECT_EQ(peer.Receive()->size(), 100u);

  char buffer[64];
  EXPECT_EQ(recvfrom(s, buffer, sizeof buffer, 0, nullptr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  ASSERT_TRUE(peer.SendTo(ntohs(local.sin_port), "hello"));
  sockaddr_in from;
  int n = SOCKET_ERROR;
  // The socket does not block, so the datagram may not be there at the first try. The loop ends
  // with the first one received, or after 500 tries.
  for (int i = 0; i < 500 && n == SOCKET_ERROR; ++i) n = recvfrom(s, buffer, sizeof buffer, 0, &from);
  ASSERT_EQ(n, 5);
  EXPECT_EQ(from.sin_addr, inet_addr("127.0.0.1"));
  EXPECT_EQ(ntohs(from.sin_port), peer.port());
  closesocket(s);
}

TEST_F(Winsock, DottedAddressesAndTheLocalHost) {
  // The address is in network order. On a little-endian machine htons gives 0x0201 and 0x0403,
  // together 0x04030201, which lies in memory as 1, 2, 3, 4.
  EXPECT_EQ(inet_addr("1.2.3.4"), htons(0x0102) | (static_cast<uint32_t>(htons(0x0304)) << 16));
  EXPECT_EQ(inet_addr("not an address"), INADDR_NONE);
  EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);
  EXPECT_EQ(inet_ntoa(inet_addr("10.0.200.7")), "10.0.200.7");

  char name[128];
  ASSERT_EQ(gethostname(name, sizeof name), 0);
  // One byte cannot hold a name and its terminator.
  EXPECT_EQ(gethostname(name, 1), SOCKET_ERROR);
  HostEntry host;
  ASSERT_TRUE(GetHostByName(name, &host));
  EXPECT_FALSE(host.name.empty());
  EXPECT_FALSE(host.addresses.empty());
  // The top-level name "invalid" is reserved and never resolves.
  EXPECT_FALSE(GetHostByName("no-such-host.invalid", &host));
  EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
}

}  // namespace
