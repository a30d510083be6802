/*
 * Checks the socket helpers: telling private addresses from public ones, choosing the address to
 * show for this host, and starting and ending the socket layer. Addresses are written as text and
 * turned by inet_addr into the form the helpers take. The choice of address is tested first on
 * given lists and then on the real host, which needs the layer started. The layer's state is
 * shared by the process, so each test that starts it also ends it.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "w95_lib/net/sock_services.h"

namespace {

struct PrivateCase {
  const char* address;
  bool isPrivate;
};

class PrivateAddress : public ::testing::TestWithParam<PrivateCase> {};

TEST_P(PrivateAddress, FollowsTheThreePrivateRanges) {
  EXPECT_EQ(SockIsPrivateAddress(plat::inet_addr(GetParam().address)), GetParam().isPrivate);
}

INSTANTIATE_TEST_SUITE_P(Ranges, PrivateAddress,
                         ::testing::Values(PrivateCase{"10.0.0.0", true}, PrivateCase{"10.255.255.255", true},
                                           PrivateCase{"11.0.0.1", false}, PrivateCase{"172.15.255.255", false},
                                           PrivateCase{"172.16.0.0", true}, PrivateCase{"172.31.255.255", true},
                                           PrivateCase{"172.32.0.1", false}, PrivateCase{"192.168.0.1", true},
                                           PrivateCase{"192.169.0.1", false}, PrivateCase{"127.0.0.1", false}));

TEST(LocalHost, TheFirstAddressThatIsNotPrivateElseTheFirst) {
  auto a = [](const char* t) { return plat::inet_addr(t); };
  EXPECT_EQ(SockFirstPublicAddress({a("10.1.1.1"), a("192.168.0.2"), a("203.0.113.5"), a("198.51.100.1")}),
            a("203.0.113.5"));
  EXPECT_EQ(SockFirstPublicAddress({a("192.168.0.2"), a("10.1.1.1")}), a("192.168.0.2"));
  EXPECT_EQ(SockFirstPublicAddress({}), plat::INADDR_NONE);

  ASSERT_TRUE(SockStartup(2, 0));
  std::string name, address;
  ASSERT_TRUE(SockGetLocalHost(&name, &address));
  EXPECT_FALSE(name.empty());
  EXPECT_LE(name.size(), 127u);
  EXPECT_NE(plat::inet_addr(address.c_str()), plat::INADDR_NONE);

  // A host name that does not resolve gives no address.
  plat::OverrideHostNameForTests("no-such-host.invalid");
  // The override lasts beyond this call, so it is taken back before the test ends.
  EXPECT_FALSE(SockGetLocalHost(&name, &address));
  plat::OverrideHostNameForTests("");
  SockCleanup();
}

TEST(SockStartupTest, StartingAndEndingFromManyThreadsAtOnceStartsOnceAndEndsClean) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([] {
      // Another thread may end the layer between these two calls, so the loop checks only that
      // each start succeeds and opens no socket.
      for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(SockStartup(2, 0));
        SockCleanup();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  ASSERT_TRUE(SockStartup(2, 0));
  ASSERT_TRUE(SockStartup(2, 0));  // once only: one clean-up ends it
  SockCleanup();
  EXPECT_EQ(plat::socket(plat::AF_INET, plat::SOCK_DGRAM, 0), plat::INVALID_SOCKET);
  EXPECT_EQ(plat::WSAGetLastError(), plat::WSANOTINITIALISED);
}

}  // namespace
