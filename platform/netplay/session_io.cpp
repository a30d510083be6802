// The socket thread of a DirectPlay object and the protocol it speaks: the
// host answers discovery, admits members by challenge, creates and removes
// their players and relays their messages; a member follows the host's
// player list and takes its relayed messages. System messages are made here
// from what happens, never taken from the wire.
#include <algorithm>

#include "platform/netplay/direct_play_impl.h"

namespace plat {
namespace {

using sock::Clock;

std::chrono::milliseconds Ms(uint32_t ms) { return std::chrono::milliseconds(ms); }

auth::Nonce ReadNonce(wire::Reader& r) {
  auth::Nonce n{};
  r.Raw(n.data(), n.size());
  return n;
}

struct KnownSession {
  GUID instance;
  uint32_t ip;
  uint16_t port;
};
std::mutex gKnownMutex;
std::vector<KnownSession> gKnown;

}  // namespace

void NoteFoundSession(const GUID& instance, uint32_t ip, uint16_t port) {
  std::lock_guard lock(gKnownMutex);
  for (KnownSession& k : gKnown) {
    if (k.instance == instance) {
      k.ip = ip;
      k.port = port;
      return;
    }
  }
  if (gKnown.size() >= 256) gKnown.erase(gKnown.begin());
  gKnown.push_back({instance, ip, port});
}

bool LookupFoundSession(const GUID& instance, uint32_t* ip, uint16_t* port) {
  std::lock_guard lock(gKnownMutex);
  for (const KnownSession& k : gKnown) {
    if (k.instance == instance) {
      *ip = k.ip;
      *port = k.port;
      return true;
    }
  }
  return false;
}

DirectPlay::Impl::Impl() : wakeFd(sock::MakeWakeFd()) {
  thread = std::thread([this] { Run(); });
}

DirectPlay::Impl::~Impl() {
  {
    std::lock_guard lock(m);
    stop = true;
    Wake();
  }
  thread.join();
  std::lock_guard lock(m);
  CloseSession();
  StopEnumerating();
  sock::Close(wakeFd);
}

void DirectPlay::Impl::Run() {
  std::unique_lock lock(m);
  while (!stop) Service(lock);
}

void DirectPlay::Impl::Deliver(DPID from, DPID to, std::vector<uint8_t> bytes) {
  inbox.push_back({from, to, std::move(bytes)});
  if (receiveEvent) receiveEvent->Set();
}

void DirectPlay::Impl::SystemMessage(const void* message, size_t size) {
  if (!local) return;
  const auto* b = static_cast<const uint8_t*>(message);
  Deliver(DPID_SYSMSG, local, std::vector<uint8_t>(b, b + size));
}

void DirectPlay::Impl::AnnounceCreated(DPID id) {
  DPMSG_CREATEPLAYERORGROUP msg{DPSYS_CREATEPLAYERORGROUP, DPPLAYERTYPE_PLAYER, id,
                                static_cast<uint32_t>(players.size())};
  SystemMessage(&msg, sizeof msg);
}

void DirectPlay::Impl::AnnounceDestroyed(DPID id) {
  DPMSG_DESTROYPLAYERORGROUP msg{DPSYS_DESTROYPLAYERORGROUP, DPPLAYERTYPE_PLAYER, id};
  SystemMessage(&msg, sizeof msg);
}

Player* DirectPlay::Impl::FindPlayer(DPID id) {
  for (Player& p : players) {
    if (p.info.id == id) return &p;
  }
  return nullptr;
}

DPID DirectPlay::Impl::NewPlayerId() {
  for (;;) {
    DPID id;
    auth::Random(&id, sizeof id);
    if (id != 0 && id != 0xFFFFFFFFu && !FindPlayer(id)) return id;
  }
}

void DirectPlay::Impl::Queue(Connection& c, const wire::Writer& frame) {
  std::vector<uint8_t> bytes = frame.Frame();
  c.out.insert(c.out.end(), bytes.begin(), bytes.end());
  c.lastSent = Clock::now();
  Wake();
}

void DirectPlay::Impl::Broadcast(const wire::Writer& frame, const Connection* except) {
  for (auto& c : conns) {
    if (c.get() != except && c->admitted) Queue(*c, frame);
  }
}

void DirectPlay::Impl::RemovePlayer(DPID id) {
  auto it = std::find_if(players.begin(), players.end(), [&](const Player& p) { return p.info.id == id; });
  if (it == players.end()) return;
  if (it->conn) it->conn->player = 0;
  players.erase(it);
  Broadcast(wire::Writer(wire::kPlayerRemoved).U32(id), nullptr);
  AnnounceDestroyed(id);
}

void DirectPlay::Impl::Drop(Connection* c) {
  if (c->player) RemovePlayer(c->player);
  sock::Close(c->fd);
  conns.erase(std::remove_if(conns.begin(), conns.end(), [&](const auto& x) { return x.get() == c; }), conns.end());
}

void DirectPlay::Impl::HostLost() {
  sock::Close(hostConn->fd);
  hostConn.reset();
  DPID old = hostPlayer;
  if ((session.flags & DPSESSION_MIGRATEHOST) && local) {
    players.erase(std::remove_if(players.begin(), players.end(), [&](const Player& p) { return p.info.id == old; }),
                  players.end());
    AnnounceDestroyed(old);
    DPID next = local;
    for (const Player& p : players) next = std::min(next, p.info.id);
    if (next == local) {
      BecomeHost();
    } else {
      Player* p = FindPlayer(next);
      hostPlayer = next;
      migrating = true;
      migrateIp = p->info.ip;
      migratePort = p->info.port;
    }
    return;
  }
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

void DirectPlay::Impl::BecomeHost() {
  role = Role::kHost;
  hostPlayer = local;
  listenFd = memberListenFd;
  listenPort = memberPort;
  memberListenFd = -1;
  discoveryFd = sock::OpenUdp(discoveryPort, &boundDiscoveryPort);
  auto deadline = Clock::now() + Ms(GetNetplaySettings().lostAfterMs);
  for (Player& p : players) {
    if (p.local) continue;
    p.awaiting = true;
    p.deadline = deadline;
  }
  DPMSG_GENERIC host{DPSYS_HOST};
  SystemMessage(&host, sizeof host);
}

wire::Writer DirectPlay::Impl::WelcomeFrame() {
  session.currentPlayers = static_cast<uint32_t>(players.size());
  wire::Writer w(wire::kWelcome);
  w.Session(session).Raw(salt.data(), salt.size()).Raw(key.data(), key.size()).Raw(token.data(), token.size());
  w.U32(hostPlayer).U32(static_cast<uint32_t>(players.size()));
  for (const Player& p : players) w.Player(p.info);
  return w;
}

void DirectPlay::Impl::Admit(Connection& c) {
  c.admitted = true;
  Queue(c, WelcomeFrame());
}

void DirectPlay::Impl::HandleHostFrame(Connection& c, const std::vector<uint8_t>& frame) {
  wire::Reader r(frame.data() + 1, frame.size() - 1);
  uint8_t kind = frame[0];
  auto refuse = [&](HRESULT result) {
    Queue(c, wire::Writer(wire::kRefused).U32(static_cast<uint32_t>(result)));
    c.closing = true;
  };
  if (!c.admitted) {
    if (kind == wire::kHello) {
      auth::Proof proof = ReadNonce(r);
      uint16_t port = r.U16();
      if (!r.AtEnd()) return refuse(DPERR_GENERIC);
      if ((session.flags & DPSESSION_PASSWORDREQUIRED) && !auth::Verify(key, c.nonce, session.instance, proof)) {
        return refuse(DPERR_INVALIDPASSWORD);
      }
      if (session.flags & DPSESSION_JOINDISABLED) return refuse(DPERR_NONEWPLAYERS);
      c.memberPort = port;
      return Admit(c);
    }
    if (kind == wire::kRejoin) {
      DPID id = r.U32();
      auth::Proof proof = ReadNonce(r);
      uint16_t port = r.U16();
      Player* p = FindPlayer(id);
      if (!r.AtEnd() || !p || !p->awaiting || !auth::Verify(token, c.nonce, session.instance, proof)) {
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
      if (!r.AtEnd()) break;
      bool full = session.maxPlayers != 0 && players.size() >= session.maxPlayers;
      if (c.player || full || (session.flags & (DPSESSION_JOINDISABLED | DPSESSION_NEWPLAYERSDISABLED))) {
        Queue(c, wire::Writer(wire::kCreated).U32(0).U32(static_cast<uint32_t>(DPERR_CANTCREATEPLAYER)));
        return;
      }
      Player p;
      p.info = {NewPlayerId(), std::move(name), std::move(data), c.peerIp, c.memberPort};
      p.conn = &c;
      c.player = p.info.id;
      players.push_back(p);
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
      if (!r.ok() || from == 0 || bytes.size() > kDpMaxMessageSize) return;
      wire::Writer relay(wire::kRelay);
      relay.U32(from).U32(to).Raw(bytes.data(), bytes.size());
      if (to == DPID_ALLPLAYERS) {
        for (auto& other : conns) {
          if (other.get() != &c && other->player) Queue(*other, relay);
        }
        if (local) Deliver(from, local, std::move(bytes));
      } else if (to == local) {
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

void DirectPlay::Impl::HandleMemberFrame(const std::vector<uint8_t>& frame) {
  wire::Reader r(frame.data() + 1, frame.size() - 1);
  switch (frame[0]) {
    case wire::kPlayerAdded: {
      wire::PlayerInfo info = r.Player();
      if (r.AtEnd() && info.id != local && !FindPlayer(info.id)) {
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
      if (!r.AtEnd() || createAnswered) return;
      createAnswered = true;
      createdResult = result != DP_OK || id == 0 ? (result ? result : DPERR_CANTCREATEPLAYER) : DP_OK;
      createdId = createdResult == DP_OK ? id : 0;
      if (createdId) {
        // The player exists from here on: messages to it may follow at once.
        Player p;
        p.info = {createdId, pendingName, pendingData, 0, 0};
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

void DirectPlay::Impl::HandleDiscovery() {
  uint8_t buffer[512];
  uint32_t ip;
  uint16_t port;
  for (long n; (n = sock::ReceiveDatagram(discoveryFd, buffer, sizeof buffer, &ip, &port)) >= 0;) {
    if (n < 1 || buffer[0] != wire::kEnumRequest) continue;
    wire::Reader r(buffer + 1, static_cast<size_t>(n) - 1);
    uint32_t magic = r.U32();
    GUID application = r.Guid();
    if (!r.AtEnd() || magic != wire::kMagic) continue;
    if (!application.IsNull() && !(application == session.application)) continue;
    session.currentPlayers = static_cast<uint32_t>(players.size());
    wire::Writer reply(wire::kEnumReply);
    reply.U32(wire::kMagic).Session(session).U16(listenPort);
    sock::SendDatagram(discoveryFd, reply.Datagram(), ip, port);
  }
}

void DirectPlay::Impl::HandleEnumReplies() {
  uint8_t buffer[1024];
  uint32_t ip;
  uint16_t port;
  for (long n; (n = sock::ReceiveDatagram(enumFd, buffer, sizeof buffer, &ip, &port)) >= 0;) {
    if (n < 1 || buffer[0] != wire::kEnumReply) continue;
    wire::Reader r(buffer + 1, static_cast<size_t>(n) - 1);
    uint32_t magic = r.U32();
    wire::SessionInfo info = r.Session();
    uint16_t tcpPort = r.U16();
    if (!r.AtEnd() || magic != wire::kMagic || tcpPort == 0) continue;
    auto it = std::find_if(found.begin(), found.end(),
                           [&](const FoundSession& f) { return f.info.instance == info.instance; });
    if (it == found.end()) it = found.insert(found.end(), FoundSession());
    it->info = std::move(info);
    it->ip = ip;
    it->port = tcpPort;
    it->seen = Clock::now();
    NoteFoundSession(it->info.instance, ip, tcpPort);
  }
}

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
  local = 0;
  receiveEvent = nullptr;
  hostPlayer = 0;
  migrating = false;
  role = Role::kNone;
  auth::Wipe(key.data(), key.size());
  auth::Wipe(token.data(), token.size());
  changed.notify_all();
}

void DirectPlay::Impl::StopEnumerating() {
  sock::Close(enumFd);
  enumFd = -1;
  found.clear();
}

void DirectPlay::Impl::Service(std::unique_lock<std::mutex>& lock) {
  const NetplaySettings settings = GetNetplaySettings();
  std::vector<sock::PollEntry> entries;
  std::vector<Connection*> watched;
  auto watch = [&](int fd, bool write, Connection* c) {
    if (fd < 0) return;
    entries.push_back({fd, write});
    watched.push_back(c);
  };
  if (role == Role::kHost) {
    watch(listenFd, false, nullptr);
    watch(discoveryFd, false, nullptr);
    for (auto& c : conns) watch(c->fd, !c->out.empty(), c.get());
  }
  if (hostConn) watch(hostConn->fd, !hostConn->out.empty(), hostConn.get());
  watch(enumFd, false, nullptr);

  lock.unlock();
  sock::Poll(entries, wakeFd, 100);
  lock.lock();
  if (stop) return;
  sock::DrainWake(wakeFd);
  auto now = Clock::now();

  auto alive = [&](Connection* c) {
    if (c == hostConn.get()) return true;
    return std::any_of(conns.begin(), conns.end(), [&](const auto& x) { return x.get() == c; });
  };
  std::vector<Connection*> dead;
  std::vector<uint8_t> frame;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].ready) continue;
    Connection* c = watched[i];
    int fd = entries[i].fd;
    if (!c) {
      if (fd == listenFd && role == Role::kHost) {
        uint32_t ip;
        for (int nfd; (nfd = sock::Accept(listenFd, &ip)) >= 0;) {
          auto conn = std::make_unique<Connection>();
          conn->fd = nfd;
          conn->peerIp = ip;
          conn->lastHeard = now;
          auth::Random(conn->nonce.data(), conn->nonce.size());
          Queue(*conn, wire::Writer(wire::kChallenge)
                           .Raw(conn->nonce.data(), conn->nonce.size())
                           .Raw(salt.data(), salt.size())
                           .Guid(session.instance));
          conns.push_back(std::move(conn));
        }
      } else if (fd == discoveryFd && role == Role::kHost) {
        HandleDiscovery();
      } else if (fd == enumFd) {
        HandleEnumReplies();
      }
      continue;
    }
    if (!alive(c) || c->fd != fd) continue;
    size_t before = c->in.size();
    bool ok = sock::ReadAvailable(c->fd, c->in, wire::kMaxFrame);
    if (c->in.size() != before) c->lastHeard = now;
    for (int got; ok && (got = wire::TakeFrame(c->in, &frame)) != 0;) {
      if (got < 0) {
        ok = false;
        break;
      }
      if (c == hostConn.get()) {
        HandleMemberFrame(frame);
      } else {
        HandleHostFrame(*c, frame);
      }
    }
    if (!ok) dead.push_back(c);
  }

  auto tend = [&](Connection* c) {
    if (std::find(dead.begin(), dead.end(), c) != dead.end()) return;
    if (c->out.empty() && now - c->lastSent >= Ms(settings.keepaliveMs)) Queue(*c, wire::Writer(wire::kKeepalive));
    bool ok = sock::Flush(c->fd, c->out);
    if (!ok || now - c->lastHeard > Ms(settings.lostAfterMs) || (c->closing && c->out.empty())) dead.push_back(c);
  };
  for (auto& c : conns) tend(c.get());
  if (hostConn) tend(hostConn.get());

  for (Connection* c : dead) {
    if (c == hostConn.get()) {
      HostLost();
    } else if (alive(c)) {
      Drop(c);
    }
  }

  if (role == Role::kHost) {
    std::vector<DPID> late;
    for (const Player& p : players) {
      if (p.awaiting && now > p.deadline) late.push_back(p.info.id);
    }
    for (DPID id : late) RemovePlayer(id);
  }

  if (enumFd >= 0) {
    if (now - lastRequest >= Ms(settings.enumIntervalMs)) {
      lastRequest = now;
      wire::Writer request(wire::kEnumRequest);
      request.U32(wire::kMagic).Guid(enumApplication);
      sock::SendDatagram(enumFd, request.Datagram(), discoveryIp, discoveryPort);
    }
    auto keep = Ms(std::max(2000u, settings.enumIntervalMs * 4));
    found.erase(std::remove_if(found.begin(), found.end(), [&](const FoundSession& f) { return now - f.seen > keep; }),
                found.end());
  }

  if (migrating) {
    migrating = false;
    uint32_t ip = migrateIp;
    uint16_t port = migratePort;
    GUID instance = session.instance;
    auth::Key proofKey = token;
    DPID me = local;
    uint16_t mine = memberPort;
    lock.unlock();
    JoinResult j = JoinHost(ip, port, instance, nullptr, &proofKey, me, mine);
    lock.lock();
    if (stop || role != Role::kMember || local != me) {
      sock::Close(j.fd);
      return;
    }
    if (j.result != DP_OK) {
      hostConn = std::make_unique<Connection>();  // ended at once: the session is lost
      hostConn->fd = -1;
      HostLost();
      return;
    }
    hostConn = std::make_unique<Connection>();
    hostConn->fd = j.fd;
    hostConn->in = std::move(j.stream);
    hostConn->lastHeard = hostConn->lastSent = Clock::now();
    session = j.session;
    hostPlayer = j.hostPlayer;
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

JoinResult JoinHost(uint32_t ip, uint16_t port, const GUID& instance, const char* password, const auth::Key* token,
                    DPID rejoinId, uint16_t memberPort) {
  JoinResult out;
  auto deadline = Clock::now() + Ms(GetNetplaySettings().connectTimeoutMs);
  int fd = sock::Connect(ip, port, deadline);
  if (fd < 0) {
    out.result = DPERR_NOCONNECTION;
    return out;
  }
  auto fail = [&](HRESULT result) {
    sock::Close(fd);
    out.fd = -1;
    out.result = result;
    return out;
  };
  std::vector<uint8_t> frame;
  if (!sock::ReadFrame(fd, out.stream, &frame, deadline) || frame[0] != wire::kChallenge) {
    return fail(DPERR_NOCONNECTION);
  }
  wire::Reader challenge(frame.data() + 1, frame.size() - 1);
  auth::Nonce nonce = ReadNonce(challenge);
  auth::Salt salt{};
  challenge.Raw(salt.data(), salt.size());
  GUID offered = challenge.Guid();
  if (!challenge.AtEnd() || !(offered == instance)) return fail(DPERR_NOSESSIONS);

  std::vector<uint8_t> answer;
  if (rejoinId) {
    auth::Proof proof = auth::Prove(*token, nonce, instance);
    answer = wire::Writer(wire::kRejoin).U32(rejoinId).Raw(proof.data(), proof.size()).U16(memberPort).Frame();
  } else {
    auth::Key key = auth::DeriveKey(password, salt);
    auth::Proof proof = auth::Prove(key, nonce, instance);
    auth::Wipe(key.data(), key.size());
    answer = wire::Writer(wire::kHello).Raw(proof.data(), proof.size()).U16(memberPort).Frame();
  }
  if (!sock::SendAll(fd, answer, deadline) || !sock::ReadFrame(fd, out.stream, &frame, deadline)) {
    return fail(DPERR_NOCONNECTION);
  }
  wire::Reader r(frame.data() + 1, frame.size() - 1);
  if (frame[0] == wire::kRefused) {
    HRESULT result = static_cast<HRESULT>(r.U32());
    return fail(r.AtEnd() && result != DP_OK ? result : DPERR_GENERIC);
  }
  if (frame[0] != wire::kWelcome) return fail(DPERR_GENERIC);
  out.session = r.Session();
  auth::Key key{};
  r.Raw(salt.data(), salt.size());
  r.Raw(key.data(), key.size());
  r.Raw(out.token.data(), out.token.size());
  out.hostPlayer = r.U32();
  uint32_t count = r.U32();
  for (uint32_t i = 0; r.ok() && i < count && i < 256; ++i) out.players.push_back(r.Player());
  if (!r.AtEnd() || !(out.session.instance == instance)) return fail(DPERR_GENERIC);
  out.fd = fd;
  out.key = key;
  out.salt = salt;
  return out;
}

}  // namespace plat
