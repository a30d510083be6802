/*
 * Keeps the time of the last login for addresses, and for accounts a short list of their own
 * addresses. LoggedIn writes both maps; KnownFor reads only the accounts' lists, so thinning
 * addresses_ does not change its answer.
 */
#include "servers/lobbyd/lobby_known_addresses.h"

#include <algorithm>

void LobbyKnownAddresses::LoggedIn(const std::string& address, const std::string& accountKey, Clock::time_point now) {
  if (addresses_.size() >= kMostAddresses && !addresses_.count(address)) {
    // Full: the half heard from longest ago is forgotten.
    std::vector<Clock::time_point> times;
    times.reserve(addresses_.size());
    for (const auto& [a, t] : addresses_) times.push_back(t);
    auto middle = times.begin() + times.size() / 2;
    std::nth_element(times.begin(), middle, times.end());
    const Clock::time_point cut = *middle;
    // With 65536 distinct times the cut is the one at index 32768, so 32769 entries go; times
    // equal to the cut go too.
    std::erase_if(addresses_, [&](const auto& e) { return e.second <= cut; });
  }
  addresses_[address] = now;
  std::vector<std::string>& own = accounts_[accountKey];
  // Taken out first, so a repeated address moves to the end and pushes no other out.
  std::erase(own, address);
  if (own.size() >= kPerAccount) own.erase(own.begin());
  own.push_back(address);
}

bool LobbyKnownAddresses::KnownFor(const std::string& address, const std::string& accountKey) const {
  auto it = accounts_.find(accountKey);
  return it != accounts_.end() && std::find(it->second.begin(), it->second.end(), address) != it->second.end();
}
