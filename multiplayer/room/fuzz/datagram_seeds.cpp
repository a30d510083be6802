// Seeds of the room datagram fuzzer: probes from announced and unknown
// addresses and an address service answer.
#include <cstring>
#include <string>

#include "multiplayer/room/room_messages.h"
#include "testsupport/fuzz_seeds.h"

namespace {

template <class T>
std::string Datagram(uint8_t from, const T& body) {
  std::string out;
  out += static_cast<char>(from);
  out += static_cast<char>(sizeof body);
  out.append(reinterpret_cast<const char*>(&body), sizeof body);
  return out;
}

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  RoomProbe probe{};
  probe.header = {ROOM_KIND_MESSAGE, ROOM_MSG_PROBE, sizeof probe};
  probe.slot = 1;
  RoomAddressQueryMessage answer{};
  answer.header = {ROOM_KIND_MESSAGE, ROOM_MSG_ADDRESS_QUERY, sizeof answer};
  return {{"probes_and_answer", Datagram(1, probe) + Datagram(2, probe) + Datagram(0, probe) + Datagram(2, answer)}};
}
