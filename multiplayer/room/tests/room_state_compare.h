// What a joiner must hold of the host's room after the full state: every
// slot's state, tribe and record, and the start-resource, value and speed
// choices. Connection ids are the same on every machine of a local-network
// session; over TCP a joiner knows only its connection to the host, so there
// only whether a slot is connected must agree.
#pragma once

#include <cstring>
#include <string>

#include "multiplayer/room/room_model.h"

namespace room_test {

// Empty when `joiner` holds the host's state; otherwise the first difference.
inline std::string RoomStateDifference(const RoomState& host, const RoomState& joiner, bool sameIds) {
  const auto slot = [](uint32_t s, const char* what) { return "slot " + std::to_string(s) + ": " + what; };
  if (joiner.info.slotCount != host.info.slotCount) return "slot count";
  for (uint32_t s = 0; s < host.info.slotCount && s < ROOM_SLOT_COUNT; ++s) {
    if (joiner.info.slotState[s] != host.info.slotState[s]) return slot(s, "state");
    if (joiner.info.tribe[s] != host.info.tribe[s]) return slot(s, "tribe");
    PlayerRecord a = host.players[s].record, b = joiner.players[s].record;
    if ((a.connectionId != 0) != (b.connectionId != 0)) return slot(s, "connected");
    if (sameIds && a.connectionId != b.connectionId) return slot(s, "connection id");
    a.connectionId = b.connectionId = 0;
    if (std::memcmp(&a, &b, sizeof a) != 0) return slot(s, "record");
  }
  if (joiner.info.startResources != host.info.startResources) return "start resources";
  if (joiner.info.relayChoice != host.info.relayChoice) return "value entry";
  if (joiner.info.speedBar != host.info.speedBar) return "speed bar";
  return {};
}

}  // namespace room_test
