// Sessions attacked from loopback: an eavesdropper, a machine posing as the
// host, a member claiming another's player, bursts, idle connections and
// floods of discovery.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <cerrno>
#include <future>
#include <thread>

#include "platform/netplay/direct_play_impl.h"
#include "platform/netplay/tests/netplay_fixture.h"
#include "platform/netplay/tests/raw_member.h"

namespace {

using namespace plat;
using netplaytest::Eventually;
using netplaytest::HostTcpPort;
using netplaytest::Peer;
using netplaytest::RawMember;
using netplaytest::Received;

class Hostile : public ::testing::Test {
 protected:
  netplaytest::QuickPasswordSettings settings_;
};

std::string Joined(const std::vector<std::vector<uint8_t>>& frames) {
  std::string all;
  for (const auto& f : frames) all.append(f.begin(), f.end());
  return all;
}

TEST_F(Hostile, AnOverheardJoinGivesNothingToJoinWith) {
  Peer host;
  ASSERT_EQ(host.Host("Room", "secret words", 8, "map"), DP_OK);
  uint16_t tcp = HostTcpPort(host.dp->DiscoveryPort());
  RawMember member;
  ASSERT_NE(member.Join(tcp, "secret words"), 0u);

  // Neither the password nor its verifier crossed the wire.
  auth::Key verifier;
  ASSERT_TRUE(auth::DeriveVerifier("secret words", member.salt, member.costs, &verifier));
  std::string overheard = Joined(member.sent) + Joined(member.heard);
  EXPECT_EQ(overheard.find("secret words"), std::string::npos);
  EXPECT_EQ(overheard.find(std::string(verifier.begin(), verifier.end())), std::string::npos);

  // Replayed, the member's frames admit nobody: the host's nonce and point are new.
  RawMember replay;
  ASSERT_TRUE(replay.Connect(tcp));
  ASSERT_EQ(replay.Next()[0], wire::kChallenge);
  ASSERT_TRUE(replay.SendFrame(member.sent[0]));  // the overheard share
  ASSERT_EQ(replay.NextMessage()[0], wire::kProof);
  ASSERT_TRUE(replay.SendFrame(member.sent[1]));  // the overheard hello
  EXPECT_EQ(replay.Answer(), DPERR_INVALIDPASSWORD);

  // Nor does the host's proof of the overheard join pass for a replayed challenge.
  RawMember again;
  ASSERT_TRUE(again.Connect(tcp));
  EXPECT_TRUE(again.Exchange("secret words"));
  EXPECT_NE(again.handshake.hostNonce, member.handshake.hostNonce);
  EXPECT_NE(again.sessionKey, member.sessionKey);
}

// A machine that answers discovery for a session of its own and plays its host.
class FakeHost {
 public:
  FakeHost() {
    udp_ = sock::OpenUdp(0, &discoveryPort_);
    tcp_ = sock::ListenTcp(&tcpPort_);
    auth::Random(&session_.instance, sizeof session_.instance);
    session_.application = netplaytest::kApplication;
    session_.flags = DPSESSION_PASSWORDREQUIRED;
    session_.name = "bait";
    answering_ = std::thread([this] {
      while (!stop_) {
        pollfd p{udp_, POLLIN, 0};
        if (::poll(&p, 1, 20) != 1) continue;
        uint8_t buffer[512];
        uint32_t ip;
        uint16_t port;
        if (sock::ReceiveDatagram(udp_, buffer, sizeof buffer, &ip, &port) < 1) continue;
        wire::Writer reply(wire::kEnumReply);
        reply.U32(wire::kMagic).Session(session_).U16(tcpPort_);
        sock::SendDatagram(udp_, reply.Datagram(), ip, port);
      }
    });
  }
  ~FakeHost() {
    stop_ = true;
    answering_.join();
    sock::Close(udp_);
    sock::Close(tcp_);
  }
  uint16_t discoveryPort() const { return discoveryPort_; }
  int AcceptOne() {
    pollfd p{tcp_, POLLIN, 0};
    if (::poll(&p, 1, 5000) != 1) return -1;
    uint32_t ip;
    int fd = sock::Accept(tcp_, &ip);
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
  }
  const wire::SessionInfo& session() const { return session_; }
  // Sends the challenge of a password session with a fresh nonce, kept in `h`.
  bool Challenge(int fd, auth::Handshake* h, const auth::Salt& salt, const auth::Costs& costs,
                 sock::Clock::time_point deadline) const {
    h->instance = session_.instance;
    auth::Random(h->hostNonce.data(), h->hostNonce.size());
    return sock::SendAll(fd,
                         wire::Writer(wire::kChallenge)
                             .U8(1)
                             .Guid(h->instance)
                             .Bytes(h->hostNonce)
                             .Bytes(salt)
                             .U32(costs.passes)
                             .U32(costs.memoryKiB)
                             .Frame(),
                         deadline);
  }

