// Account and lobby passwords: argon2id hashes (libsodium) made and checked
// off the I/O thread, and the growing delays after failed attempts.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

struct LobbyHashCosts {
  uint64_t ops = 0;      // 0: libsodium's interactive limit
  uint64_t memory = 0;
};

bool LobbyPasswordsInit();   // libsodium's start; false when it cannot run
std::string LobbyHashPassword(std::string_view password, LobbyHashCosts costs);   // "" on failure
bool LobbyCheckPassword(const std::string& hash, std::string_view password);      // constant time
bool LobbyHashNeedsRenewal(const std::string& hash, LobbyHashCosts costs);

// One piece of password work, self-contained so that it can run in another
// process: the hub's requests need a check, a fresh hash, or a check followed
// by a fresh hash.
struct LobbyPasswordJob {
  enum Kind : uint8_t {
    kMake = 0,            // hash `password`
    kCheck = 1,           // `password` against `hash`
    kCheckAndRenew = 2,   // as kCheck; on success a fresh hash when `hash` has other costs
    kCheckAndReplace = 3, // as kCheck; on success a hash of `next`
  };
  Kind kind = kMake;
  std::string hash;
  std::string password;
  std::string next;
  LobbyHashCosts costs;
};

struct LobbyPasswordOutcome {
  bool ok = false;        // the check passed (kMake: the hash was made)
  bool failed = false;    // the work could not be done: neither a pass nor a refusal
  std::string newHash;    // a hash to store, when one was made
};

LobbyPasswordOutcome LobbyRunPasswordJob(const LobbyPasswordJob& job);

// Where slow work runs: `job` away from the thread that owns the lobby's
// state, then `done` back on that thread; `After` calls `fn` there after a delay.
class LobbyWork {
 public:
  virtual ~LobbyWork() = default;
  virtual void Run(LobbyPasswordJob job, std::function<void(LobbyPasswordOutcome)> done) = 0;
  virtual void After(std::chrono::milliseconds delay, std::function<void()> fn) = 0;
};

// Failed attempts per key (an address, an account): each failure doubles the
// wait before the next attempt is checked, up to a ceiling; a success clears
// it. Nobody is locked out.
class LobbyThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  std::chrono::milliseconds Delay(const std::string& key, Clock::time_point now) const;
  // Counts a failure; now and then the keys long forgotten are dropped, so
  // that attempts from ever new addresses or IDs do not grow the table.
  void Failed(const std::string& key, Clock::time_point now);
  void Succeeded(const std::string& key) { entries_.erase(key); }
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    uint32_t failures = 0;
    Clock::time_point last;
  };
  std::map<std::string, Entry> entries_;
  uint32_t sincePrune_ = 0;
};
