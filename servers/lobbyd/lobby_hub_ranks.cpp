// The rank view's pages, its search and web site, and the user search.
#include <algorithm>
#include <ctime>

#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_hub_state.h"
#include "servers/lobbyd/lobby_names.h"

namespace {

constexpr uint32_t kRankLines = 16;
constexpr uint32_t kSearchLines = 20;
constexpr uint32_t kGuildRanking = 2;

}  // namespace

int32_t LobbyHub::RankOf(uint32_t ranking, std::string_view id) {
  std::optional<uint32_t> line = store_.RankLineOfAccount(ranking, id);
  return line && *line < INT32_MAX ? static_cast<int32_t>(*line + 1) : -1;
}

std::vector<LobbyRankEntry> LobbyHub::GuildRanking() {
  std::vector<LobbyRankEntry> out;
  for (const std::optional<LobbyGuild>& g : catalogue_.guilds) {
    if (!g) continue;
    LobbyRankEntry e{g->name};
    for (const std::string& member : g->members)
      if (std::optional<LobbyAccount> a = store_.FindAccount(member)) {
        e.wins += a->wins;
        e.losses += a->losses;
        e.draws += a->draws;
      }
    out.push_back(e);
  }
  std::stable_sort(out.begin(), out.end(), [](const LobbyRankEntry& a, const LobbyRankEntry& b) {
    return a.wins != b.wins ? a.wins > b.wins : a.losses < b.losses;
  });
  return out;
}

void LobbyHub::SendRankPage(Session& s, uint32_t ranking, uint32_t first) {
  LobbyRankPageReply page{};
  page.first = first;
  std::vector<LobbyRankEntry> lines;
  if (ranking == kGuildRanking) {
    // Guilds by their members' games together, from the stored accounts.
    std::vector<LobbyRankEntry> all = GuildRanking();
    if (first < all.size()) lines.assign(all.begin() + first, all.begin() + std::min<size_t>(all.size(), first + kRankLines));
  } else {
    lines = store_.Ranking(ranking, first, kRankLines);
  }
  // The columns: the name; the score the ranking goes by (the wins, in the
  // avatar ranking the best avatar level); the player's guild; the share of
  // its ranked games won.
  for (size_t i = 0; i < lines.size() && i < kRankLines; ++i) {
    const LobbyRankEntry& e = lines[i];
    LobbyRankRow& row = page.rows[i];
    plat::SetFieldText(row.name, e.id);
    row.number = ranking == kLobbyAvatarRanking ? e.bestLevel : static_cast<int32_t>(std::min<uint32_t>(e.wins, INT32_MAX));
    if (ranking != kGuildRanking)
      if (std::optional<int32_t> g = catalogue_.GuildOf(e.id))
        plat::SetFieldText(row.shortText, catalogue_.guilds[*g]->name.substr(0, sizeof row.shortText - 1));
    const uint64_t games = uint64_t{e.wins} + e.losses + e.draws;
    row.percentage = games ? static_cast<int32_t>(uint64_t{e.wins} * 100 / games) : 0;
  }
  Send(s, LobbyPacketBytes(page, kLobbyRankPageReply));
}

void LobbyHub::OnRankPage(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyRankPage;
  LOBBY_LOAD(LobbyRankPageRequest, r);
  SendRankPage(s, r.ranking, r.first);
}

void LobbyHub::OnRankSearch(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyRankSearch;
  LOBBY_LOAD(LobbyRankSearchRequest, r);
  std::string name(plat::FieldText(r.name));
  std::optional<uint32_t> line;
  if (!name.empty() && r.ranking == kGuildRanking) {
    std::vector<LobbyRankEntry> all = GuildRanking();
    auto it = std::find_if(all.begin(), all.end(), [&](const LobbyRankEntry& e) {
      return e.id.size() >= name.size() && LobbySameId(std::string_view(e.id).substr(0, name.size()), name);
    });
    if (it != all.end()) line = static_cast<uint32_t>(it - all.begin());
  } else if (!name.empty()) {
    line = store_.RankLineOf(r.ranking, name);
  }
  if (!line) return Line(s, name + ": not in this ranking.");
  // The page that holds the name.
  SendRankPage(s, r.ranking, *line / kRankLines * kRankLines);
}

void LobbyHub::OnUserSearch(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyUserSearch;
  LOBBY_LOAD(LobbyUserSearchRequest, r);
  // The first line of each choice means "any"; the others are stored one lower.
  int32_t sex = r.sex <= 0 ? -1 : r.sex - 1;
  int32_t location = r.location <= 0 ? -1 : r.location - 1;
  // The packed record's years are copied out: std::min and std::max take references.
  const int32_t from = r.birthYearFrom, to = r.birthYearTo;
  const int32_t low = std::min(from, to), high = std::max(from, to);
  std::vector<LobbySearchEntry> entries;
  if (r.page >= 0 && r.page < INT32_MAX / static_cast<int32_t>(kSearchLines)) {
    for (const LobbySearchHit& h : store_.Search(sex, location, low, high, static_cast<uint32_t>(r.page) * kSearchLines, kSearchLines))
      entries.push_back({h.id, h.sex, h.birthYear, h.location});
  }
  Send(s, LobbyBuildSearchPage(entries));
}
