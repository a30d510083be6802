// Internal to platform/netplay: the state of one DirectPlay object, guarded
// by its mutex and shared between the caller's threads and the object's own
// socket thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/netplay/direct_play.h"
#include "platform/netplay/session_auth.h"
#include "platform/netplay/sockets.h"
#include "platform/netplay/wire.h"

namespace plat {

struct Connection {
  int fd = -1;
  std::vector<uint8_t> in;
  std::vector<uint8_t> out;
  DPID player = 0;         // host side: the member's player, once created
  bool admitted = false;   // host side: passed the challenge
  bool closing = false;    // close once `out` is flushed
  auth::Nonce nonce{};     // host side: the challenge it was sent
  uint32_t peerIp = 0;
  uint16_t memberPort = 0;
  sock::Clock::time_point lastHeard;
  sock::Clock::time_point lastSent;
};

struct Player {
  wire::PlayerInfo info;
  bool local = false;
  Connection* conn = nullptr;  // host side: the member's connection
  bool awaiting = false;       // a new host waits for its member to come back
  sock::Clock::time_point deadline;
};

struct Message {
  DPID from;
  DPID to;
  std::vector<uint8_t> bytes;
};

struct FoundSession {
  wire::SessionInfo info;
  uint32_t ip = 0;
  uint16_t port = 0;
  sock::Clock::time_point seen;
};

enum class Role { kNone, kHost, kMember };

struct DirectPlay::Impl {
  Impl();
  ~Impl();

  // Socket thread.
  void Run();
  void Service(std::unique_lock<std::mutex>& lock);

  // Everything below runs with `m` held.
  void Wake() { sock::Wake(wakeFd); }
  void Deliver(DPID from, DPID to, std::vector<uint8_t> bytes);
  void SystemMessage(const void* message, size_t size);
  void AnnounceCreated(DPID id);
  void AnnounceDestroyed(DPID id);
  Player* FindPlayer(DPID id);
  DPID NewPlayerId();
  void Queue(Connection& c, const wire::Writer& frame);
  void Broadcast(const wire::Writer& frame, const Connection* except);
  void RemovePlayer(DPID id);  // host: tells the members and this machine
  void Drop(Connection* c);    // host: a member's connection ended
  void HostLost();             // member: the connection to the host ended
  void BecomeHost();
  void HandleHostFrame(Connection& c, const std::vector<uint8_t>& frame);
  void HandleMemberFrame(const std::vector<uint8_t>& frame);
  void HandleDiscovery();
  void HandleEnumReplies();
  void Admit(Connection& c);
  wire::Writer WelcomeFrame();
  void CloseSession();
  void StopEnumerating();

  std::mutex m;
  std::condition_variable changed;

  bool initialized = false;
  GUID provider;
  uint32_t discoveryIp = 0;
  uint16_t discoveryPort = 0;

  Role role = Role::kNone;
  wire::SessionInfo session;
  auth::Key key{};    // host: derived from the password; member: unused
  auth::Salt salt{};
  auth::Key token{};  // proves a member to a new host
  std::vector<Player> players;
  DPID local = 0;
  WaitEvent* receiveEvent = nullptr;
  std::deque<Message> inbox;

  // Hosting.
  int listenFd = -1;
  uint16_t listenPort = 0;
  int discoveryFd = -1;
  uint16_t boundDiscoveryPort = 0;
  std::vector<std::unique_ptr<Connection>> conns;

  // Membership.
  std::unique_ptr<Connection> hostConn;
  int memberListenFd = -1;
  uint16_t memberPort = 0;
  DPID hostPlayer = 0;
  bool migrating = false;  // connect to the new host outside the lock
  uint32_t migrateIp = 0;
  uint16_t migratePort = 0;

  // Enumeration.
  int enumFd = -1;
  uint16_t enumPort = 0;
  GUID enumApplication;
  sock::Clock::time_point lastRequest;
  std::vector<FoundSession> found;

  // A member's player being created by the host.
  std::string pendingName;
  std::vector<uint8_t> pendingData;
  WaitEvent* pendingEvent = nullptr;
  bool createAnswered = false;
  DPID createdId = 0;
  HRESULT createdResult = DP_OK;

  int wakeFd = -1;
  bool stop = false;
  std::thread thread;
};

// Sessions any object of this process has found, by instance: another
// object may open one it has not listed itself (the game lists sessions on
// one object and reads a host's data with another).
void NoteFoundSession(const GUID& instance, uint32_t ip, uint16_t port);
bool LookupFoundSession(const GUID& instance, uint32_t* ip, uint16_t* port);

// Joins a session: connects, answers the challenge and reads the welcome,
// outside the lock. `rejoinId` 0 joins (or peeks) with the password; another
// id comes back to a new host with the session token.
struct JoinResult {
  HRESULT result = DP_OK;
  int fd = -1;
  std::vector<uint8_t> stream;  // bytes read beyond the welcome
  wire::SessionInfo session;
  auth::Key key{};
  auth::Salt salt{};
  auth::Key token{};
  DPID hostPlayer = 0;
  std::vector<wire::PlayerInfo> players;
};
JoinResult JoinHost(uint32_t ip, uint16_t port, const GUID& instance, const char* password, const auth::Key* token,
                    DPID rejoinId, uint16_t memberPort);

}  // namespace plat
