// Seeds of the avatar reply fuzzer: a whole record reply with avatars of
// every kind, and one a byte short.
#include <cstring>
#include <string>

#include "multiplayer/net/avatar_records.h"
#include "testsupport/fuzz_seeds.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  AvatarInfo info{};
  for (int row = 0; row < MAX_AVATAR_SLOT; ++row) {
    info.avatars[row].unitType = row % 3 == 0 ? -1 : row;
    info.avatars[row].items[row % MAX_AVATARITEM_SLOT] = row % 2 == 0 ? -5 : 17;
  }
  info.gold = 500;
  std::string reply(13, '\0');
  reply[4] = 89;
  const uint32_t total = 13 + sizeof info;
  std::memcpy(reply.data() + 8, &total, 4);
  reply.append(reinterpret_cast<const char*>(&info), sizeof info);
  return {{"record", reply}, {"short", reply.substr(0, reply.size() - 1)}};
}
