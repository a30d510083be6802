/*
 * Implements the public calls of the session service as thin steps over one shared Impl, guarded
 * by its mutex m. Create comes first, then InitializeConnection, which EnumSessions and Open
 * require, and then Open fixes the role as host or member. After that CreatePlayer gives the
 * object its local player, without which Send refuses to work. Outgoing messages are framed with
 * wire::Writer and queued on connections, while Receive takes from the inbox. Slow work, such as
 * deriving a password verifier or joining a host, runs with the mutex released, so the role is
 * checked once the lock is held again.
 */
#include "platform/netplay/direct_play.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/netplay/direct_play_impl.h"

namespace plat {
namespace {

using sock::Clock;

// Layout of the blob: provider GUID in bytes 0 to 15, IPv4 address in 16 to 19, port in 20 to 21,
// and two zero bytes that pad it to 24. MakeConnectionAddress and InitializeConnection must agree
// on these offsets.
constexpr uint32_t kConnectionAddressSize = 24;

const char* ProviderName(const GUID& g) {
  if (g == DPSPGUID_IPX) return "Local network (IPX)";
  if (g == DPSPGUID_TCPIP) return "Internet TCP/IP";
  if (g == DPSPGUID_MODEM) return "Modem";
  return "Serial";
}

// A session that needs a password is hidden unless the caller asks for such sessions. With
// DPENUMSESSIONS_AVAILABLE, closed and full ones are hidden too: 4 of 4 players is full, but a
// maxPlayers of 0 means no limit, so 4 of 0 is still listed.
bool Matches(const wire::SessionInfo& s, uint32_t flags) {
  if ((s.flags & DPSESSION_PASSWORDREQUIRED) && !(flags & DPENUMSESSIONS_PASSWORDREQUIRED)) return false;
  if (flags & DPENUMSESSIONS_AVAILABLE) {
    if (s.flags & (DPSESSION_JOINDISABLED | DPSESSION_NEWPLAYERSDISABLED)) return false;
    if (s.maxPlayers != 0 && s.currentPlayers >= s.maxPlayers) return false;
  }
  return true;
}

// Leaves lpszSessionNameA null, because the description only borrows its name: the caller must
// point it at a string that lives long enough.
DPSESSIONDESC2 ToDesc(const wire::SessionInfo& s) {
  DPSESSIONDESC2 d;
  d.dwFlags = s.flags;
  d.guidInstance = s.instance;
  d.guidApplication = s.application;
  d.dwMaxPlayers = s.maxPlayers;
  d.dwCurrentPlayers = s.currentPlayers;
  d.dwUser1 = s.user[0];
  d.dwUser2 = s.user[1];
  d.dwUser3 = s.user[2];
  d.dwUser4 = s.user[3];
  return d;
}

// Copies `bytes` to a caller's buffer, or reports the size it needs.
HRESULT CopyOut(const void* bytes, uint32_t n, void* buffer, uint32_t* size) {
  if (!size) return DPERR_INVALIDPARAMS;
  // A null buffer counts as too small unless there is nothing to copy, so a caller can ask for the
  // size first. For 12 bytes and a *size of 8, *size becomes 12 and the buffer is left untouched.
  if (*size < n || (!buffer && n > 0)) {
    *size = n;
    return DPERR_BUFFERTOOSMALL;
  }
  // An empty source may come with a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (n) std::memcpy(buffer, bytes, n);
  *size = n;
  return DP_OK;
}

}  // namespace

namespace {
// Never destroyed: objects still running at exit read them.
std::mutex& SettingsMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
// Callers must hold SettingsMutex for as long as they use the reference; the public getter
// therefore hands out a copy.
NetplaySettings& Settings() {
  static auto* settings = new NetplaySettings;
  return *settings;
}

auth::Costs PasswordCosts(const NetplaySettings& settings) {
  return {settings.passwordPasses, settings.passwordMemoryKiB};
}
}  // namespace

NetplaySettings GetNetplaySettings() {
  std::lock_guard lock(SettingsMutex());
  return Settings();
}

void SetNetplaySettings(const NetplaySettings& settings) {
  std::lock_guard lock(SettingsMutex());
  Settings() = settings;
}

std::vector<uint8_t> MakeConnectionAddress(const GUID& provider, const char* dottedAddress, uint16_t port) {
  std::vector<uint8_t> out(kConnectionAddressSize, 0);
  uint32_t ip = sock::ParseAddress(dottedAddress);
  // The fields are copied byte for byte in memory order, and InitializeConnection reads them back
  // the same way, so the port is not converted to network order here.
  std::memcpy(out.data(), &provider, 16);
  std::memcpy(out.data() + 16, &ip, 4);
  std::memcpy(out.data() + 20, &port, 2);
  return out;
}

DirectPlay::DirectPlay() : impl_(std::make_unique<Impl>()) {}
DirectPlay::~DirectPlay() = default;

HRESULT DirectPlay::Create(std::unique_ptr<DirectPlay>* out) {
  if (!auth::Init()) return DPERR_GENERIC;
  out->reset(new DirectPlay());
  // The object is handed out before this check, so *out is set even when the result is
  // DPERR_OUTOFMEMORY.
  return (*out)->impl_->wakeFd >= 0 ? DP_OK : DPERR_OUTOFMEMORY;
}

HRESULT DirectPlay::EnumConnections(const GUID& /*application*/, EnumConnectionsCallback callback, void* context,
                                    uint32_t /*flags*/) {
  // Works on a copy, so the settings mutex is not held while the callback runs and the callback
  // may itself read or replace the settings.
  const NetplaySettings settings = GetNetplaySettings();
  for (const GUID& provider : settings.providers) {
    std::vector<uint8_t> address =
        MakeConnectionAddress(provider, settings.discoveryAddress.c_str(), settings.discoveryPort);
    // The address blob lives for this round of the loop only; a callback that wants it later must
    // copy it. Returning false ends the listing, which still counts as success.
    if (!callback(provider, address.data(), static_cast<uint32_t>(address.size()), ProviderName(provider), 0,
                  context)) {
      break;
    }
  }
  return DP_OK;
}

HRESULT DirectPlay::InitializeConnection(const void* address, uint32_t size) {
  if (!address || size != kConnectionAddressSize) return DPERR_INVALIDPARAMS;
  std::lock_guard lock(impl_->m);
  if (impl_->initialized) return DPERR_ALREADYINITIALIZED;
  const auto* b = static_cast<const uint8_t*>(address);
  std::memcpy(&impl_->provider, b, 16);
  std::memcpy(&impl_->discoveryIp, b + 16, 4);
  std::memcpy(&impl_->discoveryPort, b + 20, 2);
  const std::vector<GUID> providers = GetNetplaySettings().providers;
  // A provider that is not in the settings is refused before initialized is set, so the caller can
  // try again with another address.
  if (std::find(providers.begin(), providers.end(), impl_->provider) == providers.end()) return DPERR_UNAVAILABLE;
  impl_->initialized = true;
  return DP_OK;
}

HRESULT DirectPlay::EnumSessions(const DPSESSIONDESC2& filter, uint32_t timeoutMs, EnumSessionsCallback callback,
                                 void* context, uint32_t flags) {
  std::vector<wire::SessionInfo> listed;
  {
    std::unique_lock lock(impl_->m);
    if (!impl_->initialized) return DPERR_UNINITIALIZED;
    impl_->enumApplication = filter.guidApplication;
    // The socket stays open between asynchronous calls, so a repeated call only lists what has
    // been found in the meantime.
    if (impl_->enumFd < 0) {
      impl_->enumFd = sock::OpenUdp(0, &impl_->enumPort);
      if (impl_->enumFd < 0) return DPERR_GENERIC;
      // Back to the clock's epoch, so the time of a request from an earlier enumeration does not
      // carry over.
      impl_->lastRequest = Clock::time_point();
      impl_->Wake();
    }
    if (!(flags & DPENUMSESSIONS_ASYNC)) {
      // Waits the whole time, 1000 ms when the caller passes 0, with the mutex released so that
      // sessions can be added to the list. Other notifications on changed do not end the wait;
      // only stop does.
      impl_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs ? timeoutMs : 1000),
                              [&] { return impl_->stop; });
    }
    // Matching sessions are copied so that the callbacks run without the mutex and may call back
    // into this object, for example to Open a session.
    for (const FoundSession& f : impl_->found.entries()) {
      bool app = filter.guidApplication.IsNull() || f.info.application == filter.guidApplication;
      if (app && Matches(f.info, flags)) listed.push_back(f.info);
    }
    if (!(flags & DPENUMSESSIONS_ASYNC)) impl_->StopEnumerating();
  }
  uint32_t timeout = timeoutMs;
  for (const wire::SessionInfo& s : listed) {
    DPSESSIONDESC2 desc = ToDesc(s);
    // Points into listed, so the name is valid only during the callback.
    desc.lpszSessionNameA = s.name.c_str();
    if (!callback(&desc, &timeout, 0, context)) return DP_OK;
  }
  // Tells the callback that the list is complete. It is skipped when the callback has ended the
  // listing itself, and its answer here is not used.
  callback(nullptr, &timeout, DPESC_TIMEDOUT, context);
  return DP_OK;
}