 private:
  int udp_ = -1, tcp_ = -1;
  uint16_t discoveryPort_ = 0, tcpPort_ = 0;
  wire::SessionInfo session_;
  std::atomic<bool> stop_{false};
  std::thread answering_;
};

TEST_F(Hostile, AFakeHostGetsOneLiveGuessPerJoinAndNothingToCheckOffline) {
  FakeHost fake;
  Peer joiner(fake.discoveryPort());
  DPSESSIONDESC2 found;
  ASSERT_TRUE(joiner.Find(&found));

  struct Guess {
    const char* password;
    bool right;
  };
  for (const Guess& guess : {Guess{"letmein", false}, Guess{"correct horse", true}}) {
    auto join = std::async(std::launch::async, [&] { return joiner.Join(found, "correct horse"); });
    int fd = fake.AcceptOne();
    ASSERT_GE(fd, 0);
    auto deadline = RawMember::Deadline(5000);
    auth::Handshake h;
    auth::Salt salt{};
    auth::Costs costs{1, 64};
    ASSERT_TRUE(fake.Challenge(fd, &h, salt, costs, deadline));
    // All the joiner says before the host has proven itself: a fresh nonce and point.
    ByteQueue stream;
    std::vector<uint8_t> share;
    ASSERT_TRUE(sock::ReadFrame(fd, stream, &share, deadline));
    ASSERT_EQ(share[0], wire::kShare);
    ASSERT_EQ(share.size(), 1 + sizeof(auth::Nonce) + sizeof(auth::Share));
    wire::Reader r(share.data() + 1, share.size() - 1);
    h.memberNonce = r.Bytes<auth::Nonce>();
    h.memberShare = r.Bytes<auth::Share>();

    // The fake host's one guess goes into its proof.
    auth::Key verifier, key;
    auth::Scalar secret;
    ASSERT_TRUE(auth::DeriveVerifier(guess.password, salt, costs, &verifier));
    ASSERT_TRUE(auth::MakeShare(verifier, h, &secret, &h.hostShare));
    ASSERT_TRUE(auth::SessionKey(secret, h.memberShare, h, &key));
    ASSERT_TRUE(sock::SendAll(
        fd, wire::Writer(wire::kProof).Bytes(h.hostShare).Bytes(auth::Confirm(key, auth::Side::kHost)).Frame(),
        deadline));

    std::vector<uint8_t> next;
    bool more = sock::ReadFrame(fd, stream, &next, deadline);
    if (guess.right) {
      // Right, it learns so live: the joiner goes on to its own proof.
      ASSERT_TRUE(more);
      EXPECT_EQ(next[0], wire::kHello);
      sock::SendAll(fd, wire::Writer(wire::kRefused).U32(static_cast<uint32_t>(DPERR_NONEWPLAYERS)).Frame(),
                    deadline);
      EXPECT_EQ(join.get(), DPERR_NONEWPLAYERS);
    } else {
      // Wrong, the joiner hangs up without another word.
      EXPECT_FALSE(more);
      EXPECT_EQ(join.get(), DPERR_INVALIDPASSWORD);
    }
    sock::Close(fd);
  }
}

TEST_F(Hostile, AClaimForAnotherPlayersIdAtAMigratedHostIsRefused) {
  // The first member must become the new host: its id has to be the lowest.
  for (int attempt = 0; attempt < 40; ++attempt) {
    Peer host;
    ASSERT_EQ(host.Host("Room", "pw", 8, "map"), DP_OK);
    uint16_t tcp = HostTcpPort(host.dp->DiscoveryPort());
    Peer next(host.dp->DiscoveryPort());
    DPSESSIONDESC2 found;
    ASSERT_TRUE(next.Find(&found));
    ASSERT_EQ(next.Join(found, "pw"), DP_OK);
    ASSERT_EQ(next.Create("next", ""), DP_OK);
    RawMember victim, thief;
    ASSERT_NE(victim.Join(tcp, "pw"), 0u);
    ASSERT_NE(thief.Join(tcp, "pw"), 0u);
    if (next.id > victim.id || next.id > thief.id) continue;

    uint16_t newHostPort = 0;
    for (const wire::PlayerInfo& p : thief.players) {
      if (p.id == next.id) newHostPort = p.port;
    }
    ASSERT_NE(newHostPort, 0);
    host.dp.reset();
    ASSERT_TRUE(next.Await([](const Received& r) { return r.from == 0 && r.type() == DPSYS_HOST; }));

    // The thief knows the password and the victim's id, not the victim's key.
    ASSERT_TRUE(thief.Connect(newHostPort));
    ASSERT_TRUE(thief.Exchange(nullptr, &thief.verifier));
    EXPECT_EQ(thief.Rejoin(victim.id, thief.secretKey), DPERR_ACCESSDENIED);
    // Its own player it may take back, and so may the victim.
    ASSERT_TRUE(thief.Connect(newHostPort));
    ASSERT_TRUE(thief.Exchange(nullptr, &thief.verifier));
    EXPECT_EQ(thief.Rejoin(thief.id, thief.secretKey), DP_OK);
    ASSERT_TRUE(victim.Connect(newHostPort));
    ASSERT_TRUE(victim.Exchange(nullptr, &victim.verifier));
    EXPECT_EQ(victim.Rejoin(victim.id, victim.secretKey), DP_OK);
    // Without the password nobody gets that far.
    RawMember stranger;
    ASSERT_TRUE(stranger.Connect(newHostPort));
    EXPECT_FALSE(stranger.Exchange("not it"));
    return;
  }
  FAIL() << "the first member never had the lowest id";
}

TEST_F(Hostile, AMegabyteBurstOfGuaranteedMessagesArrivesWhole) {
  Peer host;
  ASSERT_EQ(host.Host("Room", nullptr, 8, "map"), DP_OK);
  Peer a(host.dp->DiscoveryPort()), b(host.dp->DiscoveryPort());
  DPSESSIONDESC2 found;
  for (Peer* p : {&a, &b}) {
    ASSERT_TRUE(p->Find(&found));
    ASSERT_EQ(p->Join(found, nullptr), DP_OK);
    ASSERT_EQ(p->Create("m", ""), DP_OK);
  }
  ASSERT_TRUE(a.AwaitSystem(DPSYS_CREATEPLAYERORGROUP, b.id));
  auto message = [](int sender, int i) {
    std::vector<uint8_t> m(kDpMaxMessageSize);
    for (size_t k = 0; k < m.size(); ++k) m[k] = static_cast<uint8_t>(k * 31 + i * 7 + sender);
    return m;
  };
  // 16 messages of 64 KiB from a member (relayed by the host) and 16 from the host.
  for (int i = 0; i < 16; ++i) {
    for (auto [peer, sender] : {std::pair{&a, 1}, std::pair{&host, 2}}) {
      std::vector<uint8_t> m = message(sender, i);
      ASSERT_EQ(peer->dp->Send(peer->id, b.id, DPSEND_GUARANTEED, m.data(), static_cast<uint32_t>(m.size())), DP_OK);
    }
  }
  auto count = [&](DPID from) {
    return std::count_if(b.inbox.begin(), b.inbox.end(),
                         [&](const Received& r) { return r.from == from && r.bytes.size() == kDpMaxMessageSize; });
  };
  ASSERT_TRUE(b.Await([&](const Received&) { return count(a.id) == 16 && count(host.id) == 16; }, 10000));
  int fromA = 0, fromHost = 0;
  for (const Received& r : b.inbox) {
    if (r.from == a.id) {
      EXPECT_EQ(r.bytes, message(1, fromA++));
    } else if (r.from == host.id) {
      EXPECT_EQ(r.bytes, message(2, fromHost++));
    }
  }
  for (const Received& r : b.inbox) EXPECT_FALSE(r.from == 0 && r.type() == DPSYS_SESSIONLOST);
}

// Whether the host has accepted a connection and not closed it: it has sent
// its challenge and not hung up.
bool HeldOpen(int fd, bool* heard) {
  uint8_t buffer[4096];
  for (;;) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      *heard = true;
      continue;
    }
    if (n == 0 || (n < 0 && errno != EAGAIN)) return false;
    return *heard;
  }
}

