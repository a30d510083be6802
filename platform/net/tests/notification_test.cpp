// Socket notifications as window messages: their order and their re-arming.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/net/socket_service.h"
#include "platform/net/tests/net_fixture.h"
#include "testsupport/loopback.h"

namespace {

using namespace plat;
using nettest::gNotes;
using nettest::kSocketMessage;
using nettest::Note;

// FD_ACCEPT is missing here because no client socket can get it; the test with a listening socket
// selects it on its own.
constexpr uint32_t kAll = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;

using detail::SocketService;
using detail::SocketWatcher;

// Each case runs with either watcher of the sockets' descriptors.
class Notifications : public nettest::NetFixture, public ::testing::WithParamInterface<SocketWatcher> {
 protected:
  // NetFixture::SetUp asks this. Starting the sockets while no window system serves messages is
  // what makes the service fall back on its own poll thread.
  bool StartSocketsFirst() const override { return GetParam() == SocketWatcher::kPollThread; }
  void SetUp() override {
    NetFixture::SetUp();
    // Checks that the start order gave the wanted watcher. Without it both parameters could run on
    // the same watcher and still pass.
    ASSERT_EQ(SocketService::Get().Watcher(), GetParam());
  }
  // A non-blocking client with the four notifications, connecting to `port`.
  SOCKET StartConnect(uint16_t port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Selecting comes before connect for two reasons: it makes the socket non-blocking, so connect
    // returns at once, and it has FD_CONNECT armed before the connection can complete. The checks
    // are EXPECT because a fatal assertion cannot be used in a function that returns a value.
    EXPECT_EQ(WSAAsyncSelect(s, window, kSocketMessage, kAll), 0);
    sockaddr_in to = Loopback(port);
    EXPECT_EQ(connect(s, &to), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    return s;
  }
  size_t Count(uint32_t event) {
    size_t n = 0;
    // Counts one kind of event over all sockets, so a test with several sockets must add up their
    // shares.
    for (const Note& note : gNotes) n += note.event == event;
    return n;
  }
};

TEST_P(Notifications, ConnectThenWriteThenReadOncePerReceiveThenCloseAfterTheData) {
  testsupport::TcpListener listener;
  SOCKET s = StartConnect(listener.port());
  // Both notes come before Accept is called: the system completes the handshake while the
  // connection still waits in the listener's queue.
  ASSERT_TRUE(PumpUntilNotes(2));
  EXPECT_EQ(gNotes, (std::vector<Note>{{s, FD_CONNECT, 0}, {s, FD_WRITE, 0}}));

  auto peer = listener.Accept();
  ASSERT_TRUE(peer);
  ASSERT_TRUE(peer->SendAll("abc"));
  ASSERT_TRUE(PumpUntilNotes(3));
  EXPECT_EQ(gNotes.back(), (Note{s, FD_READ, 0}));

  // More data before the receive: no second FD_READ until recv is called.
  ASSERT_TRUE(peer->SendAll("defg"));
  // Absence can only be shown by waiting: the pump gives a wrong second FD_READ time to arrive
  // before the count is checked.
  PumpFor(100);
  EXPECT_EQ(Count(FD_READ), 1u);

  char buffer[16];
  // Takes "ab" and leaves "c". With "defg" behind it, five bytes are waiting when this recv arms
  // FD_READ again, so the fourth note needs no new data from the peer.
  ASSERT_EQ(recv(s, buffer, 2, 0), 2);
  ASSERT_TRUE(PumpUntilNotes(4));  // data is still waiting: posted again at once
  EXPECT_EQ(gNotes.back(), (Note{s, FD_READ, 0}));
  ASSERT_EQ(recv(s, buffer, sizeof buffer, 0), 5);
  EXPECT_EQ(std::string(buffer, 5), "cdefg");
  // The second recv emptied the socket. It armed FD_READ again too, but with nothing to read no
  // third one may be posted.
  PumpFor(100);
  EXPECT_EQ(Count(FD_READ), 2u);

  // The peer's close comes after its last bytes have been read.
  ASSERT_TRUE(peer->SendAll("z"));
  *peer = testsupport::Socket();
  ASSERT_TRUE(PumpUntilNotes(5));
  EXPECT_EQ(gNotes.back(), (Note{s, FD_READ, 0}));
  PumpFor(50);
  // The connection is already closed by the peer, but "z" is unread. FD_CLOSE must wait, or an
  // owner that stops at FD_CLOSE would lose the byte.
  EXPECT_EQ(Count(FD_CLOSE), 0u);
  ASSERT_EQ(recv(s, buffer, sizeof buffer, 0), 1);
  ASSERT_TRUE(PumpUntilNotes(6));
  EXPECT_EQ(gNotes.back(), (Note{s, FD_CLOSE, 0}));
  PumpFor(50);
  // Six in all: one connect, one write, three reads and one close. The close is told once, however
  // long the pump goes on.
  EXPECT_EQ(gNotes.size(), 6u);
  EXPECT_EQ(closesocket(s), 0);
}

TEST_P(Notifications, ASendWorksOnceTheConnectionIsUpThoughItsConnectIsNotTakenYet) {
  testsupport::TcpListener listener;
  SOCKET s = StartConnect(listener.port());
  auto peer = listener.Accept();
  ASSERT_TRUE(peer);
  // No message has been taken: the window thread has not looked at the socket.
  EXPECT_EQ(send(s, "up", 2, 0), 2);
  // The early send must not disturb the notifications: FD_CONNECT still comes first, and FD_WRITE
  // follows once.
  ASSERT_TRUE(PumpUntilNotes(2));
  EXPECT_EQ(gNotes, (std::vector<Note>{{s, FD_CONNECT, 0}, {s, FD_WRITE, 0}}));
}

TEST_P(Notifications, RefusedConnectIsOneConnectNotificationWithItsError) {
  uint16_t port;
  {
    // Binding and closing a listener yields a port where nothing listens, so the connect is
    // refused instead of left unanswered.
    testsupport::TcpListener closedAgain;
    port = closedAgain.port();
  }
  SOCKET s = StartConnect(port);
  ASSERT_TRUE(PumpUntilNotes(1));
  // Leaves time for a stray FD_WRITE or FD_CLOSE, neither of which may follow a failed connect.
  PumpFor(100);
  EXPECT_EQ(gNotes, (std::vector<Note>{{s, FD_CONNECT, WSAECONNREFUSED}}));
}

TEST_P(Notifications, WriteIsPostedAgainOnlyAfterASendWouldBlock) {
  testsupport::TcpListener listener;
  SOCKET s = StartConnect(listener.port());
  auto peer = listener.Accept();
  ASSERT_TRUE(peer && PumpUntilNotes(2));
  // A small send buffer lets the loop below fill it after few blocks.
  setsockopt(s, SOL_SOCKET, SO_SNDBUF, 4096);

  std::string block(4096, 'x');
  // A send that succeeds does not arm FD_WRITE, so the count stays at the one that followed the
  // connect.
  ASSERT_EQ(send(s, block.data(), 10, 0), 10);
  PumpFor(100);
  EXPECT_EQ(Count(FD_WRITE), 1u);

  size_t sent = 10;
  for (;;) {
    int n = send(s, block.data(), static_cast<int>(block.size()), 0);
    if (n == SOCKET_ERROR) break;
    // A send may take only part of the block. The exact sum matters, because the peer must later
    // read precisely this many bytes.
    sent += static_cast<size_t>(n);
  }
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  // No message has been dispatched since the last count, so the failed send can only have armed
  // FD_WRITE, not delivered it.
  EXPECT_EQ(Count(FD_WRITE), 1u);
  // Draining every byte makes room in the send buffer again, which is what lets the armed FD_WRITE
  // be posted.
  ASSERT_TRUE(peer->ReceiveExactly(sent));
  ASSERT_TRUE(PumpUntil([&] { return Count(FD_WRITE) == 2; }));
  PumpFor(50);
  EXPECT_EQ(Count(FD_WRITE), 2u);
}

TEST_P(Notifications, AcceptIsPostedAgainAfterEachAcceptWhileConnectionsWait) {
  SOCKET server = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in any = Loopback(0);
  ASSERT_EQ(bind(server, &any), 0);
  ASSERT_EQ(listen(server, 5), 0);
  ASSERT_EQ(WSAAsyncSelect(server, window, kSocketMessage, FD_ACCEPT), 0);
  // Both clients are queued before the first accept, so one FD_ACCEPT stands for two waiting
  // connections.
  auto a = testsupport::ConnectLoopback(PortOf(server));
  auto b = testsupport::ConnectLoopback(PortOf(server));
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(PumpUntilNotes(1));
  PumpFor(50);
  EXPECT_EQ(gNotes.size(), 1u);

  sockaddr_in peer;
  // Takes one connection and arms FD_ACCEPT again; the other is still queued, so the second note
  // follows. The accept after it empties the queue and brings no third.
  SOCKET first = accept(server, &peer);
  ASSERT_NE(first, INVALID_SOCKET);
  EXPECT_EQ(peer.sin_addr, inet_addr("127.0.0.1"));
  ASSERT_TRUE(PumpUntilNotes(2));
  SOCKET second = accept(server, nullptr);
  ASSERT_NE(second, INVALID_SOCKET);
  PumpFor(50);
  EXPECT_EQ(gNotes, (std::vector<Note>{{server, FD_ACCEPT, 0}, {server, FD_ACCEPT, 0}}));

  // An accepted socket given notifications is writable at once.
  ASSERT_EQ(WSAAsyncSelect(first, window, kSocketMessage, kAll), 0);
  // The accepted socket starts out connected, so selecting all four events yields FD_WRITE without
  // an FD_CONNECT before it.
  ASSERT_TRUE(PumpUntilNotes(3));
  EXPECT_EQ(gNotes.back(), (Note{first, FD_WRITE, 0}));
}

// A receive loop that takes the bytes while the watcher has just seen them
// arrive leaves it nothing to read: that is no close.
TEST_P(Notifications, BytesTakenByTheOwnersOwnReceiveAreNoClose) {
  testsupport::TcpListener listener;
  SOCKET s = StartConnect(listener.port());
  ASSERT_TRUE(PumpUntilNotes(2));
  auto peer = listener.Accept();
  ASSERT_TRUE(peer);
  // With 200 microseconds between pieces the sender runs for at least 80 milliseconds, which gives
  // the race many chances.
  constexpr int kPieces = 400;
  std::thread sender([&] {
    for (int i = 0; i < kPieces; ++i) {
      peer->SendAll("x");
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  int received = 0;
  char buffer[64];
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (received < kPieces && std::chrono::steady_clock::now() < end) {
    // The loop never pumps. Each recv arms FD_READ again, so the poll thread keeps looking at the
    // socket while this thread empties it.
    const int n = recv(s, buffer, sizeof buffer, 0);
    if (n > 0) received += n;
  }
  // The thread uses `peer` by reference, so it must end before anything here goes out of scope.
  sender.join();
  EXPECT_EQ(received, kPieces);
  PumpFor(50);
  EXPECT_EQ(Count(FD_CLOSE), 0u);
  EXPECT_EQ(closesocket(s), 0);
}

TEST_P(Notifications, ASocketWaitingWhileOthersComeAndGoIsStillNotified) {
  testsupport::TcpListener listener;
  SOCKET waiting = StartConnect(listener.port());
  auto peer = listener.Accept();
  ASSERT_TRUE(peer && PumpUntilNotes(2));

  // Others connect, are notified, and close, some of them on the descriptor
  // number another had a moment before.
  for (int i = 0; i < 5; ++i) {
    size_t before = gNotes.size();
    SOCKET other = StartConnect(listener.port());
    auto otherPeer = listener.Accept();
    ASSERT_TRUE(otherPeer);
    // The waiting socket had one FD_WRITE and each earlier round added one: round 0 waits for 2,
    // round 4 for 6.
    ASSERT_TRUE(PumpUntil([&] { return Count(FD_WRITE) == static_cast<size_t>(i) + 2; }));
    EXPECT_EQ(gNotes[before], (Note{other, FD_CONNECT, 0}));
    ASSERT_EQ(closesocket(other), 0);
  }
  // Arm again what is already armed: nothing changes, nothing is posted, and
  // the watcher finds nothing to look at.
  char buffer[4];
  // No data is there, so recv fails, but it still tries to arm FD_READ. The bit is already set, so
  // the watcher is not woken.
  EXPECT_EQ(recv(waiting, buffer, sizeof buffer, 0), SOCKET_ERROR);
  PumpFor(20);
  size_t quiet = gNotes.size();
  uint64_t cycles = SocketService::Get().Cycles();
  PumpFor(100);
  EXPECT_EQ(gNotes.size(), quiet);
  // An unchanged cycle count shows that the watcher sleeps in its wait instead of spinning over an
  // idle socket.
  EXPECT_EQ(SocketService::Get().Cycles(), cycles);

  ASSERT_TRUE(peer->SendAll("hi"));
  ASSERT_TRUE(PumpUntilNotes(quiet + 1));
  EXPECT_EQ(gNotes.back(), (Note{waiting, FD_READ, 0}));
}

TEST_P(Notifications, ClosingASocketWhileTheWatcherWatchesItIsClean) {
  testsupport::TcpListener listener;
  // Twenty rounds let the close fall at different moments of the connect. The handle must be dead
  // at once, whatever the watcher was doing.
  for (int i = 0; i < 20; ++i) {
    SOCKET s = StartConnect(listener.port());
    ASSERT_EQ(closesocket(s), 0);
    EXPECT_EQ(send(s, "x", 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  }
}

TEST_P(Notifications, ASocketClosedByAnotherThreadWhileTheWatcherWaitsOnItIsClean) {
  testsupport::TcpListener listener;
  SOCKET s = StartConnect(listener.port());
  auto peer = listener.Accept();
  ASSERT_TRUE(peer && PumpUntilNotes(2));  // FD_READ is armed and watched now
  std::atomic<bool> closed{false};
  std::thread other([&] {
    // Makes sure that the close happens during the wait and not before it.
    backend.WaitUntilWindowThreadWaits();
    EXPECT_EQ(closesocket(s), 0);
    // The flag is set before the wake-up. The other way round, the window thread could wake, find
    // it still false and wait again with nothing left to end the wait.
    closed = true;
    backend.Wake();
  });
  while (!closed) WaitMessage();
  other.join();
  ASSERT_TRUE(peer->SendAll("late"));
  PumpFor(50);
  EXPECT_EQ(gNotes.size(), 2u) << "nothing for a socket that is gone";
}

TEST_P(Notifications, SocketsOutliveTheWindowSystemAndThePollThreadWatchesThemAfterIt) {
  testsupport::TcpListener listener;
  SOCKET s = StartConnect(listener.port());
  auto peer = listener.Accept();
  ASSERT_TRUE(peer && PumpUntilNotes(2));
  WindowSystemShutdown();
  EXPECT_EQ(SocketService::Get().Watcher(), SocketWatcher::kPollThread);
  // This creates a new window, so the socket's old selection names one that is gone and must be
  // made again.
  StartWindowSystem();
  // Only FD_READ is selected: a new selection arms its events afresh, and FD_WRITE would be posted
  // again on this writable socket. The two old notes are still logged, so the read is the third.
  ASSERT_EQ(WSAAsyncSelect(s, window, kSocketMessage, FD_READ), 0);
  ASSERT_TRUE(peer->SendAll("hi"));
  ASSERT_TRUE(PumpUntilNotes(3));
  EXPECT_EQ(gNotes.back(), (Note{s, FD_READ, 0}));
  EXPECT_EQ(closesocket(s), 0);
}

INSTANTIATE_TEST_SUITE_P(Watchers, Notifications,
                         ::testing::Values(SocketWatcher::kWindowThread, SocketWatcher::kPollThread),
                         [](const auto& info) {
                           // These names become part of the test names, where only letters, digits
                           // and underscores are allowed.
                           return info.param == SocketWatcher::kPollThread ? "PollThread" : "WindowThread";
                         });

}  // namespace
