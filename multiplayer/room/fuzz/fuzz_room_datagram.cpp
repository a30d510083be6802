// Untrusted datagrams at a room's UDP endpoint during the handshake and the
// address query: each is a sender byte (which of three addresses it came
// from), a length byte and that many bytes. Slots stay inside the room and
// nothing is read outside the bytes given.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "multiplayer/room/room_reachability.h"
#include "multiplayer/room/tests/queue_udp.h"
#include "platform/clock/manual_clock.h"
#include "multiplayer/room/room_quiet_view.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

struct NullCarrier : RoomCarrier {
  int32_t Send(uint32_t, uint32_t, const uint8_t*, uint32_t size) override { return static_cast<int32_t>(size); }
};

const char* const kAddresses[] = {"10.0.0.1", "10.0.0.2", "10.9.9.9"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::ScopedManualClock clock(0, 1);
  NullCarrier carrier;
  RoomQuietView view;
  RoomModel room(carrier, view);
  RoomInfo info{};
  info.slotCount = 3;
  room.OpenAsHost(1, 100, 1, PlayerRecord{}, info, MapInfo{});
  for (uint32_t s = 0; s < 3; ++s) {
    room.players[s].record.connectionId = 100 + s;
    std::strcpy(room.settings.firstAddress[s], kAddresses[s % 2]);
    room.settings.firstPort[s] = 7000 + s;
  }
  room_test::QueueUdp udp;
  for (size_t at = 0; at + 2 <= size;) {
    const size_t n = std::min<size_t>(data[at + 1], size - at - 2);
    udp.inbox.push_back({std::vector<uint8_t>(data + at + 2, data + at + 2 + n), kAddresses[data[at] % 3], 7000u + data[at] % 3});
    at += 2 + n;
  }
  const auto copy = udp.inbox;
  RoomReachability reach(room, udp);
  reach.Start();
  reach.Step();
  udp.inbox = copy;
  const uint8_t local[16] = {};
  uint8_t seen[16];
  RoomAddressQuery(udp, kAddresses[2], 7002, local, seen);
  for (const auto& peer : udp.peers) Check(peer.first < ROOM_SLOT_COUNT);
  return 0;
}