TEST_F(Hostile, IdleConnectionsAreCappedAndTimedOutWhileARealMemberJoins) {
  NetplaySettings s = GetNetplaySettings();
  s.maxPendingJoins = 32;
  s.joinDeadlineMs = 500;
  SetNetplaySettings(s);
  Peer host;
  ASSERT_EQ(host.Host("Room", "pw", 8, "map"), DP_OK);
  uint16_t tcp = HostTcpPort(host.dp->DiscoveryPort());
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(tcp);
  to.sin_addr.s_addr = netplaytest::LoopbackIp();
  std::vector<int> idle;
  std::vector<bool> heard(1000, false);
  for (int i = 0; i < 1000; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(fd, 0);
    ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    idle.push_back(fd);
  }
  // One that trickles a byte now and then is no better off.
  RawMember trickler;
  ASSERT_TRUE(trickler.Connect(tcp));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto heldOpen = [&] {
    size_t n = 0;
    for (size_t i = 0; i < idle.size(); ++i) {
      bool h = heard[i];
      n += HeldOpen(idle[i], &h);
      heard[i] = h;
    }
    return n;
  };
  size_t open = heldOpen();
  EXPECT_GE(open, 1u);
  EXPECT_LE(open, 32u);

  Peer member(host.dp->DiscoveryPort());
  DPSESSIONDESC2 found;
  ASSERT_TRUE(member.Find(&found));
  // The crowd's connects still arrive as the system retries them; a joiner
  // that has begun its exchange is not the one pushed out for them.
  ASSERT_EQ(member.Join(found, "pw"), DP_OK);
  ASSERT_EQ(member.Create("real", ""), DP_OK);
  EXPECT_TRUE(host.AwaitSystem(DPSYS_CREATEPLAYERORGROUP, member.id));

  EXPECT_TRUE(Eventually(
      [&] {
        trickler.SendFrame({0});
        bool h = true;
        return heldOpen() == 0 && !HeldOpen(trickler.fd, &h);
      },
      8000));
  for (int fd : idle) ::close(fd);
  // The member stays.
  ASSERT_EQ(netplaytest::SendText(member, host.id, "still in"), DP_OK);
  EXPECT_TRUE(host.AwaitText(member.id, "still in"));
}

