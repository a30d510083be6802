// Internal to platform/netplay: the state of one DirectPlay object, guarded
// by its mutex and shared between the caller's threads and the object's own
// socket thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/netplay/byte_queue.h"
#include "platform/netplay/direct_play.h"
#include "platform/netplay/session_auth.h"
#include "platform/netplay/session_table.h"
#include "platform/netplay/sockets.h"
#include "platform/netplay/wire.h"

namespace plat {

// Bytes one connection may have waiting to be sent, and bytes of messages
// waiting for the local player (in all, and from one member).
constexpr size_t kOutgoingLimit = 8u << 20;
constexpr size_t kInboxLimit = 8u << 20;
constexpr size_t kInboxPerMember = 4u << 20;

struct Connection {
  int fd = -1;
  ByteQueue in;
  ByteQueue out;
  DPID player = 0;         // host side: the member's player, once created
  bool admitted = false;   // host side: passed the password exchange
  bool shared = false;     // host side: the member's share came and the host's proof went
  bool closing = false;    // close once `out` is flushed
  bool dead = false;       // to be dropped: failed, silent, or too far behind
  auth::Handshake handshake;  // host side
  auth::Key sessionKey{};     // host side
  uint32_t peerIp = 0;
  uint16_t memberPort = 0;
  sock::Clock::time_point accepted;
  sock::Clock::time_point stageSince;  // host side: accepted, or since its share came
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

// Replies to discovery, counted per asking address over the last second.
class DiscoveryThrottle {
 public:
  static constexpr uint32_t kPerAddress = 4;
  static constexpr uint32_t kInAll = 64;
  static constexpr size_t kAddresses = 64;
  bool Allow(uint32_t ip, sock::Clock::time_point now);

 private:
  struct Asker {
    uint32_t ip;
    sock::Clock::time_point since;
    uint32_t answered;
  };
  std::vector<Asker> askers_;
  sock::Clock::time_point since_;
  uint32_t answered_ = 0;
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
  // Queues a frame; a connection whose queue would pass the limit is marked dead instead.
  void Queue(Connection& c, const std::vector<uint8_t>& frame);
  void Queue(Connection& c, const wire::Writer& frame) { Queue(c, frame.Frame()); }
  void Broadcast(const wire::Writer& frame, const Connection* except);
  void RemovePlayer(DPID id);  // host: tells the members and this machine
  void Drop(Connection* c);    // host: a member's connection ended
  void DropDead();
  void HostLost();             // member: the connection to the host ended
  void BecomeHost();
  void Accept(sock::Clock::time_point now);
  bool ReadPaused(const Connection& c) const;
  bool ReadFrames(Connection& c, sock::Clock::time_point now);
  void HandleHostFrame(Connection& c, const std::vector<uint8_t>& frame);
  void HandleMemberFrame(const std::vector<uint8_t>& frame);
  void HandleDiscovery(sock::Clock::time_point now);
  void HandleEnumReplies(sock::Clock::time_point now);
  void Admit(Connection& c);
  wire::Writer WelcomeFrame();
  wire::Writer ChallengeFrame(const Connection& c);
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
  // The password's verifier (all zero without a password), its salt and
  // costs; a member keeps them to prove itself to a new host, or to be one.
  auth::Key verifier{};
  auth::Salt salt{};
  auth::Costs costs;
  std::vector<Player> players;
  DPID local = 0;
  WaitEvent* receiveEvent = nullptr;
  std::deque<Message> inbox;
  size_t inboxBytes = 0;
  std::unordered_map<DPID, size_t> inboxFrom;  // host side: bytes waiting per member
  bool readPaused = false;                      // some connection waits for the inbox to drain

  // Hosting.
  int listenFd = -1;
  uint16_t listenPort = 0;
  int discoveryFd = -1;
  uint16_t boundDiscoveryPort = 0;
  std::vector<std::unique_ptr<Connection>> conns;
  sock::Clock::time_point acceptResumes;  // after the system ran out of descriptors
  sock::Clock::duration acceptBackoff{};
  DiscoveryThrottle throttle;

  // Membership.
  std::unique_ptr<Connection> hostConn;
  int memberListenFd = -1;
  uint16_t memberPort = 0;
  DPID hostPlayer = 0;
  auth::SecretKey rejoinSecret{};  // the local player's, never sent
  bool migrating = false;  // connect to the new host outside the lock
  uint32_t migrateIp = 0;
  uint16_t migratePort = 0;

  // Enumeration.
  int enumFd = -1;
  uint16_t enumPort = 0;
  GUID enumApplication;
  sock::Clock::time_point lastRequest;
  SessionTable found;

  // A member's player being created by the host.
  std::string pendingName;
  std::vector<uint8_t> pendingData;
  WaitEvent* pendingEvent = nullptr;
  auth::PublicKey pendingKey{};
  bool createAnswered = false;
  DPID createdId = 0;
  HRESULT createdResult = DP_OK;

  int wakeFd = -1;
  bool stop = false;
  std::thread thread;
};

// How long a session may go unheard before discovery forgets it, or lets
// another address speak for it.
sock::Clock::duration SessionQuietTime(const NetplaySettings& settings);

// Sessions any object of this process has found, by instance: another
// object may open one it has not listed itself (the game lists sessions on
// one object and reads a host's data with another).
void NoteFoundSession(const wire::SessionInfo& info, uint32_t ip, uint16_t port);
bool LookupFoundSession(const GUID& instance, uint32_t* ip, uint16_t* port);

// What a member brings to a host: the password (joining) or the verifier it
// joined with and its player's rejoin key (coming back to a new host).
struct JoinCredentials {
  const char* password = nullptr;
  const auth::Key* verifier = nullptr;
  DPID rejoinId = 0;
  const auth::SecretKey* rejoinSecret = nullptr;
  uint16_t memberPort = 0;
};

// Joins a session: connects, runs the password exchange (checking the host's
// proof before giving its own) and reads the welcome, outside the lock.
struct JoinResult {
  HRESULT result = DP_OK;
  int fd = -1;
  ByteQueue stream;  // bytes read beyond the welcome
  wire::SessionInfo session;
  auth::Key verifier{};
  auth::Salt salt{};
  auth::Costs costs;
  DPID hostPlayer = 0;
  std::vector<wire::PlayerInfo> players;
};
JoinResult JoinHost(uint32_t ip, uint16_t port, const GUID& instance, const JoinCredentials& credentials);
// The same over a connected socket, which it owns from here on.
JoinResult JoinOver(int fd, const GUID& instance, const JoinCredentials& credentials, sock::Clock::time_point deadline);
bool ReadWelcome(const std::vector<uint8_t>& frame, const GUID& instance, JoinResult* out);

}  // namespace plat