HRESULT DirectPlay::Open(const DPSESSIONDESC2& desc, uint32_t flags) {
  Impl& d = *impl_;
  // The password's verifier takes a while to derive: outside the lock.
  auth::Salt salt;
  auth::Key verifier{};
  const auth::Costs costs = PasswordCosts(GetNetplaySettings());
  if (flags & DPOPEN_CREATE) {
    auth::Random(salt.data(), salt.size());
    bool password = desc.lpszPasswordA || (desc.dwFlags & DPSESSION_PASSWORDREQUIRED);
    if (password && !auth::DeriveVerifier(desc.lpszPasswordA, salt, costs, &verifier)) return DPERR_INVALIDPARAMS;
  }
  std::unique_lock lock(d.m);
  if (!d.initialized) return DPERR_UNINITIALIZED;
  if (d.role != Role::kNone) return DPERR_ALREADYINITIALIZED;
  if (flags & DPOPEN_CREATE) {
    wire::SessionInfo& s = d.session;
    s = wire::SessionInfo();
    s.flags = desc.dwFlags;
    // A fresh random identifier for each hosted session; joiners name the session by it.
    auth::Random(&s.instance, sizeof s.instance);
    s.application = desc.guidApplication;
    s.maxPlayers = desc.dwMaxPlayers;
    s.name = desc.lpszSessionNameA ? std::string(desc.lpszSessionNameA).substr(0, wire::kMaxName) : "";
    s.user[0] = desc.dwUser1;
    s.user[1] = desc.dwUser2;
    s.user[2] = desc.dwUser3;
    s.user[3] = desc.dwUser4;
    d.salt = salt;
    d.costs = costs;
    d.verifier = verifier;
    // The session now holds its own copy, so the one on the stack is erased.
    auth::Wipe(verifier.data(), verifier.size());
    d.listenFd = sock::ListenTcp(&d.listenPort);
    d.discoveryFd = sock::OpenUdp(d.discoveryPort, &d.boundDiscoveryPort);
    if (d.listenFd < 0 || d.discoveryFd < 0) {
      d.CloseSession();
      return DPERR_GENERIC;
    }
    // Set only once both sockets are open, and under the same lock, so that no other thread sees a
    // host without them.
    d.role = Role::kHost;
    d.Wake();
    return DP_OK;
  }
  if (!(flags & DPOPEN_JOIN)) return DPERR_INVALIDPARAMS;
  uint32_t ip = 0;
  uint16_t port = 0;
  // The host's address comes from the sessions found, not from desc, so an instance that is not
  // among them cannot be joined.
  if (!LookupFoundSession(desc.guidInstance, &ip, &port)) return DPERR_NOSESSIONS;
  d.memberListenFd = sock::ListenTcp(&d.memberPort);
  if (d.memberListenFd < 0) return DPERR_GENERIC;
  // Joining talks to the host over the network; holding the mutex would block the object's other
  // calls for that time. The caller's password string must stay valid until JoinHost returns.
  lock.unlock();
  JoinCredentials credentials;
  credentials.password = desc.lpszPasswordA;
  credentials.memberPort = d.memberPort;
  JoinResult j = JoinHost(ip, port, desc.guidInstance, credentials);
  lock.lock();
  // Another call may have opened a session while the mutex was free. In that case the finished
  // join is dropped, and both its connection and the listening socket are closed.
  if (j.result != DP_OK || d.role != Role::kNone) {
    sock::Close(j.fd);
    sock::Close(d.memberListenFd);
    d.memberListenFd = -1;
    return j.result != DP_OK ? j.result : DPERR_ALREADYINITIALIZED;
  }
  d.role = Role::kMember;
  d.hostConn = std::make_unique<Connection>();
  d.hostConn->fd = j.fd;
  // Takes over the stream JoinHost was reading, so bytes that arrived behind the join's own
  // messages are not lost.
  d.hostConn->in = std::move(j.stream);
  // Both times start now; left at the epoch, the new connection would look silent for far longer
  // than the keepalive limit.
  d.hostConn->lastHeard = d.hostConn->lastSent = Clock::now();
  d.session = j.session;
  d.verifier = j.verifier;
  // Salt and costs belong to the verifier: SetSessionDesc derives a new password with them if this
  // object later becomes host.
  d.salt = j.salt;
  d.costs = j.costs;
  auth::Wipe(j.verifier.data(), j.verifier.size());
  d.hostPlayer = j.hostPlayer;
  d.players.clear();
  for (wire::PlayerInfo& info : j.players) {
    Player p;
    p.info = std::move(info);
    d.players.push_back(std::move(p));
  }
  d.Wake();
  return DP_OK;
}

