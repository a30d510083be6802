// Internal to platform/netplay: sessions heard in discovery replies, by
// instance, with where their host listens.
//
// Anyone may answer discovery, so a reply is trusted only as far as it goes:
// a session that is still answering keeps the address it first answered
// from, whatever other machines claim for it, and only an address that has
// gone quiet may be replaced. The table is bounded; a session that has
// answered more than once is kept ahead of strangers, and one address holds
// only a few of the places, so a flood of made-up sessions pushes out only
// other strangers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/netplay/sockets.h"
#include "platform/netplay/wire.h"

namespace plat {

struct FoundSession {
  wire::SessionInfo info;
  uint32_t ip = 0;
  uint16_t port = 0;
  sock::Clock::time_point seen;
  uint32_t answers = 0;
};

class SessionTable {
 public:
  static constexpr size_t kCapacity = 256;
  static constexpr size_t kPerAddress = 16;

  // A reply from ip for the session; `quiet` is how long a session may go
  // unheard before another address may take it over.
  void Note(const wire::SessionInfo& info, uint32_t ip, uint16_t port, sock::Clock::time_point now,
            sock::Clock::duration quiet);
  const FoundSession* Find(const GUID& instance) const;
  // Forgets the sessions unheard for longer than `keep`.
  void Expire(sock::Clock::time_point now, sock::Clock::duration keep);
  const std::vector<FoundSession>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<FoundSession> entries_;
};

}  // namespace plat
