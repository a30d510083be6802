// The game list: games hosted, entered, started and their results, and the
// counters the game windows ask for.
#include <algorithm>
#include <cstring>
#include <utility>

#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_hub_state.h"
#include "servers/lobbyd/lobby_names.h"
#include "servers/lobbyd/lobby_shop.h"

namespace {

uint32_t MapWord(const std::string& mapInfo, uint32_t offset) { return plat::ReadLE<uint32_t>(mapInfo.data() + offset); }

// A host's own view of its address is listed only when it names a machine
// of its private network (10/8, 172.16/12, 192.168/16), which players behind
// the same router reach; anything else would send joiners to a machine the
// host chose.
bool PrivateAddress(const LobbyAddressRecord& a) {
  const uint8_t* b = a.address;
  return b[0] == 10 || (b[0] == 172 && (b[1] & 0xF0) == 16) || (b[0] == 192 && b[1] == 168);
}

// The game types played with avatars: their results are also the B counts.
bool LobbyAvatarGameType(uint32_t gameType) { return gameType == 3 || gameType == 4 || gameType == 7; }

// The players a game's map takes: its player count, eight in the types that
// add watchers' places (6 and 7).
uint32_t Places(const std::string& mapInfo) {
  const uint32_t gameType = MapWord(mapInfo, kLobbyMapInfoGameType);
  const uint8_t count = static_cast<uint8_t>(mapInfo[kLobbyMapInfoPlayerCount]);
  return gameType == 6 || gameType == 7 || count == 0 || count > 8 ? 8 : count;
}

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
  if (!MayPlay(s, g->mapInfo)) return refuse();
  // The host's name in the map description is the account's, whatever was sent.
  char host[32] = {};
  std::memcpy(host, s.account.data(), std::min<size_t>(s.account.size(), 31));
  std::memcpy(g->mapInfo.data() + kLobbyMapInfoHostName, host, sizeof host);
  g->id = nextGameId_++;
  g->host = s.id;
  g->hostAccount = s.account;
  g->played.host = s.account;
  g->played.places = Places(g->mapInfo);
  g->name = std::string(plat::FieldText(r.name));
  // Joiners connect to the address this server sees, at the room's port; the
  // host's own view of its address goes second when it is a private one. The room password stays with
  // the host: it is neither kept nor listed.
  g->first = s.link->Observed();
  std::memcpy(g->first.port, r.host.port, 2);
  g->second = PrivateAddress(r.host) ? r.host : g->first;
  g->played.players.insert(s.account);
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

bool LobbyHub::MayPlay(const Session& s, const std::string& mapInfo) {
  const uint32_t gameType = MapWord(mapInfo, kLobbyMapInfoGameType);
  if (gameType != 2 && gameType != 4) return true;
  std::optional<LobbyAccount> a = store_.FindAccount(s.account);
  const uint32_t decided = !a ? 0 : gameType == 2 ? a->wins + a->losses : a->avatarWins + a->avatarLosses;
  return decided >= 10 && MapWord(mapInfo, kLobbyMapInfoFlag) == 2;
}

void LobbyHub::OnEnteringGame(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyEnteringGame;
  LOBBY_LOAD(LobbyValuePacket, r);
  auto it = games_.find(uint32_t{r.value});
  auto far = remoteGames_.find(uint32_t{r.value});
  const bool remote = far != remoteGames_.end();
  // Only a player in the lobby enters, only a listed game that has not
  // started, and only one the player may join by the rules of its type.
  const bool listed = remote || (it != games_.end() && !it->second->started);
  const std::string mapInfo =
      !listed ? std::string()
      : remote ? std::string(reinterpret_cast<const char*>(far->second.entry.mapInfo), kLobbyMapInfoBytes)
               : it->second->mapInfo;
  if (!listed || s.place != Place::kLobby || s.gameId != 0 || !MayPlay(s, mapInfo)) {
    return log_(s.link->Peer() + ": request 27 for game " + std::to_string(r.value) + " refused");
  }
  // A game another process lists records its players there.
  if (remote) mesh_.Publish({LobbyMeshEvent::kGameEntered, 0, r.value, 0, 0, 0, s.account, {}});
  else GameEntered(r.value, s.account);
  s.gameId = r.value;
  s.watchingGames = false;
  LeaveLobby(s);
  s.place = Place::kRoom;
}

void LobbyHub::GameEntered(uint32_t gameId, const std::string& account) {
  auto it = games_.find(gameId);
  if (it != games_.end() && !it->second->started) it->second->played.players.insert(account);
}

void LobbyHub::LeaveGame(Session& s) {
  const uint32_t gameId = std::exchange(s.gameId, 0);
  if (gameId == 0 || s.account.empty()) return;
  if (games_.count(gameId)) return GameLeft(gameId, s.account);
  mesh_.Publish({LobbyMeshEvent::kGameLeft, 0, gameId, 0, 0, 0, s.account, {}});
}

void LobbyHub::GameLeft(uint32_t gameId, const std::string& account) {
  auto it = games_.find(gameId);
  if (it == games_.end()) return;
  Game& g = *it->second;
  if (!g.started) {
    if (account == g.hostAccount) return CloseGame(gameId);
    g.played.players.erase(account);
    return;
  }
  // Gone without a report: a loss, once the game could have been decided.
  if (!g.awaited.erase(account)) return;
  if (std::chrono::steady_clock::now() - g.startedAt >= std::chrono::seconds(config_.gameDrawSeconds))
    g.played.leftSilent.insert(account);
  if (g.awaited.empty()) SettleGame(gameId);
}

void LobbyHub::OnLeaveRoom(Session& s) {
  LeaveGame(s);
  Send(s, LobbyBuildEmpty(kLobbyRoomLeft));
}

void LobbyHub::OnGameStarted(Session& s) {
  SettleExpiredGames();
  auto it = games_.find(s.gameId);
  if (it == games_.end() || it->second->host != s.id || it->second->started) return;
  Game& g = *it->second;
  g.started = true;
  // The players are those the game has now. A game of fewer than two
  // accounts ranks nobody: it is not kept.
  g.awaited = g.played.players;
  g.startedAt = std::chrono::steady_clock::now();
  const bool ranked = g.played.players.size() >= 2;
  mesh_.Publish({LobbyMeshEvent::kGameClosed, 0, g.id, 0, 0, 0, {}, {}});
  std::string push = LobbyBuildValue(kLobbyGameClosed, g.id);
  for (auto& [id, other] : sessions_) {
    if (other->closing) continue;
    if (other->gameId == g.id) other->place = Place::kGame;
    if (other->watchingGames) Send(*other, push);
  }
  if (!ranked) SettleGame(g.id);
}

void LobbyHub::OnGameResult(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyGameResult;
  LOBBY_LOAD(LobbyGameResultRequest, r);
  // A game another process lists counts its players' outcomes there.
  if (s.gameId != 0 && !games_.count(s.gameId) && r.outcome <= 2)
    mesh_.Publish({LobbyMeshEvent::kGameResult, 0, s.gameId, 0, r.outcome, 0, s.account, {}});
  else
    GameClaimed(s.gameId, s.account, r.outcome);
  SettleExpiredGames();
}

void LobbyHub::GameClaimed(uint32_t gameId, const std::string& account, uint32_t outcome) {
  auto it = games_.find(gameId);
  // Only a listed game that started counts, once for each player it had then.
  if (it == games_.end() || !it->second->started || outcome > 2 || !it->second->awaited.erase(account)) return;
  Game& g = *it->second;
  // A win before the game could be decided is none the game gives.
  const bool early = std::chrono::steady_clock::now() - g.startedAt < std::chrono::seconds(config_.gameDrawSeconds);
  if (outcome != 0 || !early) g.played.claims.emplace(account, outcome);
  if (g.awaited.empty()) SettleGame(gameId);
}

// The host names a player of its game when it asks for its statistics (the
// room sends "/stats" with a seat's name): the server's one sight of who sits
// in the room.
void LobbyHub::HostAsked(Session& s, const std::string& account) {
  auto it = games_.find(s.gameId);
  if (it == games_.end() || it->second->hostAccount != s.account) return;
  LobbyPlayedGame& played = it->second->played;
  for (const std::string& p : played.players)
    if (LobbySameId(p, account) && p != s.account) played.named.insert(p);
}

// Each player reports its own outcome, and many mixes are true: allies win
// together, everyone may lose or draw, observers draw, a win may have been
// turned into a draw. Alliances change in play and the server never sees
// them; what it can check is in LobbyGameResults. Those still awaited when
// the game's time is up left it without a report.
void LobbyHub::SettleGame(uint32_t gameId) {
  auto it = games_.find(gameId);
  if (it == games_.end() || !it->second->started) return;
  Game& g = *it->second;
  const bool avatarGame = LobbyAvatarGameType(MapWord(g.mapInfo, kLobbyMapInfoGameType));
  g.played.leftSilent.insert(g.awaited.begin(), g.awaited.end());
  for (const auto& [account, outcome] : LobbyGameResults(g.played)) store_.AddResult(account, outcome, avatarGame);
  for (auto& [id, other] : sessions_)
    if (other->gameId == g.id) other->gameId = 0;
  games_.erase(it);
}

void LobbyHub::SettleExpiredGames() {
  const auto now = std::chrono::steady_clock::now();
  const auto allowed = std::chrono::seconds(config_.gameResultSeconds);
  std::vector<uint32_t> expired;
  for (const auto& [id, g] : games_)
    if (g->started && now - g->startedAt >= allowed) expired.push_back(id);
  for (uint32_t id : expired) SettleGame(id);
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

// The counters of the game windows: A1-A3 the wins, losses and draws of
// every ranked game, A4-A6 those of the games without avatars; rank A the
// line of the wins ranking (from 1; -1 before a first result) and points A
// its score, the wins; B1-B3 the avatar games' counts, rank B the line of the
// avatar ranking (-1 without an avatar) and points B its score, the best
// avatar level. Each score is the one the rank view and the profile show
// beside the same rank. B4-B6 and the two further values are not kept: 0.
void LobbyHub::SendCounters(Session& s, uint32_t type) {
  std::optional<LobbyAccount> found = store_.FindAccount(s.account);
  const LobbyAccount a = found.value_or(LobbyAccount{});
  if (type == kLobbyCountersAReply) {
    LobbyCountersAReply r{};
    r.a[0] = a.wins;
    r.a[1] = a.losses;
    r.a[2] = a.draws;
    return Send(s, LobbyPacketBytes(r, type));
  }
  if (type == kLobbyCountersRankReply) {
    LobbyCountersRankReply r{};
    r.a[0] = a.wins - a.avatarWins;
    r.a[1] = a.losses - a.avatarLosses;
    r.a[2] = a.draws - a.avatarDraws;
    r.rank = a.wins + a.losses + a.draws > 0 ? RankOf(kLobbyWinsRanking, s.account) : -1;
    r.points = a.wins;
    return Send(s, LobbyPacketBytes(r, type));
  }
  LobbyCountersBReply r{};
  r.b[0] = a.avatarWins;
  r.b[1] = a.avatarLosses;
  r.b[2] = a.avatarDraws;
  const int32_t bestLevel = LobbyBestLevel(a.avatar);
  r.rank = bestLevel > 0 ? RankOf(kLobbyAvatarRanking, s.account) : -1;
  r.points = static_cast<uint32_t>(bestLevel);
  Send(s, LobbyPacketBytes(r, type));
}
