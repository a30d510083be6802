// Seeds of the map download's fuzzer: a whole download in order, a chunk out
// of place, a chunk past the size, and progress and requests from the host.
#include <cstring>
#include <string>

#include "multiplayer/room/room_messages.h"
#include "testsupport/fuzz_seeds.h"

namespace {

std::string Framed(const std::string& m) {
  return std::string{static_cast<char>(m.size() & 0xFF), static_cast<char>(m.size() >> 8)} + m;
}

std::string Chunk(uint32_t offset, uint32_t length) {
  const uint32_t words[5] = {ROOM_KIND_MESSAGE, ROOM_MSG_MAP_CHUNK, 20 + length, offset, length};
  return Framed(std::string(reinterpret_cast<const char*>(words), sizeof words) + std::string(length, 'm'));
}

std::string Pair(uint32_t type, uint32_t a, uint32_t b) {
  const uint32_t words[5] = {ROOM_KIND_MESSAGE, type, 20, a, b};
  return Framed(std::string(reinterpret_cast<const char*>(words), sizeof words));
}

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  const std::string sizeTcp = {1, 31};  // 2048 bytes on TCP
  const std::string sizeLan = {0, 63};  // 4096 bytes on the local network
  return {
      {"whole_tcp", sizeTcp + Chunk(0, 1024) + Chunk(1024, 1024)},
      {"whole_lan", sizeLan + Chunk(0, 4096)},
      {"out_of_place", sizeTcp + Chunk(512, 1024) + Chunk(0, 1024)},
      {"past_the_size", sizeTcp + Chunk(1536, 1024)},
      {"progress_and_asks", sizeTcp + Pair(ROOM_MSG_MAP_PROGRESS, 0, 250) + Pair(ROOM_MSG_MAP_NEXT, 1, 0)},
  };
}
