// Seeds of the game list fuzzers: a host's messages back to back, a listed
// game, a session description with its host data.
#include <cstring>
#include <string>

#include "multiplayer/room/room_messages.h"
#include "testsupport/fuzz_seeds.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  std::string stream;
  for (const uint32_t type : {ROOM_MSG_MAP_INFO, ROOM_MSG_SLOT_RECORD, ROOM_MSG_ROOM_INFO, ROOM_MSG_JOIN_RESULT}) {
    std::string m(RoomMessageMinimum(type) > 0 ? RoomMessageMinimum(type) : 20, '\0');
    const uint32_t words[] = {ROOM_KIND_MESSAGE, type, static_cast<uint32_t>(m.size())};
    std::memcpy(m.data(), words, sizeof words);
    stream += m;
  }
  std::string listed(13 + 172 + 732, '\0');
  listed[8] = static_cast<char>(listed.size() & 0xFF);
  listed[9] = static_cast<char>(listed.size() >> 8);
  std::memcpy(listed.data() + 13, "room", 4);
  std::string session(48, '\0');
  session[20] = 8;
  std::memcpy(session.data() + 24, "VORN", 4);
  session[32] = 1;
  return {{"stream whole", std::string(1, '\0') + stream},
          {"stream pieces", std::string(1, '\x07') + stream},
          {"listed", std::string(1, '\0') + listed},
          {"session", session + std::string(732, 'm')}};
}
