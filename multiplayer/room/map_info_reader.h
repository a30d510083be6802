// Describes a map file for the Create Game window and the command-line
// launch: its title, description, player count, tile set, mark and size from
// the map's first members, its file size and the map time stamped in its
// header. Maps whose magic, version or tile set is not this game's, or whose
// players lack a start location, are refused.
#pragma once

#include <cstdint>
#include <string_view>

#include "multiplayer/room/room_records.h"
#include "platform/fs/names.h"
#include "world/records/override_records.h"
#include "world/state/player_setup_block.h"

inline constexpr uint32_t MAP_INFO_TILE_SETS = 6;
inline constexpr uint32_t MAP_INFO_TILE_SET_TEXT = 161;  // menu text of tile set 0; 161-166

// What the room description of a force-grouped game needs of the map read
// last: the players' set-up and the first four forces.
struct MapInfoSetup {
  PlayerSetupBlock players{};
  ForceRecord forces[FORCE_COUNT]{};
};

// A record as a fresh reader leaves it: the description cleared, busy.
void MapFileInfoInit(MapFileInfo& info);

// Fills `info` from the map file `path` (and `setup` when given). True on
// success; every failure leaves `busy` at 1. A map named from outside (a
// download) is read with Origin::kOutside.
bool ReadMapInfo(MapFileInfo& info, std::string_view path, MapInfoSetup* setup = nullptr,
                 plat::fs::Origin origin = plat::fs::Origin::kLocal);
