// UDP sockets of discovery: a given port is shared by every host on the
// machine, a socket on a free port shares it with nobody.
#include <gtest/gtest.h>

#include "platform/netplay/sockets.h"

namespace {

using namespace plat;

TEST(UdpSockets, AGivenPortIsSharedAndAFreePortIsNot) {
  uint16_t port = 0;
  const int own = sock::OpenUdp(0, &port);
  ASSERT_GE(own, 0);
  ASSERT_NE(port, 0);
  // Asking for the free port another took fails, even with reuse on.
  uint16_t taken = 0;
  const int intruder = sock::OpenUdp(port, &taken);
  EXPECT_LT(intruder, 0);
  if (intruder >= 0) sock::Close(intruder);
  sock::Close(own);

  // Two hosts on one given port both hold it.
  uint16_t first = 0, second = 0;
  const int a = sock::OpenUdp(port, &first);
  const int b = sock::OpenUdp(port, &second);
  EXPECT_GE(a, 0);
  EXPECT_GE(b, 0);
  EXPECT_EQ(first, port);
  EXPECT_EQ(second, port);
  if (a >= 0) sock::Close(a);
  if (b >= 0) sock::Close(b);
}

}  // namespace
