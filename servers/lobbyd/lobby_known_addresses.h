// Addresses that have logged in, and to which accounts. The login throttles
// spare an account's own addresses the delays that others' guesses at it
// earned, and the ports keep a share of their places for addresses seen
// logging in before. Held in memory only: a restart forgets them.
#pragma once

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

class LobbyKnownAddresses {
 public:
  using Clock = std::chrono::steady_clock;
  // `accountKey`: the account's ID in its keyed form.
  void LoggedIn(const std::string& address, const std::string& accountKey, Clock::time_point now);
  bool Known(const std::string& address) const { return addresses_.count(address) != 0; }
  bool KnownFor(const std::string& address, const std::string& accountKey) const;

 private:
  // The addresses remembered in all, and for each account (its latest last).
  static constexpr size_t kMostAddresses = 1 << 16;
  static constexpr size_t kPerAccount = 4;
  std::unordered_map<std::string, Clock::time_point> addresses_;
  std::unordered_map<std::string, std::vector<std::string>> accounts_;
};
