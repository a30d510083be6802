// The local-network session service in DirectPlay's place: service providers,
// sessions of one application identifier found by UDP discovery, hosted and
// joined (with a password proven both ways without being sent; see
// session_auth.h), players with their data, guaranteed messages to one
// player or all, and the system messages (player created or destroyed, host,
// session lost) made only here, never taken from the wire.
//
// A session is a star: every joiner holds one TCP connection to the host,
// which relays messages between joiners and stamps each with the sender of
// the connection it came on. A connection silent for longer than the
// keepalive limit counts as lost, and its player as destroyed. When the host
// goes and the session lets the host migrate, the remaining player with the
// lowest id becomes host: it receives DPSYS_HOST, and the others connect to
// it, each proving its player with a key only it holds.
//
// Every queue is bounded: a member that falls too far behind is dropped (the
// others are told its player is destroyed), and a receiver that does not
// take its messages stops reading until it does. Connections that have not
// joined are few and short-lived, and discovery is answered sparingly.
//
// Each object runs one thread of its own for its sockets; its calls may come
// from any thread. Several objects may live in one process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/netplay/dp_results.h"
#include "platform/netplay/wait_event.h"

namespace plat {

struct GUID {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  uint8_t data4[8] = {};
  bool operator==(const GUID&) const = default;
  bool IsNull() const { return *this == GUID(); }
};
static_assert(sizeof(GUID) == 16);

using DPID = uint32_t;
constexpr DPID DPID_SYSMSG = 0;
constexpr DPID DPID_ALLPLAYERS = 0;

// Service providers. Both run this service over IPv4; the local-network one
// stands where the game looks for its LAN mode.
constexpr GUID DPSPGUID_TCPIP = {0x6E2B1C01, 0x5A3D, 0x4F60, {0x9A, 0x10, 0x46, 0x45, 0x4E, 0x48, 0x4F, 0x01}};
constexpr GUID DPSPGUID_IPX = {0x6E2B1C02, 0x5A3D, 0x4F60, {0x9A, 0x10, 0x46, 0x45, 0x4E, 0x48, 0x4F, 0x02}};
constexpr GUID DPSPGUID_MODEM = {0x6E2B1C03, 0x5A3D, 0x4F60, {0x9A, 0x10, 0x46, 0x45, 0x4E, 0x48, 0x4F, 0x03}};
constexpr GUID DPSPGUID_SERIAL = {0x6E2B1C04, 0x5A3D, 0x4F60, {0x9A, 0x10, 0x46, 0x45, 0x4E, 0x48, 0x4F, 0x04}};

// Session flags.
constexpr uint32_t DPSESSION_NEWPLAYERSDISABLED = 0x0001;
constexpr uint32_t DPSESSION_MIGRATEHOST = 0x0004;
constexpr uint32_t DPSESSION_JOINDISABLED = 0x0020;
constexpr uint32_t DPSESSION_KEEPALIVE = 0x0040;
constexpr uint32_t DPSESSION_PASSWORDREQUIRED = 0x0400;
constexpr uint32_t DPSESSION_DIRECTPLAYPROTOCOL = 0x2000;

// EnumSessions flags and the callback's time-out flag.
constexpr uint32_t DPENUMSESSIONS_AVAILABLE = 0x0001;
constexpr uint32_t DPENUMSESSIONS_ASYNC = 0x0010;
constexpr uint32_t DPENUMSESSIONS_PASSWORDREQUIRED = 0x0040;
constexpr uint32_t DPESC_TIMEDOUT = 0x0001;

constexpr uint32_t DPOPEN_JOIN = 0x0001;
constexpr uint32_t DPOPEN_CREATE = 0x0002;
constexpr uint32_t DPSEND_GUARANTEED = 0x0001;
constexpr uint32_t DPRECEIVE_ALL = 0x0001;

// System messages, from DPID_SYSMSG.
constexpr uint32_t DPSYS_CREATEPLAYERORGROUP = 0x0003;
constexpr uint32_t DPSYS_DESTROYPLAYERORGROUP = 0x0005;
constexpr uint32_t DPSYS_SESSIONLOST = 0x0031;
constexpr uint32_t DPSYS_HOST = 0x0101;
constexpr uint32_t DPPLAYERTYPE_PLAYER = 1;

struct DPMSG_GENERIC {
  uint32_t dwType;
};
struct DPMSG_CREATEPLAYERORGROUP {
  uint32_t dwType;
  uint32_t dwPlayerType;
  DPID dpId;
  uint32_t dwCurrentPlayers;
};
struct DPMSG_DESTROYPLAYERORGROUP {
  uint32_t dwType;
  uint32_t dwPlayerType;
  DPID dpId;
};
static_assert(sizeof(DPMSG_CREATEPLAYERORGROUP) == 16 && sizeof(DPMSG_DESTROYPLAYERORGROUP) == 12);

// The largest message a guaranteed send carries.
constexpr uint32_t kDpMaxMessageSize = 65536;

struct DPSESSIONDESC2 {
  uint32_t dwSize = sizeof(DPSESSIONDESC2);
  uint32_t dwFlags = 0;
  GUID guidInstance;
  GUID guidApplication;
  uint32_t dwMaxPlayers = 0;
  uint32_t dwCurrentPlayers = 0;
  const char* lpszSessionNameA = nullptr;
  // Given to Open and SetSessionDesc only; the service keeps no copy of it
  // and never hands one out.
  const char* lpszPasswordA = nullptr;
  uint32_t dwReserved1 = 0;
  uint32_t dwReserved2 = 0;
  uint32_t dwUser1 = 0;
  uint32_t dwUser2 = 0;
  uint32_t dwUser3 = 0;
  uint32_t dwUser4 = 0;
};

struct DPNAME {
  uint32_t dwSize = sizeof(DPNAME);
  uint32_t dwFlags = 0;
  const char* lpszShortNameA = nullptr;
  const char* lpszLongNameA = nullptr;
};

struct DPCAPS {
  uint32_t dwMaxBufferSize = 0;  // the largest guaranteed message
  uint32_t dwMaxPlayers = 0;
};

// Where a provider looks for sessions: a broadcast or unicast address and a
// discovery port (0 on the host: any free port, read back with DiscoveryPort).
// The address blob that EnumConnections lists and InitializeConnection takes.
std::vector<uint8_t> MakeConnectionAddress(const GUID& provider, const char* dottedAddress, uint16_t port);

// Settings of the service, for the whole process; read as a whole and
// replaced as a whole, from any thread.
struct NetplaySettings {
  std::string discoveryAddress = "255.255.255.255";
  uint16_t discoveryPort = 47625;
  uint32_t keepaliveMs = 1000;      // a silent connection sends this often
  uint32_t lostAfterMs = 10000;     // silence after which a connection is lost
  uint32_t enumIntervalMs = 500;    // discovery requests while enumerating
  uint32_t connectTimeoutMs = 5000;
  std::vector<GUID> providers = {DPSPGUID_TCPIP, DPSPGUID_IPX};
  // The work of deriving a session password's verifier (argon2id): passes
  // and memory in KiB, libsodium's interactive costs. A host sends its costs
  // with its challenge; joiners accept up to the moderate ones.
  uint32_t passwordPasses = 2;
  uint32_t passwordMemoryKiB = 64 * 1024;
  // Connections to a host that have not joined yet: at most this many, and
  // at most `maxPendingJoinsPerAddress` from one address. A new one pushes
  // out one of its own address when that holds its share, else, when all are
  // taken, one of the address holding the most; among those, one of the
  // stage (before or after its share) that holds more of them, the one
  // longest at it. Each is closed when it has not joined in time.
  uint32_t maxPendingJoins = 32;
  uint32_t maxPendingJoinsPerAddress = 4;
  uint32_t joinDeadlineMs = 10000;
};
NetplaySettings GetNetplaySettings();
void SetNetplaySettings(const NetplaySettings& settings);

class DirectPlay {
 public:
  using EnumConnectionsCallback = bool (*)(const GUID& provider, const void* address, uint32_t size,
                                           const char* shortName, uint32_t flags, void* context);
  // `desc` is null with DPESC_TIMEDOUT once the sessions found so far are listed.
  using EnumSessionsCallback = bool (*)(const DPSESSIONDESC2* desc, uint32_t* timeout, uint32_t flags,
                                        void* context);

