// A UDP endpoint whose arrivals are a queue the caller fills; it keeps the
// peer addresses it is given and counts its sends.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>

#include "multiplayer/room/room_reachability.h"

namespace room_test {

struct QueueUdp : RoomUdp {
  bool SendTo(const uint8_t*, uint32_t, const std::string&, uint32_t) override {
    ++sends;
    return true;
  }
  bool Next(Datagram& out, bool& error) override {
    error = false;
    if (inbox.empty()) return false;
    out = inbox.front();
    inbox.pop_front();
    return true;
  }
  void SetPeer(uint32_t slot, const std::string& address, uint32_t port) override { peers[slot] = {address, port}; }

  std::deque<Datagram> inbox;
  std::map<uint32_t, std::pair<std::string, uint32_t>> peers;
  uint32_t sends = 0;
};

}  // namespace room_test
