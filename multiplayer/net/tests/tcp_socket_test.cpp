// The TCP socket classes over real loopback sockets: the buffer rules and
// their error codes, connecting, and the checksum the lobby connection stamps.
#include "multiplayer/net/tcp_socket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_packet.h"
#include "platform/net/tests/net_fixture.h"
#include "testsupport/loopback.h"

namespace {

using namespace plat;

class TcpSocketTest : public nettest::NetFixture {
 protected:
  // `socket` connected to a loopback listener, with the accepted peer.
  testsupport::Socket Connected(TcpSocket& s) {
    uint8_t started = 0;
    EXPECT_TRUE(s.Connect(window, nettest::kSocketMessage, "127.0.0.1", listener.port(), &started));
    EXPECT_EQ(started, 1);
    auto peer = listener.Accept();
    EXPECT_TRUE(peer);
    EXPECT_TRUE(PumpUntil([] {
      for (auto& n : nettest::gNotes)
        if (n.event == FD_WRITE) return true;
      return false;
    }));
    return peer ? std::move(*peer) : testsupport::Socket();
  }
  // Waits until `s` has received at least n bytes.
  bool ReceiveAtLeast(TcpSocket& s, int32_t n) {
    return PumpUntil([&] { return s.Receive() && s.ReceivedLength() >= n; });
  }
  testsupport::TcpListener listener;
};

std::string Filled(size_t n, char base = 'a') {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(base + i % 23);
  return s;
}

// Send's checks, on a socket that was never opened: nothing reaches a socket,
// so only the buffer decides.
TEST(TcpSocketBuffers, SendChecksCountsAndFreeSpace) {
  struct Case {
    int32_t waiting, n;
    bool ok;
    int32_t error, lengthAfter;
  } cases[] = {
      {0, 0, false, kTcpSendCountBad, 0},
      {0, kTcpBufferBytes + 1, false, kTcpSendCountBad, 0},
      {0, -1, false, kTcpSendCountBad, 0},
      {100, kTcpBufferBytes - 100 + 1, false, kTcpSendOverflow, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.waiting) + " + " + std::to_string(c.n));
    TcpSocket s;
    std::string bytes = Filled(kTcpBufferBytes + 1);
    // Bytes that wait unsent: a socket that is not open takes nothing on
    // flush, so they are put in through Send's append on a fresh object.
    if (c.waiting) {
      ASSERT_FALSE(s.Send(bytes.data(), c.waiting));   // flush fails: no socket
      EXPECT_EQ(s.LastError(), kTcpSendFailed);
      s.Flush();
      EXPECT_EQ(s.SendLength(), c.waiting);
    }
    const std::string before(reinterpret_cast<const char*>(s.SendBuffer()), s.SendLength());
    EXPECT_EQ(s.Send(bytes.data(), c.n), c.ok);
    EXPECT_EQ(s.LastError(), c.error);
    EXPECT_EQ(s.SendLength(), c.lengthAfter);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.SendBuffer()), s.SendLength()), before);
    s.ResetCounters();
    EXPECT_EQ(s.LastError(), kTcpOk);
    EXPECT_EQ(s.SendLength(), 0);
  }
}

TEST_F(TcpSocketTest, ExactlyTheFreeSpaceIsTakenAndOneByteMoreIsRefused) {
  TcpSocket s;
  auto peer = Connected(s);
  // The peer reads nothing, so the system's buffers fill and the game's
  // send buffer keeps what they cannot take.
  std::string stream;
  const std::string block = Filled(4096);
  for (int i = 0; i < 4000 && s.SendLength() == 0; ++i) {
    ASSERT_TRUE(s.Send(block.data(), 4096));
    stream += block;
  }
  ASSERT_GT(s.SendLength(), 0);
  // Fill the rest of the buffer; flushes find no room, so nothing leaves.
  while (s.SendLength() < kTcpBufferBytes) {
    const int32_t free = kTcpBufferBytes - s.SendLength();
    const std::string more = Filled(static_cast<size_t>(free), 'A');
    ASSERT_TRUE(s.Send(more.data(), free)) << s.LastError();
    stream += more;
  }
  EXPECT_EQ(s.SendLength(), kTcpBufferBytes);
  const char one = 'x';
  EXPECT_FALSE(s.Send(&one, 1));
  EXPECT_EQ(s.LastError(), kTcpSendOverflow);
  EXPECT_EQ(s.SendLength(), kTcpBufferBytes);

  // The peer reads everything: what the socket took and what waited arrive
  // whole and in order, the waiting part going out on later flushes.
  std::string received;
  ASSERT_TRUE(PumpUntil([&] {
    s.Flush();
    if (auto got = peer.ReceiveExactly(std::min<size_t>(65536, stream.size() - received.size()), 50))
      received += *got;
    return received.size() == stream.size() && s.SendLength() == 0;
  }, 20000));
  EXPECT_TRUE(received == stream);
}

