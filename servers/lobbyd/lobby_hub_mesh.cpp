// The hub's side of the other lobbyd processes on the same database: their
// lobby members and games kept beside this process's own, their chat lines and
// packets passed on to the players here, and a dead process's players leaving.
#include <algorithm>

#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_hub_state.h"

bool LobbyHub::DeliverTo(const std::string& account, const std::string& bytes) {
  if (Session* t = FindOnline(account)) {
    Send(*t, bytes);
    return true;
  }
  if (!mesh_.Elsewhere(account)) return false;
  mesh_.Publish({LobbyMeshEvent::kToAccount, 0, 0, 0, 0, 0, account, bytes});
  return true;
}

void LobbyHub::MeshEvents() {
  for (const LobbyMeshEvent& e : mesh_.Take()) Apply(e);
}

void LobbyHub::Apply(const LobbyMeshEvent& e) {
  // Sends `bytes` to this process's members of lobby `key`.
  auto toLobby = [this](uint32_t key, const std::string& bytes) {
    auto it = lobbies_.find(key);
    if (it == lobbies_.end()) return;
    for (uint64_t m : it->second->members)
      if (Session* other = Find(m); other && other->place == Place::kLobby) Send(*other, bytes);
  };
  auto toWatchers = [this](const std::string& bytes) {
    for (auto& [id, other] : sessions_)
      if (!other->closing && other->watchingGames) Send(*other, bytes);
  };
  switch (e.kind) {
    case LobbyMeshEvent::kEnter: {
      LobbyUserEnteredReply entered{};
      plat::SetFieldText(entered.name, e.account);
      entered.userId = e.userId;
      entered.valueA = e.valueA;
      entered.valueB = e.valueB;
      entered.levelMark = 0xFFFFFFFF;
      // Listening starts before the others' members are read, so one may come twice.
      auto& members = remoteMembers_[e.key];
      if (std::any_of(members.begin(), members.end(),
                      [&](const RemoteMember& m) { return m.server == e.server && m.userId == e.userId; }))
        return;
      members.push_back({e.server, e.userId, e.valueA, e.valueB, e.account});
      return toLobby(e.key, LobbyPacketBytes(entered, kLobbyUserEntered));
    }
    case LobbyMeshEvent::kLeave: {
      auto& members = remoteMembers_[e.key];
      auto it = std::find_if(members.begin(), members.end(),
                             [&](const RemoteMember& m) { return m.server == e.server && m.userId == e.userId; });
      if (it == members.end()) return;
      members.erase(it);
      return toLobby(e.key, LobbyBuildValue(kLobbyUserLeft, e.userId));
    }
    case LobbyMeshEvent::kLobbyLine:
      return toLobby(e.key, e.bytes);
    case LobbyMeshEvent::kToAccount:
      if (Session* t = FindOnline(e.account)) Send(*t, e.bytes);
      return;
    case LobbyMeshEvent::kGameListed: {
      RemoteGame g{e.server, {}};
      if (!LobbyPacketLoad(std::span(reinterpret_cast<const uint8_t*>(e.bytes.data()), e.bytes.size()), g.entry)) return;
      g.entry.index = 0;
      remoteGames_[e.key] = g;
      return toWatchers(LobbyPacketBytes(g.entry, kLobbyGameOpened));
    }
    case LobbyMeshEvent::kGameClosed:
      if (remoteGames_.erase(e.key)) toWatchers(LobbyBuildValue(kLobbyGameClosed, e.key));
      return;
    case LobbyMeshEvent::kGameEntered:
      return GameEntered(e.key, e.account);
    case LobbyMeshEvent::kGameLeft:
      return GameLeft(e.key, e.account);
    case LobbyMeshEvent::kGameResult:
      return GameClaimed(e.key, e.account, e.valueA);
    case LobbyMeshEvent::kServerGone: {
      for (auto& [key, members] : remoteMembers_) {
        std::vector<RemoteMember> gone;
        std::erase_if(members, [&](const RemoteMember& m) {
          if (m.server == e.server) gone.push_back(m);
          return m.server == e.server;
        });
        for (const RemoteMember& m : gone) toLobby(key, LobbyBuildValue(kLobbyUserLeft, m.userId));
      }
      for (auto it = remoteGames_.begin(); it != remoteGames_.end();) {
        if (it->second.server != e.server) {
          ++it;
          continue;
        }
        toWatchers(LobbyBuildValue(kLobbyGameClosed, it->first));
        it = remoteGames_.erase(it);
      }
      // Its players in the games listed here went with it, through no doing
      // of theirs: no longer players of a game to come, nothing awaited of
      // them in a game under way.
      std::vector<uint32_t> settled;
      for (auto& entry : games_) {
        Game& g = *entry.second;
        auto gone = [&](const std::string& a) { return a != g.hostAccount && !FindOnline(a) && !mesh_.Elsewhere(a); };
        std::erase_if(g.started ? g.awaited : g.played.players, gone);
        if (g.started && g.awaited.empty()) settled.push_back(g.id);
      }
      for (uint32_t id : settled) SettleGame(id);
      return;
    }
  }
}
