// The game list: games hosted, entered, started and their results, and the
// counters the game windows ask for.
#include <algorithm>
#include <cstring>

#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_hub_state.h"

namespace {

uint32_t MapWord(const std::string& mapInfo, uint32_t offset) { return plat::ReadLE<uint32_t>(mapInfo.data() + offset); }

}  // namespace

std::string LobbyHub::GameEntry(const Game& g, uint32_t type, int32_t index) const {
  LobbyGameEntryReply e{};
  plat::SetFieldText(e.name, g.name);
  e.first = g.first;
  e.second = g.second;
  e.index = index;
  e.gameId = g.id;
  std::memcpy(e.mapInfo, g.mapInfo.data(), kLobbyMapInfoBytes);
  return LobbyPacketBytes(e, type);
}

void LobbyHub::OnCreateGame(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyCreateGame;
  LOBBY_LOAD(LobbyCreateGameRequest, r);
  auto refuse = [&] { Send(s, LobbyBuildValue(kLobbyCreateGameResult, 0)); };
  if (s.place != Place::kLobby) return refuse();
  auto g = std::make_unique<Game>();
  g->mapInfo.assign(reinterpret_cast<const char*>(r.mapInfo), kLobbyMapInfoBytes);
  // Game types 2 and 4 need ten decided games of their kind and a map made for them.
  uint32_t gameType = MapWord(g->mapInfo, kLobbyMapInfoGameType);
  if (gameType == 2 || gameType == 4) {
    uint32_t decided = gameType == 2 ? s.valueA + s.valueB : 0;
    if (decided < 10 || MapWord(g->mapInfo, kLobbyMapInfoFlag) != 2) return refuse();
  }
  // The host's name in the map description is the account's, whatever was sent.
  char host[32] = {};
  std::memcpy(host, s.account.data(), std::min<size_t>(s.account.size(), 31));
  std::memcpy(g->mapInfo.data() + kLobbyMapInfoHostName, host, sizeof host);
  g->id = nextGameId_++;
  g->host = s.id;
  g->hostAccount = s.account;
  g->name = std::string(plat::FieldText(r.name));
  // Joiners connect to the address this server sees, at the room's port; the
  // host's own view of its address goes second. The room password stays with
  // the host: it is neither kept nor listed.
  g->second = r.host;
  g->first = s.link->Observed();
  std::memcpy(g->first.port, r.host.port, 2);
  g->players.insert(s.account);
  s.gameId = g->id;
  LeaveLobby(s);
  s.place = Place::kRoom;
  std::string push = GameEntry(*g, kLobbyGameOpened, 0);
  mesh_.Publish({LobbyMeshEvent::kGameListed, 0, g->id, 0, 0, 0, {}, GameEntry(*g, kLobbyGameEntry, 0)});
  games_[g->id] = std::move(g);
  Send(s, LobbyBuildValue(kLobbyCreateGameResult, 1));
  for (auto& [id, other] : sessions_)
    if (!other->closing && other->watchingGames && other.get() != &s) Send(*other, push);
}

void LobbyHub::OnGameNext(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyGameNext;
  LOBBY_LOAD(LobbyValuePacket, r);
  int32_t index = static_cast<int32_t>(r.value);
  s.watchingGames = true;
  int32_t at = 0;
  // This process's games first, then those the others list.
  for (auto& [id, g] : games_) {
    if (g->started) continue;
    if (at++ == index) return Send(s, GameEntry(*g, kLobbyGameEntry, index));
  }
  for (auto& [id, g] : remoteGames_) {
    if (at++ != index) continue;
    LobbyGameEntryReply e = g.entry;
    e.index = index;
    return Send(s, LobbyPacketBytes(e, kLobbyGameEntry));
  }
  LobbyGameEntryReply end{};
  end.index = -1;
  Send(s, LobbyPacketBytes(end, kLobbyGameEntry));
}

void LobbyHub::OnEnteringGame(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyEnteringGame;
  LOBBY_LOAD(LobbyValuePacket, r);
  auto it = games_.find(uint32_t{r.value});
  bool remote = remoteGames_.count(uint32_t{r.value}) > 0;
  if (!remote && (it == games_.end() || it->second->started)) return;
  // A game another process lists records its players there; none joins it here.
  if (!remote) it->second->players.insert(s.account);
  s.gameId = r.value;
  s.watchingGames = false;
  LeaveLobby(s);
  s.place = Place::kRoom;
}

void LobbyHub::OnLeaveRoom(Session& s) {
  auto it = games_.find(s.gameId);
  if (it != games_.end() && !it->second->started) {
    if (it->second->host == s.id) CloseGame(it->first);
    else it->second->players.erase(s.account);
  }
  s.gameId = 0;
  Send(s, LobbyBuildEmpty(kLobbyRoomLeft));
}

void LobbyHub::OnGameStarted(Session& s) {
  auto it = games_.find(s.gameId);
  if (it == games_.end() || it->second->host != s.id || it->second->started) return;
  it->second->started = true;
  mesh_.Publish({LobbyMeshEvent::kGameClosed, 0, it->first, 0, 0, 0, {}, {}});
  std::string push = LobbyBuildValue(kLobbyGameClosed, it->first);
  for (auto& [id, other] : sessions_) {
    if (other->closing) continue;
    if (other->gameId == it->first) other->place = Place::kGame;
    if (other->watchingGames) Send(*other, push);
  }
}

void LobbyHub::OnGameResult(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyGameResult;
  LOBBY_LOAD(LobbyGameResultRequest, r);
  auto it = games_.find(s.gameId);
  // Only a listed game that started counts, and only for players it recorded.
  if (it == games_.end() || !it->second->started || !it->second->players.count(s.account) || r.outcome > 2) return;
  Game& g = *it->second;
  g.claims.emplace(s.account, uint32_t{r.outcome});
  if (g.claims.size() < g.players.size()) return;
  // Every player has claimed: more than one winner is no result at all.
  size_t winners = std::count_if(g.claims.begin(), g.claims.end(), [](const auto& c) { return c.second == 0; });
  if (winners <= 1)
    for (const auto& [account, outcome] : g.claims) store_.AddResult(account, outcome);
  for (auto& [id, other] : sessions_)
    if (other->gameId == g.id) other->gameId = 0;
  games_.erase(it);
}

void LobbyHub::CloseGame(uint32_t gameId) {
  auto it = games_.find(gameId);
  if (it == games_.end()) return;
  bool listed = !it->second->started;
  games_.erase(it);
  if (!listed) return;
  mesh_.Publish({LobbyMeshEvent::kGameClosed, 0, gameId, 0, 0, 0, {}, {}});
  std::string push = LobbyBuildValue(kLobbyGameClosed, gameId);
  for (auto& [id, other] : sessions_)
    if (!other->closing && other->watchingGames) Send(*other, push);
}

void LobbyHub::SendCounters(Session& s, uint32_t type) {
  std::optional<LobbyAccount> a = store_.FindAccount(s.account);
  uint32_t wins = a ? a->wins : 0, losses = a ? a->losses : 0, draws = a ? a->draws : 0;
  if (type == kLobbyCountersAReply) {
    LobbyCountersAReply r{};
    r.a[0] = wins;
    r.a[1] = losses;
    r.a[2] = draws;
    return Send(s, LobbyPacketBytes(r, type));
  }
  if (type == kLobbyCountersRankReply) {
    LobbyCountersRankReply r{};
    r.rank = -1;
    return Send(s, LobbyPacketBytes(r, type));
  }
  LobbyCountersBReply r{};
  r.rank = -1;
  Send(s, LobbyPacketBytes(r, type));
}
