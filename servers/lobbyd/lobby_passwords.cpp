/*
 * Hashes and checks passwords through libsodium and turns counted failures into waiting times.
 * LobbyRunPasswordJob works only from the fields of its job and reports through the returned
 * outcome, so it shares no state with the throttle. LobbyThrottle keeps one table: Failed writes
 * it, Delay only reads it, and both take the time from the caller.
 */
#include "servers/lobbyd/lobby_passwords.h"

#include <sodium.h>

#include <algorithm>

namespace {

uint64_t Ops(const LobbyHashCosts& c) { return c.ops ? c.ops : crypto_pwhash_OPSLIMIT_INTERACTIVE; }
size_t Memory(const LobbyHashCosts& c) { return c.memory ? c.memory : crypto_pwhash_MEMLIMIT_INTERACTIVE; }

constexpr std::chrono::milliseconds kFirstDelay{250};
constexpr std::chrono::milliseconds kLongestDelay{8000};
// A key forgets its failures after a quiet hour.
constexpr std::chrono::hours kForget{1};

}  // namespace

bool LobbyPasswordsInit() { return sodium_init() >= 0; }

std::string LobbyHashPassword(std::string_view password, LobbyHashCosts costs) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), Ops(costs), Memory(costs)) != 0) return {};
  return out;
}

bool LobbyCheckPassword(const std::string& hash, std::string_view password) {
  return !hash.empty() && crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool LobbyHashNeedsRenewal(const std::string& hash, LobbyHashCosts costs) {
  // A hash libsodium cannot parse gives -1, which also counts as needing renewal.
  return crypto_pwhash_str_needs_rehash(hash.c_str(), Ops(costs), Memory(costs)) != 0;
}

LobbyPasswordOutcome LobbyRunPasswordJob(const LobbyPasswordJob& job) {
  LobbyPasswordOutcome out;
  if (job.kind == LobbyPasswordJob::kMake) {
    out.newHash = LobbyHashPassword(job.password, job.costs);
    out.ok = !out.newHash.empty();
    out.failed = !out.ok;
    return out;
  }
  out.ok = LobbyCheckPassword(job.hash, job.password);
  if (!out.ok) return out;
  if (job.kind == LobbyPasswordJob::kCheckAndReplace) {
    out.newHash = LobbyHashPassword(job.next, job.costs);
    // `ok` stays true here, since the old password did match: a caller has to look at `failed` too
    // before storing `newHash`.
    out.failed = out.newHash.empty();
  } else if (job.kind == LobbyPasswordJob::kCheckAndRenew && LobbyHashNeedsRenewal(job.hash, job.costs)) {
    // A failed renewal keeps the old hash: the login itself stands.
    out.newHash = LobbyHashPassword(job.password, job.costs);
  }
  return out;
}

std::chrono::milliseconds LobbyThrottle::Delay(const std::string& key, Clock::time_point now) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.failures == 0 || now - it->second.last > kForget)
    return std::chrono::milliseconds{0};
  // Failures 1, 2, 3 give 250, 500, 1000 ms; from the sixth on the shift stays 5, 250 * 32 = 8000
  // ms, so that a long run of failures cannot overflow it.
  uint32_t shift = std::min<uint32_t>(it->second.failures - 1, 5);
  return std::min(kFirstDelay * (1 << shift), kLongestDelay);
}

void LobbyThrottle::Failed(const std::string& key, Clock::time_point now) {
  // The sweep walks the whole table, so only one call in 1024 pays for it.
  if (++sincePrune_ >= 1024) {
    sincePrune_ = 0;
    std::erase_if(entries_, [&](const auto& e) { return now - e.second.last > kForget; });
  }
  Entry& e = entries_[key];
  if (now - e.last > kForget) e.failures = 0;
  ++e.failures;
  e.last = now;
}
