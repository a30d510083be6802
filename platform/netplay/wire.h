// Internal to platform/netplay: the service's messages on the wire. Every TCP
// frame is {u32 length, u8 kind, body}, length counting kind and body and
// never above kMaxFrame; discovery datagrams are single frames without the
// length. Numbers are little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/netplay/byte_queue.h"
#include "platform/netplay/direct_play.h"
#include "platform/netplay/session_auth.h"

namespace plat::wire {

constexpr uint32_t kMaxFrame = kDpMaxMessageSize + 64;
constexpr uint32_t kMaxName = 255;
constexpr uint32_t kMaxPlayerData = 4096;
constexpr uint32_t kMagic = 0x50444E46;  // "FNDP"

enum Kind : uint8_t {
  // discovery
  kEnumRequest = 1,   // magic, application
  kEnumReply = 2,     // magic, session, tcp port
  // host to member
  kChallenge = 10,    // password flag, instance, nonce, salt, costs
  kWelcome = 11,      // session, host player, players
  kRefused = 12,      // result
  kPlayerAdded = 13,  // player
  kPlayerRemoved = 14,  // id
  kCreated = 15,      // id, result
  kSessionDesc = 16,  // session
  kRelay = 17,        // from, to, bytes
  kProof = 18,        // host share, host confirmation
  // member to host
  kHello = 30,        // member confirmation, member port
  kCreatePlayer = 31,  // name, data, rejoin key
  kDestroyPlayer = 32,
  kSend = 33,         // to, bytes
  kRejoin = 34,       // id, member confirmation, signature, member port
  kShare = 35,        // member nonce, member share
  // both ways
  kKeepalive = 40,
};

struct SessionInfo {
  uint32_t flags = 0;
  GUID instance;
  GUID application;
  uint32_t maxPlayers = 0;
  uint32_t currentPlayers = 0;
  std::string name;
  uint32_t user[4] = {};
};

struct PlayerInfo {
  DPID id = 0;
  std::string name;
  std::vector<uint8_t> data;
  uint32_t ip = 0;     // where the member listens, for a new host (network order)
  uint16_t port = 0;   // host order
  auth::PublicKey rejoinKey{};  // checks the player's claim at a new host
};

class Writer {
 public:
  explicit Writer(uint8_t kind) { bytes_.push_back(kind); }
  Writer& U8(uint8_t v) { return Raw(&v, 1); }
  Writer& U16(uint16_t v) { return Raw(&v, 2); }
  Writer& U32(uint32_t v) { return Raw(&v, 4); }
  Writer& Guid(const GUID& g) { return Raw(&g, sizeof g); }
  template <size_t N>
  Writer& Bytes(const std::array<uint8_t, N>& a) {
    return Raw(a.data(), N);
  }
  Writer& Raw(const void* p, size_t n) {
    size_t at = bytes_.size();
    bytes_.resize(at + n);
    if (n) std::memcpy(bytes_.data() + at, p, n);
    return *this;
  }
  Writer& Blob(const void* p, size_t n) { return U32(static_cast<uint32_t>(n)).Raw(p, n); }
  Writer& Text(const std::string& s) { return Blob(s.data(), s.size()); }
  Writer& Session(const SessionInfo& s);
  Writer& Player(const PlayerInfo& p);
  // The frame with its length in front.
  std::vector<uint8_t> Frame() const;
  const std::vector<uint8_t>& Datagram() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads a body; any read past its end or beyond a limit fails the reader.
class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return ok_ && n_ == 0; }
  uint8_t U8() { uint8_t v = 0; Raw(&v, 1); return v; }
  uint16_t U16() { uint16_t v = 0; Raw(&v, 2); return v; }
  uint32_t U32() { uint32_t v = 0; Raw(&v, 4); return v; }
  GUID Guid() { GUID g; Raw(&g, sizeof g); return g; }
  template <typename A>
  A Bytes() {
    A a{};
    Raw(a.data(), a.size());
    return a;
  }
  void Raw(void* out, size_t n) {
    if (!ok_ || n > n_) {
      ok_ = false;
      return;
    }
    std::memcpy(out, p_, n);
    p_ += n;
    n_ -= n;
  }
  std::vector<uint8_t> Blob(size_t limit);
  std::string Text(size_t limit);
  SessionInfo Session();
  PlayerInfo Player();
  // The rest of the body.
  std::vector<uint8_t> Rest() {
    std::vector<uint8_t> out(p_, p_ + n_);
    n_ = 0;
    return out;
  }

 private:
  const uint8_t* p_;
  size_t n_;
  bool ok_ = true;
};

// Takes whole frames from the front of a stream buffer: 1 with a frame,
// 0 when more bytes are needed, -1 when the length is out of bounds.
int TakeFrame(ByteQueue& stream, std::vector<uint8_t>* frame);

}  // namespace plat::wire
