// Seeds of the room message fuzzer: every message type, at its size, from the
// host, from a seated joiner and from a stranger, and a chat line; once for a
// host and once for a joiner.
#include <cstring>
#include <string>

#include "multiplayer/room/room_messages.h"
#include "testsupport/fuzz_seeds.h"

namespace {

std::string Framed(uint8_t sender, const std::string& bytes) {
  std::string out;
  out += static_cast<char>(sender);
  out += static_cast<char>(bytes.size() & 0xFF);
  out += static_cast<char>(bytes.size() >> 8);
  return out + bytes;
}

std::string Message(uint32_t type, uint32_t a, uint32_t b) {
  uint32_t size = RoomMessageMinimum(type);
  if (size == 0) size = 16;
  std::string m(size, '\0');
  const uint32_t words[] = {ROOM_KIND_MESSAGE, type, size, a, b};
  std::memcpy(m.data(), words, std::min<size_t>(sizeof words, size));
  return m;
}

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  std::string all;
  for (uint32_t type = 1; type <= ROOM_MESSAGE_TYPES; ++type) {
    all += Framed(0, Message(type, 1, 2));  // from the host
    all += Framed(1, Message(type, 1, 3));  // from the slot-1 joiner
    all += Framed(9, Message(type, 4, 0));  // from a stranger
  }
  const auto chat = ChatLineBuild(0xC8C800, "Ann> ", 0xC8C8C8, "hi");
  all += Framed(1, std::string(chat->begin(), chat->end()));
  return {
      {"host_tcp", std::string(1, '\x81') + all},
      {"joiner_lan", std::string(1, '\x03') + all},
  };
}
