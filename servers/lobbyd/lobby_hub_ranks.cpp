// The rank view's pages, its search and web site, and the user search.
#include <algorithm>
#include <ctime>

#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_hub_state.h"

namespace {

constexpr uint32_t kRankLines = 16;
constexpr uint32_t kSearchLines = 20;
constexpr uint32_t kGuildRanking = 2;   // no guilds are kept: its pages are empty

std::string RankShortText(const LobbyRankEntry& e) {
  return std::to_string(e.wins) + "-" + std::to_string(e.losses) + "-" + std::to_string(e.draws);
}

}  // namespace

void LobbyHub::SendRankPage(Session& s, uint32_t ranking, uint32_t first) {
  LobbyRankPageReply page{};
  page.first = first;
  std::vector<LobbyRankEntry> lines;
  if (ranking != kGuildRanking) lines = store_.Ranking(ranking, first, kRankLines);
  for (size_t i = 0; i < lines.size() && i < kRankLines; ++i) {
    const LobbyRankEntry& e = lines[i];
    LobbyRankRow& row = page.rows[i];
    plat::SetFieldText(row.name, e.id);
    if (ranking == 0) {
      uint64_t games = uint64_t{e.wins} + e.losses + e.draws;
      row.number = static_cast<int32_t>(std::min<uint32_t>(e.wins, INT32_MAX));
      plat::SetFieldText(row.shortText, RankShortText(e).substr(0, sizeof row.shortText - 1));
      row.percentage = games ? static_cast<int32_t>(uint64_t{e.wins} * 100 / games) : 0;
    } else {
      row.number = e.bestLevel;
    }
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
  if (!name.empty() && r.ranking != kGuildRanking) line = store_.RankLineOf(r.ranking, name);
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
  int32_t low = std::min(r.birthYearFrom, r.birthYearTo), high = std::max(r.birthYearFrom, r.birthYearTo);
  std::vector<LobbySearchEntry> entries;
  if (r.page >= 0 && r.page < INT32_MAX / static_cast<int32_t>(kSearchLines)) {
    for (const LobbySearchHit& h : store_.Search(sex, location, low, high, static_cast<uint32_t>(r.page) * kSearchLines, kSearchLines))
      entries.push_back({h.id, h.sex, h.birthYear, h.location});
  }
  Send(s, LobbyBuildSearchPage(entries));
}