HRESULT DirectPlay::Close() {
  std::lock_guard lock(impl_->m);
  impl_->CloseSession();
  return DP_OK;
}

HRESULT DirectPlay::CreatePlayer(DPID* id, const DPNAME* name, WaitEvent* receiveEvent, const void* data,
                                 uint32_t size, uint32_t /*flags*/) {
  Impl& d = *impl_;
  if (!id || size > wire::kMaxPlayerData || (size && !data)) return DPERR_INVALIDPARAMS;
  std::string shortName = name && name->lpszShortNameA ? name->lpszShortNameA : "";
  shortName.resize(std::min<size_t>(shortName.size(), wire::kMaxName));
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::vector<uint8_t> playerData(bytes, bytes + size);
  std::unique_lock lock(d.m);
  if (d.role == Role::kNone) return DPERR_NOCONNECTION;
  // An object has at most one local player at a time; DestroyPlayer makes room for another.
  if (d.local) return DPERR_CANTCREATEPLAYER;
  // The host assigns the id itself and is done at once, while a member has to ask the host and
  // wait for its answer.
  if (d.role == Role::kHost) {
    Player p;
    p.info = {d.NewPlayerId(), shortName, playerData, 0, d.listenPort};
    p.local = true;
    d.players.push_back(p);
    d.local = d.hostPlayer = p.info.id;
    d.receiveEvent = receiveEvent;
    d.Broadcast(wire::Writer(wire::kPlayerAdded).Player(p.info), nullptr);
    *id = d.local;
    return DP_OK;
  }
  if (!d.hostConn) return DPERR_CONNECTIONLOST;
  d.pendingName = shortName;
  d.pendingData = playerData;
  d.pendingEvent = receiveEvent;
  // Cleared under the lock before the request is queued, so that an answer to an earlier request
  // cannot end the wait below.
  d.createAnswered = false;
  // The player's rejoin key: the host lists the public half, the secret half stays here.
  auth::MakeRejoinKeys(&d.pendingKey, &d.rejoinSecret);
  d.Queue(*d.hostConn, wire::Writer(wire::kCreatePlayer)
                           .Text(shortName)
                           .Blob(playerData.data(), playerData.size())
                           .Bytes(d.pendingKey));
  // The wait releases the mutex, which lets the answer be recorded. It also ends when the host
  // connection goes or the object stops.
  bool answered = d.changed.wait_for(lock, std::chrono::milliseconds(GetNetplaySettings().connectTimeoutMs),
                                     [&] { return d.createAnswered || !d.hostConn || d.stop; });
  // The wait succeeds on a lost connection too, so createAnswered has to be checked separately
  // from the time-out.
  if (!answered || !d.createAnswered) return DPERR_CONNECTIONLOST;
  if (d.createdResult != DP_OK) return d.createdResult;
  *id = d.createdId;
  return DP_OK;
}