int UdpOn(const char* address) {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  ::inet_aton(address, &a.sin_addr);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  return fd;
}

// Requests sent from `fd` to the host's discovery port, and the replies heard in `ms`.
size_t Replies(int fd, uint16_t port, int requests, int ms) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = netplaytest::LoopbackIp();
  wire::Writer request(wire::kEnumRequest);
  request.U32(wire::kMagic).Guid(GUID());
  for (int i = 0; i < requests; ++i) {
    ::sendto(fd, request.Datagram().data(), request.Datagram().size(), 0, reinterpret_cast<sockaddr*>(&to),
             sizeof to);
  }
  size_t replies = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10) != 1) continue;
    uint8_t buffer[1024];
    while (::recv(fd, buffer, sizeof buffer, 0) > 0) ++replies;
  }
  return replies;
}

TEST_F(Hostile, DiscoveryAnswersAreThrottledPerAddress) {
  Peer host;
  ASSERT_EQ(host.Host("Room", nullptr, 8, "map"), DP_OK);
  int flooder = UdpOn("127.0.0.1");
  size_t answered = Replies(flooder, host.dp->DiscoveryPort(), 500, 300);
  EXPECT_GE(answered, 1u);
  EXPECT_LE(answered, 2 * DiscoveryThrottle::kPerAddress);
  // Another address is still answered, and so is a real listing.
  int other = UdpOn("127.0.0.2");
  EXPECT_GE(Replies(other, host.dp->DiscoveryPort(), 1, 300), 1u);
  Peer joiner(host.dp->DiscoveryPort());
  DPSESSIONDESC2 found;
  EXPECT_TRUE(joiner.Find(&found));
  ::close(flooder);
  ::close(other);
}

TEST(SessionTableTest, KnownSessionsKeepTheirAddressAndPlaceAgainstStrangers) {
  using std::chrono::seconds;
  SessionTable table;
  auto now = sock::Clock::now();
  const auto quiet = seconds(2);
  wire::SessionInfo real;
  real.instance.data1 = 1;
  const uint32_t realIp = 0x0100007F, spoofIp = 0x0200007F;
  table.Note(real, realIp, 5000, now, quiet);
  table.Note(real, realIp, 5000, now, quiet);  // answered twice: known

  // A reply from elsewhere does not move a session that still answers.
  table.Note(real, spoofIp, 6666, now + seconds(1), quiet);
  ASSERT_TRUE(table.Find(real.instance));
  EXPECT_EQ(table.Find(real.instance)->ip, realIp);
  EXPECT_EQ(table.Find(real.instance)->port, 5000);

  // A flood of made-up sessions from many addresses does not push it out.
  for (uint32_t i = 0; i < 5000; ++i) {
    wire::SessionInfo made;
    made.instance.data1 = 100 + i;
    table.Note(made, 0x0A000000 + i, 7000, now + seconds(1), quiet);
  }
  EXPECT_LE(table.entries().size(), SessionTable::kCapacity);
  EXPECT_TRUE(table.Find(real.instance));
  // One address holds only its share of the places.
  SessionTable fresh;
  for (uint32_t i = 0; i < 100; ++i) {
    wire::SessionInfo made;
    made.instance.data1 = 100 + i;
    fresh.Note(made, spoofIp, 7000, now, quiet);
  }
  EXPECT_EQ(fresh.entries().size(), SessionTable::kPerAddress);
  // Once those have gone quiet, new sessions from the address are found again
  // (the process-wide table a join looks in lives as long as the program).
  wire::SessionInfo later;
  later.instance.data1 = 9999;
  fresh.Note(later, spoofIp, 7000, now + seconds(3), quiet);
  EXPECT_TRUE(fresh.Find(later.instance));
  EXPECT_EQ(fresh.entries().size(), SessionTable::kPerAddress);

  // Once the session has gone quiet another address may speak for it (a host that moved).
  table.Note(real, spoofIp, 6666, now + seconds(4), quiet);
  EXPECT_EQ(table.Find(real.instance)->ip, spoofIp);
}