TEST_F(TcpSocketTest, ReceiveAndConsumeKeepTheOldestByteAtTheStart) {
  TcpSocket s;
  auto peer = Connected(s);
  ASSERT_TRUE(peer.SendAll("0123456789"));
  ASSERT_TRUE(ReceiveAtLeast(s, 10));
  EXPECT_TRUE(s.Consume(0));
  EXPECT_EQ(s.ReceivedLength(), 10);
  EXPECT_TRUE(s.Consume(4));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.ReceiveBuffer()), s.ReceivedLength()), "456789");

  // Too many, or negative: refused, and the waiting bytes stay usable.
  EXPECT_FALSE(s.Consume(7));
  EXPECT_EQ(s.LastError(), kTcpConsumeTooMany);
  EXPECT_EQ(s.ReceivedLength(), 6);
  EXPECT_FALSE(s.Consume(-1));
  EXPECT_EQ(s.LastError(), kTcpConsumeNegative);
  ASSERT_TRUE(peer.SendAll("ab"));
  ASSERT_TRUE(ReceiveAtLeast(s, 8));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.ReceiveBuffer()), s.ReceivedLength()), "456789ab");

  // Nothing waiting: a receive that would block succeeds and reads nothing.
  EXPECT_TRUE(s.Receive());
  EXPECT_EQ(s.ReceivedLength(), 8);
  s.Close();
  EXPECT_EQ(s.GetSocket(), INVALID_SOCKET);
  EXPECT_EQ(s.ReceivedLength(), 0);
}

TEST_F(TcpSocketTest, ConnectResolvesNamesAndStartsDottedAddressesAtOnce) {
  {
    // A dotted address succeeds before the connection exists: nobody accepts yet.
    TcpClient s;
    uint8_t started = 0;
    EXPECT_TRUE(s.Connect(window, nettest::kSocketMessage, "127.0.0.1", listener.port(), &started));
    EXPECT_NE(s.GetSocket(), INVALID_SOCKET);
    std::string name, address;
    uint16_t port = 0;
    EXPECT_TRUE(s.GetPeer(nullptr, &address, &port));
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(port, listener.port());
    s.Close();
  }
  {
    TcpClient s;
    uint8_t started = 0;
    EXPECT_FALSE(s.Connect(window, nettest::kSocketMessage, "no-such-host.invalid", listener.port(), &started));
    EXPECT_EQ(s.GetSocket(), INVALID_SOCKET);
  }
  {
    TcpClient s;
    uint8_t started = 0;
    EXPECT_TRUE(s.Connect(window, nettest::kSocketMessage, "localhost", listener.port(), &started));
    s.Close();
  }
  // Each client ended only its own start: the fixture's start still runs the
  // service, so a socket made now works.
  TcpSocket after;
  EXPECT_TRUE(after.CreateSocket());
  after.Close();
}

TEST_F(TcpSocketTest, EveryStartupMeetsOneCleanup) {
  TcpSocket s;
  EXPECT_TRUE(s.Startup());
  EXPECT_TRUE(s.Startup());
  EXPECT_EQ(s.Startups(), 2);
  EXPECT_TRUE(s.Cleanup());
  EXPECT_TRUE(s.Cleanup());
  EXPECT_FALSE(s.Cleanup());   // none left: the fixture's own start is not ended
  EXPECT_TRUE(s.CreateSocket());
  s.Close();
}

TEST_F(TcpSocketTest, LobbyConnectionStampsTheChecksumTheUpdateConnectionDoesNot) {
  LobbyConnection lobby;
  auto lobbyPeer = Connected(lobby);
  std::string login = LobbyBuildLogin("player", "secret");
  login[12] = 0x5A;   // whatever the caller left there
  ASSERT_TRUE(lobby.Send(login.data(), static_cast<int32_t>(login.size())));
  auto got = lobbyPeer.ReceiveExactly(login.size());
  ASSERT_TRUE(got);
  EXPECT_TRUE(LobbyVerifyChecksum(reinterpret_cast<const uint8_t*>(got->data()), got->size()));
  EXPECT_EQ(got->substr(13), login.substr(13));

  nettest::gNotes.clear();
  TcpClient update;
  auto updatePeer = Connected(update);
  const std::string raw = Filled(20);
  ASSERT_TRUE(update.Send(raw.data(), 20));
  EXPECT_EQ(updatePeer.ReceiveExactly(20), raw);
}

TEST(TcpSocketAddresses, FillAddressAndChecksumsOfTheBase) {
  TcpSocket s;
  sockaddr_in a = s.FillAddress(nullptr, "10.1.2.3", 0x1234);
  EXPECT_EQ(a.sin_family, AF_INET);
  EXPECT_EQ(a.sin_port, htons(0x1234));
  EXPECT_EQ(a.sin_addr, inet_addr("10.1.2.3"));
  EXPECT_EQ(s.FillAddress(nullptr, nullptr, 1).sin_addr, INADDR_ANY);

  std::vector<uint8_t> p(13, 0);
  p[12] = 9;
  s.PutChecksum(p.data(), 13);
  EXPECT_EQ(p[12], 0);
  EXPECT_TRUE(s.VerifyChecksum(p.data(), 13));
}

}  // namespace