HRESULT DirectPlay::DestroyPlayer(DPID id) {
  Impl& d = *impl_;
  std::lock_guard lock(d.m);
  // The test for a zero local id matters: without a local player, an id of 0 would otherwise
  // match.
  if (!d.local || id != d.local) return DPERR_INVALIDPLAYER;
  d.players.erase(std::remove_if(d.players.begin(), d.players.end(), [&](const Player& p) { return p.local; }),
                  d.players.end());
  d.local = 0;
  d.receiveEvent = nullptr;
  if (d.role == Role::kHost) {
    d.Broadcast(wire::Writer(wire::kPlayerRemoved).U32(id), nullptr);
  } else if (d.hostConn) {
    d.Queue(*d.hostConn, wire::Writer(wire::kDestroyPlayer));
  }
  return DP_OK;
}

HRESULT DirectPlay::Send(DPID from, DPID to, uint32_t /*flags*/, const void* data, uint32_t size) {
  Impl& d = *impl_;
  if (size > kDpMaxMessageSize) return DPERR_SENDTOOBIG;
  if (size && !data) return DPERR_INVALIDPARAMS;
  std::lock_guard lock(d.m);
  if (!d.local || from != d.local) return DPERR_INVALIDPLAYER;
  // DPID 0 addresses everyone. A single recipient must be a known player other than the sender.
  if (to != DPID_ALLPLAYERS && (to == d.local || !d.FindPlayer(to))) return DPERR_INVALIDPLAYER;
  if (d.role == Role::kMember) {
    if (!d.hostConn || d.hostConn->dead) return DPERR_CONNECTIONLOST;
    std::vector<uint8_t> frame = wire::Writer(wire::kSend).U32(to).Raw(data, size).Frame();
    // The limit counts the whole frame, not just the caller's data. DPERR_BUSY means nothing was
    // queued, so the same message can be sent again.
    if (d.hostConn->out.size() + frame.size() > kOutgoingLimit) return DPERR_BUSY;
    d.Queue(*d.hostConn, frame);
    // Tries to send right away on the caller's thread instead of leaving it to the object's own.
    sock::Flush(d.hostConn->fd, d.hostConn->out);
    return DP_OK;
  }
  std::vector<uint8_t> frame = wire::Writer(wire::kRelay).U32(from).U32(to).Raw(data, size).Frame();
  // Targets are collected first and queued in a second pass, so that one full queue refuses the
  // message before any connection has received it.
  std::vector<Connection*> targets;
  for (auto& c : d.conns) {
    // Connections without a player yet, or already given up, are passed over and do not hold up a
    // send to all.
    if (!c->player || c->dead || (to != DPID_ALLPLAYERS && c->player != to)) continue;
    // All or none: a caller told to try again must not duplicate it for some.
    if (c->out.size() + frame.size() > kOutgoingLimit) return DPERR_BUSY;
    targets.push_back(c.get());
  }
  for (Connection* c : targets) {
    d.Queue(*c, frame);
    sock::Flush(c->fd, c->out);
  }
  return DP_OK;
}

