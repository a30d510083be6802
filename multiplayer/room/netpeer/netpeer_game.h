// What fen_netpeer's game thread does once its room has started: loads the
// map the start block names (the runner's scenario map, with the runner's
// types), sets the players up from the start block as a game from the room
// does, and steps the world through the game loop without commands, taking
// the shared checksum of the last tick. Machines that hold the same map and
// the same start block print the same checksum.
#pragma once

#include <cstdint>
#include <string>

#include "game/session/room_settings.h"

struct NetpeerGameResult {
  bool ok = false;
  std::string error;   // why the game could not start
  uint32_t tick = 0;   // the last tick stepped
  uint64_t checksum = 0;
};

NetpeerGameResult NetpeerPlay(const RoomSettings& settings, uint32_t localSlot, uint32_t ticks);
