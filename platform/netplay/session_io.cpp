// The socket thread of a DirectPlay object and the protocol it speaks: the
// host answers discovery, admits members by the password exchange, creates
// and removes their players and relays their messages; a member follows the
// host's player list and takes its relayed messages. System messages are made
// here from what happens, never taken from the wire.
#include <algorithm>
#include <unordered_map>

#include "platform/netplay/direct_play_impl.h"

namespace plat {
namespace {

using sock::Clock;

std::chrono::milliseconds Ms(uint32_t ms) { return std::chrono::milliseconds(ms); }

// The process-wide table; never destroyed, so that objects still running at
// exit may use it.
std::mutex& KnownMutex() {
  // Lock order: HandleEnumReplies takes this mutex while holding an object's `m`, so nothing that
  // holds this one may wait for an `m`.
  static auto* mutex = new std::mutex;
  return *mutex;
}
SessionTable& Known() {
  static auto* table = new SessionTable;
  return *table;
}

// Bytes a connection reads in one turn before the others get theirs.
constexpr size_t kReadTurn = 1u << 20;
// Datagrams and connections taken in one turn.
constexpr int kDatagramTurn = 64;
constexpr int kAcceptTurn = 64;
// The wait doubles from the first value up to the longest: 50, 100, 200, 400, 800, then 1000 ms
// until an accept succeeds.
constexpr auto kFirstAcceptBackoff = std::chrono::milliseconds(50);
constexpr auto kLongestAcceptBackoff = std::chrono::milliseconds(1000);
// The most players a member keeps from its host's announcements when the
// session states no smaller number.
constexpr size_t kMostPlayers = 256;

// Which of the waiting connections `from` (not empty) makes room for a new
// one. A refused one first, as it goes anyway. Then one of the stage that
// holds more of them: a real joiner spends its time deriving its key before
// its share and answers the host's proof at once, so a crowd that stays at
// either stage (silent, or silent after its share) pushes out its own and
// not a joiner at the other. The one longest at its stage goes first, so a
// joiner that has just sent its share after a long derivation is not the
// first to go.
Connection* PendingToPushOut(const std::vector<Connection*>& from) {
  size_t shared = 0;
  for (const Connection* c : from) shared += c->shared;
  // A strict majority is needed: with 6 of 10 past their share, 12 > 10 and one of those goes;
  // with 5 of 10, one of the silent ones goes.
  const bool fromShared = shared * 2 > from.size();
  auto rank = [&](const Connection* c) { return c->closing ? 0 : c->shared == fromShared ? 1 : 2; };
  return *std::min_element(from.begin(), from.end(), [&](const Connection* a, const Connection* b) {
    return rank(a) != rank(b) ? rank(a) < rank(b) : a->stageSince < b->stageSince;
  });
}

}  // namespace

// Four request intervals, so a few lost datagrams do not make a session vanish, with a floor of
// two seconds: 1000 ms gives 4000, while 300 ms gives 1200 and is raised to 2000.
sock::Clock::duration SessionQuietTime(const NetplaySettings& settings) {
  return Ms(std::max(2000u, settings.enumIntervalMs * 4));
}

void NoteFoundSession(const wire::SessionInfo& info, uint32_t ip, uint16_t port) {
  std::lock_guard lock(KnownMutex());
  Known().Note(info, ip, port, Clock::now(), SessionQuietTime(GetNetplaySettings()));
}

// Copies the address out while the mutex is held, as the entry belongs to the shared table. The
// outputs are left untouched when the session is not found.
bool LookupFoundSession(const GUID& instance, uint32_t* ip, uint16_t* port) {
  std::lock_guard lock(KnownMutex());
  const FoundSession* f = Known().Find(instance);
  if (!f) return false;
  *ip = f->ip;
  *port = f->port;
  return true;
}

// Counts replies in windows of one second, one window for all askers and one for each address. A
// fifth request from one address within its window goes unanswered, and sixteen addresses with
// four replies each use up the 64 allowed in all.
bool DiscoveryThrottle::Allow(uint32_t ip, Clock::time_point now) {
  const auto second = std::chrono::seconds(1);
  if (now - since_ >= second) {
    since_ = now;
    answered_ = 0;
  }
  // Checked before the table is touched, so once the total is spent further addresses do not push
  // out the entries already there.
  if (answered_ >= kInAll) return false;
  auto it = std::find_if(askers_.begin(), askers_.end(), [&](const Asker& a) { return a.ip == ip; });
  if (it == askers_.end()) {
    // A full table gives up the entry whose window is oldest. If that address asks again it starts
    // from zero, but the total still bounds what is sent.
    if (askers_.size() >= kAddresses) {
      askers_.erase(std::min_element(askers_.begin(), askers_.end(),
                                     [](const Asker& a, const Asker& b) { return a.since < b.since; }));
    }
    askers_.push_back({ip, now, 0});
    it = askers_.end() - 1;
  }
  if (now - it->since >= second) {
    it->since = now;
    it->answered = 0;
  }
  if (it->answered >= kPerAddress) return false;
  ++it->answered;
  ++answered_;
  return true;
}

// The thread starts in the body, after every member has been initialised, because Run uses them at
// once. The wake descriptor must exist by then for Poll.
DirectPlay::Impl::Impl() : wakeFd(sock::MakeWakeFd()) {
  thread = std::thread([this] { Run(); });
}

DirectPlay::Impl::~Impl() {
  {
    // The lock is let go before the join: the socket thread needs `m` to leave Service and see
    // `stop`, so joining with it held would never end.
    std::lock_guard lock(m);
    stop = true;
    Wake();
  }
  if (thread.joinable()) thread.join();
  std::lock_guard lock(m);
  CloseSession();
  StopEnumerating();
  sock::Close(wakeFd);
}

// Holds `m` except where Service releases it, to poll and to join a new host; `stop` is therefore
// read under the lock.
void DirectPlay::Impl::Run() {
  std::unique_lock lock(m);
  while (!stop) Service(lock);
}

// Adds to the inbox without testing its limits. They are kept by ReadPaused, which stops reading
// from connections, so the totals can pass a limit by what had already been read. System messages
// count in the total but not against a member.
void DirectPlay::Impl::Deliver(DPID from, DPID to, std::vector<uint8_t> bytes) {
  inboxBytes += bytes.size();
  if (from != DPID_SYSMSG && role == Role::kHost) inboxFrom[from] += bytes.size();
  inbox.push_back({from, to, std::move(bytes)});
  if (receiveEvent) receiveEvent->Set();
}

void DirectPlay::Impl::SystemMessage(const void* message, size_t size) {
  // Without a local player there is nobody to address, so the event is dropped and not kept for a
  // player created later.
  if (!local) return;
  const auto* b = static_cast<const uint8_t*>(message);
  Deliver(DPID_SYSMSG, local, std::vector<uint8_t>(b, b + size));
}

// The message carries the number of players, so the new one must already be in the list.
void DirectPlay::Impl::AnnounceCreated(DPID id) {
  DPMSG_CREATEPLAYERORGROUP msg{DPSYS_CREATEPLAYERORGROUP, DPPLAYERTYPE_PLAYER, id,
                                static_cast<uint32_t>(players.size())};
  SystemMessage(&msg, sizeof msg);
}

void DirectPlay::Impl::AnnounceDestroyed(DPID id) {
  DPMSG_DESTROYPLAYERORGROUP msg{DPSYS_DESTROYPLAYERORGROUP, DPPLAYERTYPE_PLAYER, id};
  SystemMessage(&msg, sizeof msg);
}

// The pointer is into the vector and holds only until a player is added or removed.
Player* DirectPlay::Impl::FindPlayer(DPID id) {
  for (Player& p : players) {
    if (p.info.id == id) return &p;
  }
  return nullptr;
}

// Draws until the id is usable. Zero is excluded because it stands for no player throughout, and
// an id already in the list would make two players indistinguishable.
DPID DirectPlay::Impl::NewPlayerId() {
  for (;;) {
    DPID id;
    auth::Random(&id, sizeof id);
    if (id != 0 && id != 0xFFFFFFFFu && !FindPlayer(id)) return id;
  }
}

void DirectPlay::Impl::Queue(Connection& c, const std::vector<uint8_t>& frame) {
  if (c.dead) return;
  // A frame is taken whole or not at all, so the stream is not cut inside one. Filling the queue
  // to exactly 8 MiB is allowed. The connection is marked and not dropped here because callers
  // such as Broadcast are walking `conns`.
  if (c.out.size() + frame.size() > kOutgoingLimit) {
    c.dead = true;  // too far behind: it goes, the others carry on
    Wake();
    return;
  }
  c.out.Append(frame);
  c.lastSent = Clock::now();
  Wake();
}

void DirectPlay::Impl::Broadcast(const wire::Writer& frame, const Connection* except) {
  std::vector<uint8_t> bytes = frame.Frame();
  // Connections still in the password exchange are left out; they get the current player list with
  // their welcome.
  for (auto& c : conns) {
    if (c.get() != except && c->admitted) Queue(*c, bytes);
  }
}

// Also serves a member that asks to destroy its player: the connection stays admitted with its
// player number cleared, and may create another. An unknown id is ignored, so nobody is told
// twice.
void DirectPlay::Impl::RemovePlayer(DPID id) {
  auto it = std::find_if(players.begin(), players.end(), [&](const Player& p) { return p.info.id == id; });
  if (it == players.end()) return;
  if (it->conn) it->conn->player = 0;
  players.erase(it);
  Broadcast(wire::Writer(wire::kPlayerRemoved).U32(id), nullptr);
  AnnounceDestroyed(id);
}

void DirectPlay::Impl::Drop(Connection* c) {
  // The player goes first, because it holds a pointer to this connection, which the erase below
  // frees.
  if (c->player) RemovePlayer(c->player);
  sock::Close(c->fd);
  conns.erase(std::remove_if(conns.begin(), conns.end(), [&](const auto& x) { return x.get() == c; }), conns.end());
}

void DirectPlay::Impl::DropDead() {
  // Removing a player tells the others, which may put another over its limit.
  for (;;) {
    auto it = std::find_if(conns.begin(), conns.end(), [](const auto& c) { return c->dead; });
    if (it == conns.end()) return;
    Drop(it->get());
  }
}

// Either carries the session on without the old host or ends it. With migration allowed and a
// local player, the old host's player is removed and a successor chosen; otherwise the remote
// players are removed, with a message for each, and the session is reported lost. It needs
// `hostConn` to be set.
void DirectPlay::Impl::HostLost() {
  sock::Close(hostConn->fd);
  hostConn.reset();
  DPID old = hostPlayer;
  if ((session.flags & DPSESSION_MIGRATEHOST) && local) {
    players.erase(std::remove_if(players.begin(), players.end(), [&](const Player& p) { return p.info.id == old; }),
                  players.end());
    AnnounceDestroyed(old);
    // The lowest remaining id becomes host, so members with the same list agree without exchanging
    // a word. If host 5 leaves 7, 9 and 12, then 7 becomes host and 9 and 12 connect to it.
    DPID next = local;
    for (const Player& p : players) next = std::min(next, p.info.id);
    if (next == local) {
      BecomeHost();
    } else {
      // Not null, as `next` was taken from this list. The address is the one the old host saw and
      // the port the one that member gave on joining. Service makes the connection, since that has
      // to happen without the lock.
      Player* p = FindPlayer(next);
      hostPlayer = next;
      migrating = true;
      migrateIp = p->info.ip;
      migratePort = p->info.port;
    }
    return;
  }
  // The local player stays in the list, and `local` stays set, so that the messages about the loss
  // can still be delivered to it.
  for (auto it = players.begin(); it != players.end();) {
    if (it->local) {
      ++it;
      continue;
    }
    DPID id = it->info.id;
    it = players.erase(it);
    AnnounceDestroyed(id);
  }
  DPMSG_GENERIC lost{DPSYS_SESSIONLOST};
  SystemMessage(&lost, sizeof lost);
  changed.notify_all();
}

// Turns this member into the host with the verifier, salt and costs it kept from joining, so
// returning members can run the same exchange against it.
void DirectPlay::Impl::BecomeHost() {
  role = Role::kHost;
  hostPlayer = local;
  listenFd = memberListenFd;
  listenPort = memberPort;
  // The descriptor now belongs to `listenFd`; left in both, CloseSession would close it twice.
  memberListenFd = -1;
  discoveryFd = sock::OpenUdp(discoveryPort, &boundDiscoveryPort);
  auto deadline = Clock::now() + Ms(GetNetplaySettings().lostAfterMs);
  for (Player& p : players) {
    if (p.local) continue;
    // These players have no connection yet. Each must be claimed by a kRejoin before the deadline,
    // or Service removes it.
    p.awaiting = true;
    p.deadline = deadline;
  }
  DPMSG_GENERIC host{DPSYS_HOST};
  SystemMessage(&host, sizeof host);
}

wire::Writer DirectPlay::Impl::WelcomeFrame() {
  // The count kept in the session is brought up to date just before it is sent, as it is not
  // maintained when players come and go.
  session.currentPlayers = static_cast<uint32_t>(players.size());
  wire::Writer w(wire::kWelcome);
  w.Session(session).U32(hostPlayer).U32(static_cast<uint32_t>(players.size()));
  for (const Player& p : players) w.Player(p.info);
  return w;
}

wire::Writer DirectPlay::Impl::ChallengeFrame(const Connection& c) {
  wire::Writer w(wire::kChallenge);
  w.U8((session.flags & DPSESSION_PASSWORDREQUIRED) ? 1 : 0).Guid(session.instance).Bytes(c.handshake.hostNonce);
  w.Bytes(salt).U32(costs.passes).U32(costs.memoryKiB);
  return w;
}

// Admission comes in the same step as the welcome, so later broadcasts queue behind the player
// list they change. The session key has done its work once the member's tag is checked, and is
// wiped.
void DirectPlay::Impl::Admit(Connection& c) {
  c.admitted = true;
  auth::Wipe(c.sessionKey.data(), c.sessionKey.size());
  Queue(c, WelcomeFrame());
}

void DirectPlay::Impl::Accept(Clock::time_point now) {
  const NetplaySettings settings = GetNetplaySettings();
  for (int turn = 0; turn < kAcceptTurn; ++turn) {
    uint32_t ip;
    int fd = sock::Accept(listenFd, &ip);
    if (fd == sock::kAcceptExhausted) {
      // Out of descriptors: the connection stays pending and the listener
      // readable, so wait rather than spin.
      acceptBackoff = std::min<Clock::duration>(
          acceptBackoff.count() ? acceptBackoff * 2 : Clock::duration(kFirstAcceptBackoff), kLongestAcceptBackoff);
      // Until this time Service leaves the listener out of the poll.
      acceptResumes = now + acceptBackoff;
      return;
    }
    if (fd < 0) return;
    acceptBackoff = {};
    std::vector<Connection*> pending;
    std::unordered_map<uint32_t, uint32_t> perAddress;
    // Counted afresh for every accepted socket, since the previous pass may have added one.
    // Connections marked dead no longer hold a place, though they remain in `conns` until the end
    // of the turn.
    for (auto& c : conns) {
      if (c->admitted || c->dead) continue;
      pending.push_back(c.get());
      ++perAddress[c->peerIp];
    }
    // With a limit of 2, a third connection from one address replaces one of its own two and costs
    // other addresses nothing. A limit of zero is treated as 1.
    if (perAddress[ip] >= std::max(1u, settings.maxPendingJoinsPerAddress)) {
      // The address holds its share of the waiting room: one of its own makes room.
      std::vector<Connection*> own;
      for (Connection* c : pending)
        if (c->peerIp == ip) own.push_back(c);
      PendingToPushOut(own)->dead = true;
    } else if (!pending.empty() && pending.size() >= std::max(1u, settings.maxPendingJoins)) {
      // Full: one of the addresses holding the most makes room, so that a
      // joiner on an address of its own keeps its place while it derives
      // its key.
      uint32_t most = 0;
      // With room for four, held by three from one address and one from another, a newcomer from a
      // third address finds `most` at 3 and displaces one of the three.
      for (Connection* c : pending) most = std::max(most, perAddress[c->peerIp]);
      std::vector<Connection*> crowded;
      for (Connection* c : pending)
        if (perAddress[c->peerIp] == most) crowded.push_back(c);
      PendingToPushOut(crowded)->dead = true;
    }
    auto conn = std::make_unique<Connection>();
    conn->fd = fd;
    conn->peerIp = ip;
    conn->accepted = conn->stageSince = conn->lastHeard = now;
    conn->handshake.instance = session.instance;
    // The nonce must be drawn before the challenge is written, as the frame carries it and both
    // shares are later computed from it.
    auth::Random(conn->handshake.hostNonce.data(), conn->handshake.hostNonce.size());
    Queue(*conn, ChallengeFrame(*conn));
    conns.push_back(std::move(conn));
  }
}

// Decides whether to leave a peer's bytes in its socket, which in time slows the sender down. One
// member with 4 MiB waiting is paused alone; 8 MiB in all pauses every connection. The host's
// connection has just the total, since it carries everyone's messages.
bool DirectPlay::Impl::ReadPaused(const Connection& c) const {
  if (inboxBytes >= kInboxLimit) return true;
  if (&c == hostConn.get() || !c.player) return false;
  auto it = inboxFrom.find(c.player);
  return it != inboxFrom.end() && it->second >= kInboxPerMember;
}

// Returns false when the connection has ended or its framing is broken, and the caller then marks
// it dead. True covers a socket with nothing more to read, a used-up turn and a pause.
bool DirectPlay::Impl::ReadFrames(Connection& c, Clock::time_point now) {
  // Frames are handled as they arrive: no more than one partial frame ever
  // waits, however much the peer sends at once.
  static thread_local std::vector<uint8_t> chunk(64 * 1024);
  std::vector<uint8_t> frame;
  for (size_t taken = 0; taken < kReadTurn && !c.dead && !ReadPaused(c);) {
    long n = sock::ReadSome(c.fd, chunk.data(), chunk.size());
    if (n == 0) return true;
    if (n < 0) return false;
    taken += static_cast<size_t>(n);
    // Any bytes count as a sign of life, even part of a frame.
    c.lastHeard = now;
    c.in.Append(chunk.data(), static_cast<size_t>(n));
    // The pause is not tested here: frames already read are all handled, and the check applies
    // before the next read.
    for (int got; !c.dead && (got = wire::TakeFrame(c.in, &frame)) != 0;) {
      if (got < 0) return false;
      if (&c == hostConn.get()) {
        HandleMemberFrame(frame);
      } else {
        HandleHostFrame(c, frame);
      }
    }
  }
  return true;
}

// A connection moves one way through the stages: kShare is answered with the proof, then kHello or
// kRejoin admits it, and then the player requests are open to it. A frame out of turn before
// admission closes it without an answer. The frame must hold at least its kind byte.
void DirectPlay::Impl::HandleHostFrame(Connection& c, const std::vector<uint8_t>& frame) {
  wire::Reader r(frame.data() + 1, frame.size() - 1);
  uint8_t kind = frame[0];
  auto refuse = [&](HRESULT result) {
    Queue(c, wire::Writer(wire::kRefused).U32(static_cast<uint32_t>(result)));
    // Marked closing and not dead, so that the refusal is flushed before the socket is closed.
    // Frames that still arrive meanwhile are ignored.
    c.closing = true;
  };
  if (c.closing) return;
  if (!c.admitted) {
    if (kind == wire::kShare && !c.shared) {
      c.handshake.memberNonce = r.Bytes<auth::Nonce>();
      c.handshake.memberShare = r.Bytes<auth::Share>();
      if (!r.AtEnd()) return refuse(DPERR_GENERIC);
      auth::Key zero{};
      const auth::Key& v = (session.flags & DPSESSION_PASSWORDREQUIRED) ? verifier : zero;
      auth::Scalar secret;
      // The order matters: MakeShare fills in the host's share, which SessionKey then hashes. The
      // member's nonce and share have to be in the handshake already.
      bool ok = auth::MakeShare(v, c.handshake, &secret, &c.handshake.hostShare) &&
                auth::SessionKey(secret, c.handshake.memberShare, c.handshake, &c.sessionKey);
      auth::Wipe(secret.data(), secret.size());
      if (!ok) return refuse(DPERR_GENERIC);
      // A second share no longer matches the first branch and closes the connection, so each
      // connection gets one try at the password.
      c.shared = true;
      c.stageSince = Clock::now();
      Queue(c, wire::Writer(wire::kProof)
                   .Bytes(c.handshake.hostShare)
                   .Bytes(auth::Confirm(c.sessionKey, auth::Side::kHost)));
      return;
    }
    if (kind == wire::kHello && c.shared) {
      auto tag = r.Bytes<auth::Tag>();
      uint16_t port = r.U16();
      if (!r.AtEnd()) return refuse(DPERR_GENERIC);
      if (!auth::ConfirmMatches(c.sessionKey, auth::Side::kMember, tag)) return refuse(DPERR_INVALIDPASSWORD);
      // Tested after the tag, so a peer that has not proved the key does not learn that joining is
      // off. A rejoin has no such test: its player already belongs to the session.
      if (session.flags & DPSESSION_JOINDISABLED) return refuse(DPERR_NONEWPLAYERS);
      c.memberPort = port;
      return Admit(c);
    }
    if (kind == wire::kRejoin && c.shared) {
      DPID id = r.U32();
      auto tag = r.Bytes<auth::Tag>();
      auto signature = r.Bytes<auth::Signature>();
      uint16_t port = r.U16();
      if (!r.AtEnd()) return refuse(DPERR_GENERIC);
      if (!auth::ConfirmMatches(c.sessionKey, auth::Side::kMember, tag)) return refuse(DPERR_INVALIDPASSWORD);
      // Only the member that holds the player's rejoin key may claim it.
      Player* p = FindPlayer(id);
      // The claim must name a player still awaited and carry that player's signature over this
      // exchange. Clearing `awaiting` below makes it work once; a second claim of the same id is
      // denied.
      if (!p || !p->awaiting || !auth::VerifyRejoin(p->info.rejoinKey, id, c.handshake, signature)) {
        return refuse(DPERR_ACCESSDENIED);
      }
      p->awaiting = false;
      p->conn = &c;
      p->info.ip = c.peerIp;
      p->info.port = port;
      c.player = id;
      c.memberPort = port;
      return Admit(c);
    }
    c.closing = true;
    return;
  }
  switch (kind) {
    case wire::kCreatePlayer: {
      std::string name = r.Text(wire::kMaxName);
      std::vector<uint8_t> data = r.Blob(wire::kMaxPlayerData);
      auto rejoinKey = r.Bytes<auth::PublicKey>();
      if (!r.AtEnd()) break;
      // A maximum of 0 means no limit. The host's own player and players still awaited after a
      // migration count, so with a maximum of 4 and four listed the request is refused, though the
      // connection stays open.
      bool full = session.maxPlayers != 0 && players.size() >= session.maxPlayers;
      if (c.player || full || (session.flags & (DPSESSION_JOINDISABLED | DPSESSION_NEWPLAYERSDISABLED))) {
        Queue(c, wire::Writer(wire::kCreated).U32(0).U32(static_cast<uint32_t>(DPERR_CANTCREATEPLAYER)));
        return;
      }
      Player p;
      p.info = {NewPlayerId(), std::move(name), std::move(data), c.peerIp, c.memberPort, rejoinKey};
      p.conn = &c;
      c.player = p.info.id;
      players.push_back(p);
      // The answer is queued ahead of anything addressed to the new player, because a member
      // discards relays until it knows its own id.
      Queue(c, wire::Writer(wire::kCreated).U32(p.info.id).U32(0));
      Broadcast(wire::Writer(wire::kPlayerAdded).Player(p.info), &c);
      AnnounceCreated(p.info.id);
      return;
    }
    case wire::kDestroyPlayer:
      if (r.AtEnd() && c.player) RemovePlayer(c.player);
      return;
    case wire::kSend: {
      DPID to = r.U32();
      std::vector<uint8_t> bytes = r.Rest();
      DPID from = c.player;  // the sender is the connection's player, whatever it claims
      // A message from a member without a player, or one over the size limit, is dropped and the
      // connection kept.
      if (!r.ok() || from == 0 || bytes.size() > kDpMaxMessageSize) return;
      wire::Writer relay(wire::kRelay);
      // The relay is built before the local delivery, which moves the bytes away.
      relay.U32(from).U32(to).Raw(bytes.data(), bytes.size());
      if (to == DPID_ALLPLAYERS) {
        std::vector<uint8_t> frame = relay.Frame();
        for (auto& other : conns) {
          // The sender does not get its own message back.
          if (other.get() != &c && other->player) Queue(*other, frame);
        }
        if (local) Deliver(from, local, std::move(bytes));
      } else if (to == local) {
        // Messages for an unknown id, or for an awaited player that has no connection yet, are
        // dropped without telling the sender.
        Deliver(from, local, std::move(bytes));
      } else if (Player* p = FindPlayer(to); p && p->conn) {
        Queue(*p->conn, relay);
      }
      return;
    }
    case wire::kKeepalive:
      if (r.AtEnd()) return;
      break;
  }
  c.closing = true;  // anything else breaks the protocol
}

// Applies what the host says about the session. Unlike the host's side, a malformed or unknown
// frame is ignored and does not end the connection.
void DirectPlay::Impl::HandleMemberFrame(const std::vector<uint8_t>& frame) {
  wire::Reader r(frame.data() + 1, frame.size() - 1);
  switch (frame[0]) {
    case wire::kPlayerAdded: {
      wire::PlayerInfo info = r.Player();
      // The host's word on its players is bounded by the session's size: a
      // host that announces without end cannot grow this machine without end.
      const size_t most = std::min<size_t>(session.maxPlayers != 0 ? session.maxPlayers : kMostPlayers, kMostPlayers);
      // With a session maximum of 4 the list stops at four players, the local one included; a
      // maximum of 0 or of 1000 stops it at 256. A repeated id is ignored, so it is not announced
      // twice.
      if (r.AtEnd() && info.id != local && players.size() < most && !FindPlayer(info.id)) {
        Player p;
        p.info = std::move(info);
        players.push_back(std::move(p));
        AnnounceCreated(players.back().info.id);
      }
      return;
    }
    case wire::kPlayerRemoved: {
      DPID id = r.U32();
      if (!r.AtEnd() || id == local) return;
      auto it = std::find_if(players.begin(), players.end(), [&](const Player& p) { return p.info.id == id; });
      if (it == players.end()) return;
      players.erase(it);
      AnnounceDestroyed(id);
      return;
    }
    case wire::kCreated: {
      DPID id = r.U32();
      HRESULT result = static_cast<HRESULT>(r.U32());
      // Only the first answer counts until `createAnswered` is cleared again; a repeat cannot
      // replace the local player.
      if (!r.AtEnd() || createAnswered) return;
      createAnswered = true;
      // A nonzero result is kept as it came. Result 0 with id 0 becomes DPERR_CANTCREATEPLAYER,
      // and result 0 with id 5 is success, so `createdId` is nonzero exactly on success.
      createdResult = result != DP_OK || id == 0 ? (result ? result : DPERR_CANTCREATEPLAYER) : DP_OK;
      createdId = createdResult == DP_OK ? id : 0;
      if (createdId) {
        // The player exists from here on: messages to it may follow at once.
        Player p;
        p.info = {createdId, pendingName, pendingData, 0, 0, pendingKey};
        p.local = true;
        players.push_back(std::move(p));
        local = createdId;
        receiveEvent = pendingEvent;
      }
      changed.notify_all();
      return;
    }
    case wire::kSessionDesc: {
      wire::SessionInfo info = r.Session();
      if (r.AtEnd()) session = info;
      return;
    }
    case wire::kRelay: {
      DPID from = r.U32();
      DPID to = r.U32();
      std::vector<uint8_t> bytes = r.Rest();
      // Only players of the session send; the system's id never comes from the wire.
      if (!r.ok() || from == DPID_SYSMSG || from == local || !FindPlayer(from) || !local) return;
      if (to != DPID_ALLPLAYERS && to != local) return;
      if (bytes.size() > kDpMaxMessageSize) return;
      Deliver(from, local, std::move(bytes));
      return;
    }
    default:
      return;
  }
}

void DirectPlay::Impl::HandleDiscovery(Clock::time_point now) {
  uint8_t buffer[512];
  uint32_t ip;
  uint16_t port;
  long n;
  for (int turn = 0; turn < kDatagramTurn && (n = sock::ReceiveDatagram(discoveryFd, buffer, sizeof buffer, &ip,
                                                                         &port)) >= 0;
       ++turn) {
    // An empty datagram is skipped; a negative length ends the loop.
    if (n < 1 || buffer[0] != wire::kEnumRequest) continue;
    wire::Reader r(buffer + 1, static_cast<size_t>(n) - 1);
    uint32_t magic = r.U32();
    GUID application = r.Guid();
    if (!r.AtEnd() || magic != wire::kMagic) continue;
    if (!application.IsNull() && !(application == session.application)) continue;
    // Asked last, so malformed requests and those for another application do not use up the
    // address's allowance.
    if (!throttle.Allow(ip, now)) continue;
    session.currentPlayers = static_cast<uint32_t>(players.size());
    wire::Writer reply(wire::kEnumReply);
    reply.U32(wire::kMagic).Session(session).U16(listenPort);
    // Sent from the socket that was asked, so the reply carries the port that HandleEnumReplies
    // compares with.
    sock::SendDatagram(discoveryFd, reply.Datagram(), ip, port);
  }
}

void DirectPlay::Impl::HandleEnumReplies(Clock::time_point now) {
  uint8_t buffer[1024];
  uint32_t ip;
  uint16_t port;
  const auto quiet = SessionQuietTime(GetNetplaySettings());
  long n;
  for (int turn = 0;
       turn < kDatagramTurn && (n = sock::ReceiveDatagram(enumFd, buffer, sizeof buffer, &ip, &port)) >= 0; ++turn) {
    // Hosts answer from the port they were asked on; anything else is a late
    // answer meant for an earlier socket that had this one's port.
    if (n < 1 || buffer[0] != wire::kEnumReply || port != discoveryPort) continue;
    wire::Reader r(buffer + 1, static_cast<size_t>(n) - 1);
    uint32_t magic = r.U32();
    wire::SessionInfo info = r.Session();
    uint16_t tcpPort = r.U16();
    if (!r.AtEnd() || magic != wire::kMagic || tcpPort == 0) continue;
    // Noted twice: in this object's own list, and in the process-wide table that
    // LookupFoundSession reads for other objects.
    found.Note(info, ip, tcpPort, now, quiet);
    NoteFoundSession(info, ip, tcpPort);
  }
}

// Needs `m` held and may be called when no session is open. The socket thread may be polling or
// joining meanwhile; it notices afterwards from the cleared role, the local player and the
// descriptors. The final notify wakes threads waiting for an answer that will not come.
void DirectPlay::Impl::CloseSession() {
  for (auto& c : conns) sock::Close(c->fd);
  conns.clear();
  if (hostConn) sock::Close(hostConn->fd);
  hostConn.reset();
  for (int* fd : {&listenFd, &discoveryFd, &memberListenFd}) {
    sock::Close(*fd);
    *fd = -1;
  }
  players.clear();
  inbox.clear();
  inboxBytes = 0;
  inboxFrom.clear();
  local = 0;
  receiveEvent = nullptr;
  hostPlayer = 0;
  migrating = false;
  role = Role::kNone;
  auth::Wipe(verifier.data(), verifier.size());
  auth::Wipe(rejoinSecret.data(), rejoinSecret.size());
  changed.notify_all();
}

void DirectPlay::Impl::StopEnumerating() {
  sock::Close(enumFd);
  enumFd = -1;
  found.Clear();
}

// One turn of the socket thread: it lists the sockets under the lock, polls without it, handles
// what is ready, then sees to timeouts, dead connections, discovery requests and a pending
// migration. Handlers only mark connections dead, so the pointers gathered here stay good until
// DropDead, except for what other threads change during the poll.
void DirectPlay::Impl::Service(std::unique_lock<std::mutex>& lock) {
  const NetplaySettings settings = GetNetplaySettings();
  auto now = Clock::now();
  // At most the listening, discovery and enumeration sockets, the host and
  // every connection.
  const size_t most = conns.size() + 4;
  std::vector<sock::PollEntry> entries;
  entries.reserve(most);
  std::vector<Connection*> watched;
  watched.reserve(most);
  auto watch = [&](int fd, bool read, bool write, Connection* c) {
    if (fd < 0) return;
    entries.push_back({fd, read, write});
    watched.push_back(c);
  };
  readPaused = false;
  auto watchConnection = [&](Connection* c) {
    bool paused = ReadPaused(*c);
    readPaused = readPaused || paused;
    // Writability is watched only while output waits: an idle socket is nearly always writable and
    // would keep the poll from sleeping.
    watch(c->fd, !paused, !c->out.empty(), c);
  };
  if (role == Role::kHost) {
    if (now >= acceptResumes) watch(listenFd, true, false, nullptr);
    watch(discoveryFd, true, false, nullptr);
    for (auto& c : conns) watchConnection(c.get());
  }
  if (hostConn) watchConnection(hostConn.get());
  watch(enumFd, true, false, nullptr);

  lock.unlock();
  sock::Poll(entries, wakeFd, 100);
  lock.lock();
  // Everything listed above may be out of date from here on, as other threads could take the lock
  // during the poll.
  if (stop) return;
  sock::DrainWake(wakeFd);
  now = Clock::now();

  // Compares addresses without following the pointer, which may belong to a connection freed
  // during the poll.
  auto alive = [&](Connection* c) {
    if (c == hostConn.get()) return true;
    return std::any_of(conns.begin(), conns.end(), [&](const auto& x) { return x.get() == c; });
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].ready) continue;
    Connection* c = watched[i];
    int fd = entries[i].fd;
    if (!c) {
      if (fd == listenFd && role == Role::kHost) {
        Accept(now);
      } else if (fd == discoveryFd && role == Role::kHost) {
        HandleDiscovery(now);
      } else if (fd == enumFd) {
        HandleEnumReplies(now);
      }
      continue;
    }
    // The descriptor is compared as well, in case a new connection was allocated at the old one's
    // address.
    if (!alive(c) || c->fd != fd) continue;
    if (!ReadFrames(*c, now)) c->dead = true;
  }

  const auto joinDeadline = Ms(settings.joinDeadlineMs);
  // Runs for every connection, ready or not, since silence and deadlines raise no event. The
  // keepalive is queued before the flush, so it goes out in the same turn, and a closing
  // connection is given up once its output is empty.
  auto tend = [&](Connection* c) {
    if (c->dead) return;
    if (ReadPaused(*c)) c->lastHeard = now;  // not read while its messages wait here: its silence is ours
    if (c->out.empty() && now - c->lastSent >= Ms(settings.keepaliveMs)) Queue(*c, wire::Writer(wire::kKeepalive));
    if (!sock::Flush(c->fd, c->out) || now - c->lastHeard > Ms(settings.lostAfterMs) ||
        (c->closing && c->out.empty())) {
      c->dead = true;
    }
    // Joining takes a few round trips; a connection that has not joined in
    // time is closed, however it trickles.
    if (c != hostConn.get() && !c->admitted && now - c->accepted > joinDeadline) c->dead = true;
  };
  for (auto& c : conns) tend(c.get());
  if (hostConn) tend(hostConn.get());

  // Handled after the loop because it frees `hostConn`. It may make this object the host, in which
  // case the host's part below already applies.
  if (hostConn && hostConn->dead) HostLost();
  DropDead();

  if (role == Role::kHost) {
    // The ids are collected first, as RemovePlayer erases from the list being walked. Its
    // broadcasts can overfill a queue, hence the second DropDead.
    std::vector<DPID> late;
    for (const Player& p : players) {
      if (p.awaiting && now > p.deadline) late.push_back(p.info.id);
    }
    for (DPID id : late) RemovePlayer(id);
    DropDead();
  }

  if (enumFd >= 0) {
    if (now - lastRequest >= Ms(settings.enumIntervalMs)) {
      lastRequest = now;
      wire::Writer request(wire::kEnumRequest);
      request.U32(wire::kMagic).Guid(enumApplication);
      sock::SendDatagram(enumFd, request.Datagram(), discoveryIp, discoveryPort);
    }
    found.Expire(now, SessionQuietTime(settings));
  }

  if (migrating) {
    // Cleared before the attempt, so one choice of host is tried once; HostLost sets it again if
    // another is to be tried.
    migrating = false;
    uint32_t ip = migrateIp;
    uint16_t port = migratePort;
    GUID instance = session.instance;
    JoinCredentials credentials;
    // Copies, because JoinHost runs without the lock and CloseSession may wipe the members
    // meanwhile. They are wiped as soon as it returns.
    auth::Key proofKey = verifier;
    auth::SecretKey secret = rejoinSecret;
    credentials.verifier = &proofKey;
    credentials.rejoinId = local;
    credentials.rejoinSecret = &secret;
    credentials.memberPort = memberPort;
    DPID me = local;
    lock.unlock();
    JoinResult j = JoinHost(ip, port, instance, credentials);
    auth::Wipe(secret.data(), secret.size());
    auth::Wipe(proofKey.data(), proofKey.size());
    lock.lock();
    // The session may have been closed, or another opened, during the join; the new socket then
    // belongs to nothing and is closed.
    if (stop || role != Role::kMember || local != me) {
      sock::Close(j.fd);
      return;
    }
    if (j.result != DP_OK) {
      // HostLost needs a connection to end, so an empty one is put in place. It removes the player
      // just tried and picks again: member 12 tries 7, then 9, and then becomes host itself. The
      // list shrinks each time, so this comes to an end.
      hostConn = std::make_unique<Connection>();  // ended at once: the session is lost
      hostConn->fd = -1;
      HostLost();
      return;
    }
    hostConn = std::make_unique<Connection>();
    hostConn->fd = j.fd;
    // Bytes read past the welcome start the next frames and must stay ahead of what is read later.
    hostConn->in = std::move(j.stream);
    hostConn->lastHeard = hostConn->lastSent = Clock::now();
    session = j.session;
    hostPlayer = j.hostPlayer;
    // Players the new host no longer lists are removed and announced as destroyed, since no
    // kPlayerRemoved for them may have reached this member. The local player is kept whatever the
    // list says.
    for (auto it = players.begin(); it != players.end();) {
      bool kept = it->local || std::any_of(j.players.begin(), j.players.end(),
                                           [&](const wire::PlayerInfo& p) { return p.id == it->info.id; });
      if (kept) {
        ++it;
        continue;
      }
      DPID id = it->info.id;
      it = players.erase(it);
      AnnounceDestroyed(id);
    }
  }
}

}  // namespace plat