HRESULT DirectPlay::Receive(DPID* from, DPID* to, uint32_t /*flags*/, void* buffer, uint32_t* size) {
  std::lock_guard lock(impl_->m);
  if (impl_->inbox.empty()) return DPERR_NOMESSAGES;
  Message& msg = impl_->inbox.front();
  HRESULT result = CopyOut(msg.bytes.data(), static_cast<uint32_t>(msg.bytes.size()), buffer, size);
  // The message stays at the front of the inbox when the buffer is too small, so the next call can
  // fetch it with a larger one.
  if (result != DP_OK) return result;
  if (from) *from = msg.from;
  if (to) *to = msg.to;
  impl_->inboxBytes -= msg.bytes.size();
  if (auto it = impl_->inboxFrom.find(msg.from); it != impl_->inboxFrom.end()) {
    // The count of waiting bytes per sender is kept from going below zero, since an unsigned value
    // would wrap around to a huge one. An entry that reaches zero is removed.
    it->second -= std::min(it->second, msg.bytes.size());
    if (it->second == 0) impl_->inboxFrom.erase(it);
  }
  impl_->inbox.pop_front();
  if (impl_->readPaused) impl_->Wake();  // a connection may be read again
  return DP_OK;
}

HRESULT DirectPlay::GetSessionDesc(void* buffer, uint32_t* size) {
  std::lock_guard lock(impl_->m);
  if (impl_->role == Role::kNone) return DPERR_NOCONNECTION;
  if (!size) return DPERR_INVALIDPARAMS;
  wire::SessionInfo s = impl_->session;
  s.currentPlayers = static_cast<uint32_t>(impl_->players.size());
  // Room for the description, the name and its terminator: a name of 5 characters needs 6 bytes
  // more than the structure.
  uint32_t need = static_cast<uint32_t>(sizeof(DPSESSIONDESC2) + s.name.size() + 1);
  if (!buffer || *size < need) {
    *size = need;
    return DPERR_BUFFERTOOSMALL;
  }
  auto* bytes = static_cast<uint8_t*>(buffer);
  DPSESSIONDESC2 desc = ToDesc(s);
  // The pointer refers to the caller's own buffer, so a copy of the result made elsewhere still
  // points back here.
  desc.lpszSessionNameA = reinterpret_cast<const char*>(bytes + sizeof desc);
  std::memcpy(bytes, &desc, sizeof desc);
  std::memcpy(bytes + sizeof desc, s.name.c_str(), s.name.size() + 1);
  *size = need;
  return DP_OK;
}

