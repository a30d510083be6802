// A hostile peer's bytes into the session code. The first byte picks the
// side under attack:
//   0  the host, from a connection that has not joined: the handshake;
//   1  the host, from a joined member with a player: its requests and sends;
//   2  a member, from its host: the player list, relays and descriptions;
//   3  a joiner, from the machine it connects to: challenge and proof over a
//      socket, and the rest read as a welcome.
// The second byte cuts the stream into pieces of that many bytes (0: one
// piece), so frames arrive split as a network splits them. The session
// object keeps its invariants: queues bounded, the system's id never a
// sender, and nothing taken from a connection once it is to be dropped.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/netplay/direct_play_impl.h"

namespace {

using namespace plat;

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr DPID kHostId = 1;
constexpr DPID kMemberId = 2;
constexpr DPID kOtherId = 3;

// One object for every input, its socket thread stopped so that only the
// harness drives it.
DirectPlay::Impl& Object() {
  static DirectPlay::Impl* d = [] {
    Check(auth::Init());
    auto* impl = new DirectPlay::Impl();
    {
      std::lock_guard lock(impl->m);
      impl->stop = true;
      impl->Wake();
    }
    impl->thread.join();
    return impl;
  }();
  return *d;
}

Player MakePlayer(DPID id, bool local, Connection* conn) {
  Player p;
  p.info.id = id;
  p.info.name = "p";
  p.local = local;
  p.conn = conn;
  return p;
}

void Feed(DirectPlay::Impl& d, Connection& c, const uint8_t* data, size_t size, size_t piece, bool host) {
  std::vector<uint8_t> frame;
  for (size_t at = 0; at < size && !c.dead;) {
    size_t n = piece == 0 ? size - at : std::min(piece, size - at);
    c.in.Append(data + at, n);
    at += n;
    for (int got; !c.dead && !c.closing && (got = wire::TakeFrame(c.in, &frame)) != 0;) {
      if (got < 0) return;
      if (host) {
        d.HandleHostFrame(c, frame);
      } else {
        d.HandleMemberFrame(frame);
      }
    }
    // What waits is never more than one frame.
    Check(c.in.size() < 4 + wire::kMaxFrame + n);
  }
}

void AttackHost(DirectPlay::Impl& d, bool joined, const uint8_t* data, size_t size, size_t piece) {
  d.role = Role::kHost;
  d.session.flags = DPSESSION_MIGRATEHOST | DPSESSION_PASSWORDREQUIRED;
  d.session.instance.data1 = 7;
  d.session.maxPlayers = 4;
  d.costs = {1, 8};
  d.verifier.fill(0x5A);
  d.local = d.hostPlayer = kHostId;
  d.players.push_back(MakePlayer(kHostId, true, nullptr));
  auto attacker = std::make_unique<Connection>();
  auto other = std::make_unique<Connection>();
  other->admitted = true;
  other->player = kOtherId;
  d.players.push_back(MakePlayer(kOtherId, false, other.get()));
  d.players.back().awaiting = true;
  if (joined) {
    attacker->admitted = true;
    attacker->player = kMemberId;
    d.players.push_back(MakePlayer(kMemberId, false, attacker.get()));
  }
  attacker->handshake.instance = d.session.instance;
  Connection* target = attacker.get();
  d.conns.push_back(std::move(attacker));
  d.conns.push_back(std::move(other));
  Feed(d, *target, data, size, piece, true);
  for (const Message& m : d.inbox) Check(m.from != DPID_SYSMSG || m.bytes.size() >= 4);
  for (const auto& c : d.conns) Check(c->out.size() <= kOutgoingLimit);
  Check(d.inboxBytes <= kInboxLimit + kDpMaxMessageSize);
  d.DropDead();
}

void AttackMember(DirectPlay::Impl& d, const uint8_t* data, size_t size, size_t piece) {
  d.role = Role::kMember;
  d.session.instance.data1 = 7;
  d.local = kMemberId;
  d.hostPlayer = kHostId;
  d.players.push_back(MakePlayer(kMemberId, true, nullptr));
  d.players.push_back(MakePlayer(kHostId, false, nullptr));
  d.createAnswered = true;
  d.hostConn = std::make_unique<Connection>();
  Feed(d, *d.hostConn, data, size, piece, false);
  // Messages come only from players of the session, never as the system.
  for (const Message& m : d.inbox) {
    if (m.from != DPID_SYSMSG) Check(m.from != kMemberId);
  }
}

void AttackJoiner(const uint8_t* data, size_t size) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return;
  // A stream the size of one socket buffer at most, then the end.
  size_t n = std::min<size_t>(size, 64 * 1024);
  for (size_t at = 0; at < n;) {
    ssize_t w = ::write(pair[1], data + at, n - at);
    if (w <= 0) break;
    at += static_cast<size_t>(w);
  }
  ::shutdown(pair[1], SHUT_WR);
  GUID instance;
  instance.data1 = 7;
  auth::Key verifier{};
  JoinCredentials credentials;
  credentials.verifier = &verifier;  // never a derivation at the stream's costs
  JoinResult j = JoinOver(pair[0], instance, credentials, sock::Clock::now() + std::chrono::milliseconds(200));
  Check(j.result != DP_OK);  // nobody proves a key it cannot have
  ::close(pair[1]);
  JoinResult w;
  std::vector<uint8_t> frame(data, data + size);
  if (ReadWelcome(frame, instance, &w)) {
    for (const wire::PlayerInfo& p : w.players) Check(p.id != 0 && p.name.size() <= wire::kMaxName);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  DirectPlay::Impl& d = Object();
  std::lock_guard lock(d.m);
  const size_t piece = data[1];
  switch (data[0] % 4) {
    case 0: AttackHost(d, false, data + 2, size - 2, piece); break;
    case 1: AttackHost(d, true, data + 2, size - 2, piece); break;
    case 2: AttackMember(d, data + 2, size - 2, piece); break;
    case 3: AttackJoiner(data + 2, size - 2); break;
  }
  d.CloseSession();
  return 0;
}
