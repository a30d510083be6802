// Seeds of the room stream fuzzer: chat lines and messages back to back, at
// once and in small pieces.
#include <cstring>
#include <string>

#include "multiplayer/room/room_messages.h"
#include "testsupport/fuzz_seeds.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  const auto chat = ChatLineBuild(0xC8C800, "Ann> ", 0xC8C8C8, "hello");
  std::string bytes(chat->begin(), chat->end());
  for (const uint32_t type : {ROOM_MSG_PLAYER, ROOM_MSG_TRIBE, ROOM_MSG_MAP_INFO}) {
    std::string m(RoomMessageMinimum(type), '\0');
    const uint32_t words[] = {ROOM_KIND_MESSAGE, type, static_cast<uint32_t>(m.size())};
    std::memcpy(m.data(), words, sizeof words);
    bytes += m;
  }
  return {{"whole", std::string(1, '\0') + bytes}, {"pieces", std::string(1, '\x05') + bytes}};
}
