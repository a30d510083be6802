/*
 * Opens a session in two steps, connection then session, and returns the first failure unchanged.
 * Only after both succeed is the state marked as host and the player's record given its id.
 */
#include "multiplayer/room/room_lan_host.h"

#include <cstring>

#include "w95_lib/net/net_play.h"

namespace {
constexpr uint32_t kSessionUser1 = 8;
}

plat::DPSESSIONDESC2 RoomLanSessionDesc(const char* name, const char* password, uint32_t players, uint32_t version) {
  plat::DPSESSIONDESC2 desc;
  desc.dwFlags = plat::DPSESSION_MIGRATEHOST | plat::DPSESSION_KEEPALIVE;
  // The session layer takes any password given, even an empty one, as one
  // to prove; a room without one gives none.
  const bool hasPassword = password != nullptr && password[0] != '\0';
  if (hasPassword) desc.dwFlags |= plat::DPSESSION_PASSWORDREQUIRED;
  desc.guidApplication = kGameApplicationGuid;
  desc.dwMaxPlayers = players;
  desc.lpszSessionNameA = name;
  // The description borrows both strings, so the caller must keep them alive while it is in use.
  desc.lpszPasswordA = hasPassword ? password : nullptr;
  desc.dwUser1 = kSessionUser1;
  // Copying bytes keeps the magic's characters in their memory order.
  std::memcpy(&desc.dwUser2, ROOM_MAGIC, 4);
  desc.dwUser3 = version;
  return desc;
}

plat::HRESULT RoomLanHost(NetPlayState& state, const std::string& name, const std::string& password,
                          const MapInfo& map, PlayerRecord& self) {
  plat::HRESULT r = NetPlayInitConnection(state.connection.data(), static_cast<uint32_t>(state.connection.size()), &state);
  if (r != plat::DP_OK) return r;
  plat::DPSESSIONDESC2 desc = RoomLanSessionDesc(name.c_str(), password.c_str(), map.head.playerCount, self.version);
  // The name field may be full with no NUL, so its length is bounded by the field.
  const std::string player(self.name, strnlen(self.name, sizeof self.name));
  r = NetPlayHostSession(&desc, player.c_str(), &map, sizeof map, 0, &state);
  if (r != plat::DP_OK) return r;
  state.host = 1;
  self.connectionId = state.localPlayer.load();
  return plat::DP_OK;
}
