#include "servers/lobbyd/lobby_game_results.h"

#include <algorithm>

namespace {

constexpr uint32_t kWin = 0, kLoss = 1, kDraw = 2;

}  // namespace

std::map<std::string, uint32_t> LobbyGameResults(const LobbyPlayedGame& g) {
  std::map<std::string, uint32_t> out;
  if (g.players.size() < 2) return out;
  const bool overfull = g.players.size() > g.places;
  const auto hostClaim = g.claims.find(g.host);
  for (const auto& [account, outcome] : g.claims) {
    if (!g.players.count(account) || outcome > kDraw) continue;
    const bool seated = account == g.host || g.named.count(account);
    const bool asHost = !overfull && hostClaim != g.claims.end() && hostClaim->second == outcome;
    if (outcome == kLoss || seated || asHost) out[account] = outcome;
  }
  // Any player's word that the game was decided will do here: it only
  // charges those who left without one.
  const bool decided = std::any_of(g.claims.begin(), g.claims.end(), [&](const auto& e) {
    return g.players.count(e.first) && (e.second == kWin || e.second == kLoss);
  });
  if (decided)
    for (const std::string& account : g.leftSilent)
      if (g.players.count(account) && !out.count(account)) out[account] = kLoss;
  // A win needs a loser other than the winner.
  const size_t losers = std::count_if(out.begin(), out.end(), [](const auto& e) { return e.second == kLoss; });
  if (losers == 0) std::erase_if(out, [](const auto& e) { return e.second == kWin; });
  return out;
}