TEST_F(Hostile, TheHostSendsToAllOrNoneAndAMemberTooFarBehindIsDropped) {
  Peer host;
  ASSERT_EQ(host.Host("Room", nullptr, 8, "map"), DP_OK);
  uint16_t tcp = HostTcpPort(host.dp->DiscoveryPort());
  Peer a(host.dp->DiscoveryPort());
  DPSESSIONDESC2 found;
  ASSERT_TRUE(a.Find(&found));
  ASSERT_EQ(a.Join(found, nullptr), DP_OK);
  ASSERT_EQ(a.Create("a", ""), DP_OK);
  RawMember stuck;  // joins and never reads again, though it keeps saying it is there
  ASSERT_NE(stuck.Join(tcp, nullptr), 0u);
  ASSERT_TRUE(a.AwaitSystem(DPSYS_CREATEPLAYERORGROUP, stuck.id));
  int small = 4096;
  ::setsockopt(stuck.fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  std::atomic<bool> stop{false};
  std::thread alive([&] {
    std::vector<uint8_t> keepalive = wire::Writer(wire::kKeepalive).Frame();
    while (!stop) {
      ::send(stuck.fd, keepalive.data(), keepalive.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });

  std::vector<uint8_t> big(kDpMaxMessageSize, 'h');
  int sent = 0;
  HRESULT r = DP_OK;
  while (sent < 2000 && (r = host.dp->Send(host.id, 0, DPSEND_GUARANTEED, big.data(), kDpMaxMessageSize)) == DP_OK) {
    ++sent;
    a.Drain();
  }
  EXPECT_EQ(r, DPERR_BUSY);
  // The busy send reached nobody: a retry duplicates nothing.
  auto fromHost = [&] {
    return std::count_if(a.inbox.begin(), a.inbox.end(), [&](const Received& m) { return m.from == host.id; });
  };
  EXPECT_TRUE(a.Await([&](const Received&) { return fromHost() == sent; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  a.Drain();
  EXPECT_EQ(fromHost(), sent);

  // Relayed messages have no one to be busy to: the member that cannot keep
  // up is dropped, as if it had left, and the others carry on.
  auto dropped = [&](const Received& m) {
    return m.from == 0 && m.type() == DPSYS_DESTROYPLAYERORGROUP && m.systemPlayer() == stuck.id;
  };
  for (int i = 0; i < 64 && !host.Await(dropped, 50); ++i) {
    (void)a.dp->Send(a.id, 0, DPSEND_GUARANTEED, big.data(), kDpMaxMessageSize);
  }
  EXPECT_TRUE(host.AwaitSystem(DPSYS_DESTROYPLAYERORGROUP, stuck.id));
  EXPECT_TRUE(a.AwaitSystem(DPSYS_DESTROYPLAYERORGROUP, stuck.id));
  EXPECT_TRUE(Eventually([&] { return netplaytest::SendText(a, host.id, "carry on") == DP_OK; }));
  EXPECT_TRUE(host.AwaitText(a.id, "carry on"));
  stop = true;
  alive.join();
}

// Run in a process of its own: the host runs out of descriptors with
// connections still waiting, and must wait rather than spin on them.
void OutOfDescriptors() {
  netplaytest::QuickPasswordSettings settings;
  Peer host;
  if (host.Host("Room", nullptr, 8, "map") != DP_OK) std::_Exit(2);
  uint16_t tcp = HostTcpPort(host.dp->DiscoveryPort());
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  int probe = ::dup(0);
  limit.rlim_cur = static_cast<rlim_t>(probe + 24);
  ::close(probe);
  ::setrlimit(RLIMIT_NOFILE, &limit);
  // Every descriptor taken; then the last one freed for a connection, which
  // the host finds waiting with none left to accept it.
  int last = -1;
  for (int fd; (fd = ::dup(0)) >= 0;) last = fd;
  ::close(last);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(tcp);
  to.sin_addr.s_addr = netplaytest::LoopbackIp();
  int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  if (client < 0) std::_Exit(3);
  ::connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto cpu = [] {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000L + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
  };
  long before = cpu();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  long used = cpu() - before;
  std::_Exit(used < 500000 ? 0 : 1);  // a thread spinning on the listener would use the whole second
}

TEST(HostileDescriptors, AHostOutOfDescriptorsWaitsInsteadOfSpinning) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OutOfDescriptors(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Hostile, AHostUnderAFloodShutsDown) {
  auto host = std::make_unique<Peer>();
  ASSERT_EQ(host->Host("Room", nullptr, 8, "map"), DP_OK);
  uint16_t discovery = host->dp->DiscoveryPort();
  uint16_t tcp = HostTcpPort(discovery);
  RawMember member;
  ASSERT_NE(member.Join(tcp, nullptr), 0u);
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    int fd = UdpOn("127.0.0.1");
    std::vector<uint8_t> keepalive = wire::Writer(wire::kKeepalive).Frame();
    std::string keepalives;
    for (int i = 0; i < 4096; ++i) keepalives.append(keepalive.begin(), keepalive.end());
    while (!stop) {
      Replies(fd, discovery, 64, 0);
      ::send(member.fd, keepalives.data(), keepalives.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    ::close(fd);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  host.reset();  // returns, the flood still on
  stop = true;
  flood.join();
}


namespace flood {

// A connection to the host from the loopback address `source`.
int ConnectFrom(uint32_t source, uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = source;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = netplaytest::LoopbackIp();
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

// Outsiders that connect without end from `addresses` loopback addresses
// (127.0.0.2 on), each sending a valid share at once (no password needed for
// that) and never going on; the shares sent so far are counted.
class ShareFlood {
 public:
  ShareFlood(uint16_t tcp, uint32_t addresses) : thread_([this, tcp, addresses] { Run(tcp, addresses); }) {}
  ~ShareFlood() {
    stop_ = true;
    thread_.join();
  }
  int shares() const { return shares_; }

 private:
  void Run(uint16_t tcp, uint32_t addresses) {
    std::deque<int> open;
    for (uint32_t turn = 0; !stop_; ++turn) {
      const int fd = ConnectFrom(htonl(0x7F000002 + turn % addresses), tcp);
      if (fd < 0) continue;
      RawMember m;
      m.fd = fd;
      const std::vector<uint8_t> challenge = m.Next(200);
      if (challenge.empty() || challenge[0] != wire::kChallenge) continue;  // closed at once
      wire::Reader r(challenge.data() + 1, challenge.size() - 1);
      r.U8();
      m.handshake.instance = r.Guid();
      m.handshake.hostNonce = r.Bytes<auth::Nonce>();
      auth::Key anything{};
      auth::Random(anything.data(), anything.size());
      auth::Random(m.handshake.memberNonce.data(), m.handshake.memberNonce.size());
      auth::Scalar secret;
      auth::MakeShare(anything, m.handshake, &secret, &m.handshake.memberShare);
      if (m.Send(wire::Writer(wire::kShare).Bytes(m.handshake.memberNonce).Bytes(m.handshake.memberShare))) ++shares_;
      open.push_back(m.fd);
      m.fd = -1;  // kept open, silent
      // Every address keeps a connection open (the host closes the older ones).
      if (open.size() > std::max<size_t>(64, addresses + 16)) {
        ::close(open.front());
        open.pop_front();
      }
    }
    for (int fd : open) ::close(fd);
  }

  std::atomic<bool> stop_{false};
  std::atomic<int> shares_{0};
  std::thread thread_;
};

}  // namespace flood

// The host's waiting room: at most `pending` joins waiting, `perAddress` of
// them from one address, each for at most `deadlineMs`.
void SetWaitingRoom(uint32_t pending, uint32_t perAddress, uint32_t deadlineMs) {
  NetplaySettings s = GetNetplaySettings();
  s.maxPendingJoins = pending;
  s.maxPendingJoinsPerAddress = perAddress;
  s.joinDeadlineMs = deadlineMs;
  SetNetplaySettings(s);
}

// Outsiders on four addresses flood the host with shares. Real joiners, which
// spend their time deriving the key first, still get in.
TEST_F(Hostile, AFloodOfSharesLeavesRoomForRealJoiners) {
  SetWaitingRoom(8, 4, 3000);
  Peer host;
  ASSERT_EQ(host.Host("Room", "pw", 8, "map"), DP_OK);
  int joined = 0;
  int shares = 0;
  {
    flood::ShareFlood flooder(HostTcpPort(host.dp->DiscoveryPort()), 4);
    ASSERT_TRUE(Eventually([&] { return flooder.shares() > 32; }));
    for (int i = 0; i < 5; ++i) {
      Peer member(host.dp->DiscoveryPort());
      DPSESSIONDESC2 found;
      ASSERT_TRUE(member.Find(&found));
      joined += member.Join(found, "pw") == DP_OK;
    }
    shares = flooder.shares();
  }
  EXPECT_EQ(joined, 5) << shares << " shares sent";
}

// Frames waiting unread on `fd`, counted without taking them.
size_t FramesWaiting(int fd) {
  std::vector<uint8_t> bytes(64 * 1024);
  const ssize_t n = ::recv(fd, bytes.data(), bytes.size(), MSG_PEEK | MSG_DONTWAIT);
  ByteQueue stream;
  if (n > 0) stream.Append(bytes.data(), static_cast<size_t>(n));
  size_t frames = 0;
  for (std::vector<uint8_t> frame; wire::TakeFrame(stream, &frame) > 0;) ++frames;
  return frames;
}

// A joiner that takes its time deriving its key: connected from `from`, it
// says nothing until `derived` holds, then joins as the game's joiner does.
HRESULT JoinDerivingSlowly(uint16_t tcp, const GUID& instance, const char* password, uint32_t from,
                           const std::function<bool(int fd)>& derived) {
  const int fd = flood::ConnectFrom(from, tcp);
  if (fd < 0) return DPERR_NOCONNECTION;
  if (!Eventually([&] { return derived(fd); }, 20000)) {
    ::close(fd);
    return DPERR_GENERIC;
  }
  JoinCredentials credentials;
  credentials.password = password;
  JoinResult j = JoinOver(fd, instance, credentials, RawMember::Deadline(10000));
  sock::Close(j.fd);
  return j.result;
}

// Hosts "Room" with the password "pw" on `host`: its TCP port, and its
// session as a lister on the local network finds it.
void HostAndFind(Peer& host, uint16_t* tcp, DPSESSIONDESC2* found) {
  ASSERT_EQ(host.Host("Room", "pw", 8, "map"), DP_OK);
  *tcp = HostTcpPort(host.dp->DiscoveryPort());
  Peer lister(host.dp->DiscoveryPort());
  ASSERT_TRUE(lister.Find(found));
}

// The host keeps every quiet connection alive, also one whose joiner is
// still deriving its key; the keepalives that came meanwhile neither fail
// a join with the right password nor turn a wrong one into another refusal.
TEST_F(Hostile, AJoinerSlowerThanTheKeepalivesJoins) {
  NetplaySettings s = GetNetplaySettings();
  s.keepaliveMs = 20;
  SetNetplaySettings(s);
  Peer host;
  uint16_t tcp = 0;
  DPSESSIONDESC2 found;
  ASSERT_NO_FATAL_FAILURE(HostAndFind(host, &tcp, &found));
  const struct {
    const char* password;
    HRESULT result;
  } cases[] = {{"pw", DP_OK}, {"wrong", DPERR_INVALIDPASSWORD}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    // Derived once the challenge and at least one keepalive wait.
    EXPECT_EQ(JoinDerivingSlowly(tcp, found.guidInstance, c.password, netplaytest::LoopbackIp(),
                                 [](int fd) { return FramesWaiting(fd) >= 2; }),
              c.result);
  }
}

// Outsiders on many addresses, one connection each, fill the waiting room
// with shares and keep coming. A joiner on an address of its own that is
// still deriving its key while the whole room turns over keeps its place.
TEST_F(Hostile, AShareFloodFromManyAddressesLeavesRoomForAJoinerDerivingItsKey) {
  for (const uint32_t addresses : {64u, 300u}) {
    SCOPED_TRACE(addresses);
    SetWaitingRoom(32, 1, 20000);
    Peer host;
    uint16_t tcp = 0;
    DPSESSIONDESC2 found;
    ASSERT_NO_FATAL_FAILURE(HostAndFind(host, &tcp, &found));
    flood::ShareFlood flooder(tcp, addresses);
    ASSERT_TRUE(Eventually([&] { return flooder.shares() > 2 * 32; }, 20000));
    int joined = 0;
    for (int i = 0; i < 3; ++i) {
      int sharesAtChallenge = -1;
      // Derived once the room has turned over three times since its challenge came.
      joined += JoinDerivingSlowly(tcp, found.guidInstance, "pw", netplaytest::LoopbackIp(), [&](int fd) {
                  if (sharesAtChallenge < 0 && FramesWaiting(fd) >= 1) sharesAtChallenge = flooder.shares();
                  return sharesAtChallenge >= 0 && flooder.shares() >= sharesAtChallenge + 3 * 32;
                }) == DP_OK;
    }
    EXPECT_EQ(joined, 3) << flooder.shares() << " shares sent";
  }
}

// A hostile host announces players without end: the member keeps no more than
// the session's maximum (or, when it states none, no more than a bound).
TEST_F(Hostile, AHostAnnouncingPlayersWithoutEndCannotGrowAMember) {
  for (const uint32_t most : {8u, 0u}) {
    SCOPED_TRACE(most);
    FakeHost fake;
    Peer joiner(fake.discoveryPort());
    DPSESSIONDESC2 found;
    ASSERT_TRUE(joiner.Find(&found));
    auto join = std::async(std::launch::async, [&] { return joiner.Join(found, "pw"); });
    const int fd = fake.AcceptOne();
    ASSERT_GE(fd, 0);
    const auto deadline = RawMember::Deadline(5000);
    auth::Handshake h;
    const auth::Salt salt{};
    const auth::Costs costs{1, 64};
    ASSERT_TRUE(fake.Challenge(fd, &h, salt, costs, deadline));
    ByteQueue stream;
    std::vector<uint8_t> frame;
    ASSERT_TRUE(sock::ReadFrame(fd, stream, &frame, deadline));
    wire::Reader r(frame.data() + 1, frame.size() - 1);
    h.memberNonce = r.Bytes<auth::Nonce>();
    h.memberShare = r.Bytes<auth::Share>();
    auth::Key verifier, key;
    auth::Scalar secret;
    ASSERT_TRUE(auth::DeriveVerifier("pw", salt, costs, &verifier));
    ASSERT_TRUE(auth::MakeShare(verifier, h, &secret, &h.hostShare));
    ASSERT_TRUE(auth::SessionKey(secret, h.memberShare, h, &key));
    ASSERT_TRUE(sock::SendAll(
        fd, wire::Writer(wire::kProof).Bytes(h.hostShare).Bytes(auth::Confirm(key, auth::Side::kHost)).Frame(),
        deadline));
    ASSERT_TRUE(sock::ReadFrame(fd, stream, &frame, deadline));
    ASSERT_EQ(frame[0], wire::kHello);
    wire::SessionInfo session = fake.session();
    session.maxPlayers = most;
    wire::PlayerInfo hostPlayer{};
    hostPlayer.id = 1;
    hostPlayer.name = "host";
    ASSERT_TRUE(sock::SendAll(fd, wire::Writer(wire::kWelcome).Session(session).U32(1).U32(1).Player(hostPlayer).Frame(),
                              deadline));
    ASSERT_EQ(join.get(), DP_OK);

    constexpr uint32_t kAnnounced = 600, kFirst = 100;
    const auto announce = [](uint32_t id) {
      wire::PlayerInfo p{};
      p.id = id;
      p.name = "p";
      p.data.assign(64, 0x55);
      return wire::Writer(wire::kPlayerAdded).Player(p).Frame();
    };
    uint32_t size = 0;
    const auto known = [&](uint32_t id) { return joiner.dp->GetPlayerData(id, nullptr, &size, 0) != DPERR_INVALIDPLAYER; };
    ASSERT_TRUE(sock::SendAll(fd, announce(kFirst), deadline));
    ASSERT_TRUE(Eventually([&] { return known(kFirst); }));
    std::vector<uint8_t> all;
    for (uint32_t id = kFirst + 1; id < kFirst + kAnnounced; ++id) {
      const std::vector<uint8_t> f = announce(id);
      all.insert(all.end(), f.begin(), f.end());
    }
    // Then the first one leaves: once it is gone every announcement was read.
    const std::vector<uint8_t> removed = wire::Writer(wire::kPlayerRemoved).U32(kFirst).Frame();
    all.insert(all.end(), removed.begin(), removed.end());
    ASSERT_TRUE(sock::SendAll(fd, all, RawMember::Deadline(20000)));
    ASSERT_TRUE(Eventually([&] { return !known(kFirst); }, 20000));
    uint32_t kept = 0;
    for (uint32_t id = kFirst + 1; id < kFirst + kAnnounced; ++id) kept += known(id);
    EXPECT_LE(kept + 1, most != 0 ? most : 256u);
    EXPECT_GT(kept, 0u);
    sock::Close(fd);
  }
}

}  // namespace