  static HRESULT Create(std::unique_ptr<DirectPlay>* out);
  ~DirectPlay();
  DirectPlay(const DirectPlay&) = delete;
  DirectPlay& operator=(const DirectPlay&) = delete;

  HRESULT EnumConnections(const GUID& application, EnumConnectionsCallback callback, void* context, uint32_t flags);
  HRESULT InitializeConnection(const void* address, uint32_t size);
  HRESULT EnumSessions(const DPSESSIONDESC2& filter, uint32_t timeoutMs, EnumSessionsCallback callback,
                       void* context, uint32_t flags);
  HRESULT Open(const DPSESSIONDESC2& desc, uint32_t flags);
  HRESULT Close();
  HRESULT CreatePlayer(DPID* id, const DPNAME* name, WaitEvent* receiveEvent, const void* data, uint32_t size,
                       uint32_t flags);
  HRESULT DestroyPlayer(DPID id);
  HRESULT Send(DPID from, DPID to, uint32_t flags, const void* data, uint32_t size);
  // The oldest message: DPERR_NOMESSAGES when none, DPERR_BUFFERTOOSMALL with
  // the size needed in *size when it does not fit.
  HRESULT Receive(DPID* from, DPID* to, uint32_t flags, void* buffer, uint32_t* size);
  // The session's description followed by its name, which the description
  // points at; DPERR_BUFFERTOOSMALL with the size needed.
  HRESULT GetSessionDesc(void* buffer, uint32_t* size);
  HRESULT SetSessionDesc(const DPSESSIONDESC2& desc, uint32_t flags);
  HRESULT GetPlayerData(DPID id, void* buffer, uint32_t* size, uint32_t flags);
  HRESULT GetCaps(DPCAPS* caps, uint32_t flags);

  // The host's discovery port (0 when not hosting).
  uint16_t DiscoveryPort();

  struct Impl;

 private:
  DirectPlay();
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
