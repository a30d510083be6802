// Untrusted avatar replies from the lobby server: the record reply as the
// login, password and account windows hand it on (short ones change nothing,
// and every existing avatar kept has no item slot below 0), and the replies
// the avatar and barter windows take (catalogues never hold more offers
// than arrived, short replies change nothing).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_catalogue.h"
#include "online/avatars/avatar_shop.h"
#include "online/avatars/barter_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> packet(data, size);
  std::memset(&gMyAvatarInfo, 0x5A, sizeof gMyAvatarInfo);
  const AvatarInfo before = gMyAvatarInfo;
  const bool taken = AvatarInfoReceive(packet);
  if (!taken) {
    if (std::memcmp(&before, &gMyAvatarInfo, sizeof before) != 0) std::abort();
  } else {
    for (const AvatarItem& a : gMyAvatarInfo.avatars) {
      if (!AvatarExists(a)) continue;
      for (int i = 0; i < MAX_AVATARITEM_SLOT; ++i)
        if (a.items[i] < 0) std::abort();
    }
  }

  gAvatarCatalogue.Reset();
  if (AvatarShopReceive(packet) == AvatarShopReply::None && gAvatarCatalogue.UnitVersion() != 0) std::abort();
  const size_t room = size > 21 ? size - 21 : 0;
  if (gAvatarCatalogue.Units().size() * sizeof(UnitOffer) > room) std::abort();
  if (gAvatarCatalogue.Items().size() * sizeof(ItemOffer) > room) std::abort();
  for (int32_t tab = 0; tab < 4; ++tab) (void)AvatarListEntries(tab);

  const char partner[] = "PARTNER";
  BarterBegin("ME", std::span<const char>(partner, sizeof partner));
  const AvatarInfo held = gMyAvatarInfo;
  const BarterReply r = BarterReceive(packet);
  if (r.kind == BarterReply::None && std::memcmp(&held, &gMyAvatarInfo, sizeof held) != 0) std::abort();
  return 0;
}