HRESULT DirectPlay::SetSessionDesc(const DPSESSIONDESC2& desc, uint32_t /*flags*/) {
  Impl& d = *impl_;
  auth::Salt salt;
  auth::Costs costs;
  {
    std::lock_guard lock(d.m);
    if (d.role != Role::kHost) return DPERR_ACCESSDENIED;
    // Copied so that the derivation below can run without the mutex; joiners keep using the same
    // salt and costs.
    salt = d.salt;
    costs = d.costs;
  }
  // A new password's verifier, derived outside the lock with the session's salt.
  auth::Key verifier{};
  if (desc.lpszPasswordA && !auth::DeriveVerifier(desc.lpszPasswordA, salt, costs, &verifier)) {
    return DPERR_INVALIDPARAMS;
  }
  std::lock_guard lock(d.m);
  // The role may have changed while the mutex was free, for instance through Close.
  if (d.role != Role::kHost) return DPERR_ACCESSDENIED;
  wire::SessionInfo& s = d.session;
  s.flags = desc.dwFlags;
  s.maxPlayers = desc.dwMaxPlayers;
  if (desc.lpszSessionNameA) s.name = std::string(desc.lpszSessionNameA).substr(0, wire::kMaxName);
  // Without a new password the old verifier stays; the local one is then all zero and must not
  // replace it. A null name likewise keeps the old name, while flags, player limit and user values
  // are always replaced.
  if (desc.lpszPasswordA) d.verifier = verifier;
  auth::Wipe(verifier.data(), verifier.size());
  s.user[0] = desc.dwUser1;
  s.user[1] = desc.dwUser2;
  s.user[2] = desc.dwUser3;
  s.user[3] = desc.dwUser4;
  // The stored count is brought up to date first, because the description is sent to the members
  // as it stands.
  s.currentPlayers = static_cast<uint32_t>(d.players.size());
  d.Broadcast(wire::Writer(wire::kSessionDesc).Session(s), nullptr);
  return DP_OK;
}

HRESULT DirectPlay::GetPlayerData(DPID id, void* buffer, uint32_t* size, uint32_t /*flags*/) {
  std::lock_guard lock(impl_->m);
  Player* p = impl_->FindPlayer(id);
  if (!p) return DPERR_INVALIDPLAYER;
  return CopyOut(p->info.data.data(), static_cast<uint32_t>(p->info.data.size()), buffer, size);
}

HRESULT DirectPlay::GetCaps(DPCAPS* caps, uint32_t /*flags*/) {
  if (!caps) return DPERR_INVALIDPARAMS;
  std::lock_guard lock(impl_->m);
  caps->dwMaxBufferSize = kDpMaxMessageSize;
  caps->dwMaxPlayers = impl_->session.maxPlayers;
  return DP_OK;
}

uint16_t DirectPlay::DiscoveryPort() {
  std::lock_guard lock(impl_->m);
  // The port actually bound, which differs from the configured one when that was 0.
  return impl_->role == Role::kHost ? impl_->boundDiscoveryPort : 0;
}

}  // namespace plat
