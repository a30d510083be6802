// What fen_netpeer's game thread does once its room has started: loads the
// map the start block names (the runner's scenario map, with the runner's
// types), sets the players up from the start block as a game from the room
// does, and steps the world through the game loop, taking the shared
// checksum of each tick. Alone, it steps without commands; in a network game
// the seats' records travel on the game's command transport over the room's
// carrier (the UDP peers the room's handshake found, or the local-network
// session), each seat giving its orders at the ticks it was told. Machines
// that hold the same map and the same start block print the same checksums.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/input/chat_network.h"
#include "game/session/room_settings.h"

struct NetpeerGameResult {
  bool ok = false;
  std::string error;   // why the game could not start
  uint32_t tick = 0;   // the last tick stepped
  uint64_t checksum = 0;
};

// One order of the local seat: at `tick`, its first unit moves to (x, y).
struct NetpeerOrder {
  uint32_t tick = 0;
  uint32_t x = 0, y = 0;
};

// A line the local seat types into the game's chat line at `tick` and sends
// (Enter), to everyone.
struct NetpeerSay {
  uint32_t tick = 0;
  std::string text;
};

// A network game: the network mode (1 TCP: UDP peers; 3 the session), whose
// carrier the room handed the command transport at the countdown's 2.
struct NetpeerNetwork {
  uint32_t mode = 1;
  bool ownReceiver = false;  // the session's messages are read by a thread of the carrier's
  std::vector<NetpeerOrder> orders;
  std::vector<NetpeerSay> says;
  // The players' names and connections the chat reads (the room's records).
  ChatPlayerRecords records;
  // Each message line the game adds (a sent or an arriving chat line), as
  // its two texts one after the other.
  std::function<void(const std::string& line)> onMessage;
  // Each unit order executed, whichever seat gave it, in the tick it ran.
  std::function<void(uint32_t player, uint32_t tick, const NetpeerOrder& order)> onOrder;
};

// A game alone: loaded and stepped `ticks` ticks on a manual clock.
NetpeerGameResult NetpeerPlay(const RoomSettings& settings, uint32_t localSlot, uint32_t ticks);

// A network game in two steps, as the room's countdown runs it: loaded when
// the countdown reaches 2 (the transport's windows then reset and primed, and
// the room's carrier handed over), played at 0 until `ticks`, `onTick` told
// each tick's checksum.
std::string NetpeerNetworkLoad(const RoomSettings& settings, uint32_t localSlot);
void NetpeerNetworkPrime();
NetpeerGameResult NetpeerNetworkPlay(const NetpeerNetwork& network, uint32_t ticks,
                                     const std::function<void(uint32_t tick, uint64_t checksum)>& onTick);
