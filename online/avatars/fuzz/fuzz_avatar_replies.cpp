// Untrusted avatar record replies from the lobby server, as the login,
// password and account windows hand them on: short ones change nothing, and
// every existing avatar kept has no item slot below 0.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "online/avatars/avatar_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::memset(&gMyAvatarInfo, 0x5A, sizeof gMyAvatarInfo);
  const AvatarInfo before = gMyAvatarInfo;
  const bool taken = AvatarInfoReceive({data, size});
  if (!taken) {
    if (std::memcmp(&before, &gMyAvatarInfo, sizeof before) != 0) std::abort();
    return 0;
  }
  for (const AvatarItem& a : gMyAvatarInfo.avatars) {
    if (!AvatarExists(a)) continue;
    for (int i = 0; i < MAX_AVATARITEM_SLOT; ++i)
      if (a.items[i] < 0) std::abort();
  }
  return 0;
}
