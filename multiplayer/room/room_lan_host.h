// Hosting a room's local-network session: the description other machines
// list the game's sessions by, and the session opened with the local player,
// whose player data is the room's map description. The session layer keeps
// only a verifier of the password and proves it with each joiner.
#pragma once

#include <cstdint>
#include <string>

#include "multiplayer/room/room_records.h"
#include "platform/netplay/direct_play.h"

struct NetPlayState;

// Migrating host and keep-alive; a password adds its flag. The first user
// word is 8, the second the magic "VORN", the third the game version.
plat::DPSESSIONDESC2 RoomLanSessionDesc(const char* name, const char* password, uint32_t players, uint32_t version);

// Opens the session on the state's chosen connection with the local player
// `self` (its name) and `map` as its data. On success the state is the host
// and `self`'s connection id is the local player's id. DP_OK or the failure.
plat::HRESULT RoomLanHost(NetPlayState& state, const std::string& name, const std::string& password,
                          const MapInfo& map, PlayerRecord& self);
