// Seeds of the avatar reply fuzzer: a whole record reply with avatars of
// every kind and one a byte short; catalogues that claim more offers than
// they carry; the barter's replies whole and cut.
#include <cstring>
#include <string>

#include "multiplayer/net/avatar_records.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "testsupport/fuzz_seeds.h"

namespace {

// `claimed` is the count written in the packet and `carried` the records that really follow, so
// the two can disagree. Each record is a run of 32-bit numbers: a 24-byte record 2 is 2, then five
// times 20. recordBytes must be a multiple of 4.
std::string Catalogue(uint32_t type, int32_t claimed, int32_t carried, size_t recordBytes) {
  LobbyPacketWriter w(type);
  w.U32(3).I32(claimed);
  for (int32_t i = 0; i < carried; ++i)
    for (size_t b = 0; b < recordBytes; b += 4) w.I32(b == 0 ? i : 10 * i);
  return w.Finish();
}

std::string Value(uint32_t type, uint32_t value) {
  LobbyValuePacket p{};
  p.value = value;
  return LobbyPacketBytes(p, type);
}

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  AvatarInfo info{};
  for (int row = 0; row < MAX_AVATAR_SLOT; ++row) {
    // Rows 0, 3 and 6 are empty avatars. Even rows get a negative item, so it falls on an empty
    // avatar in row 0 and on an existing one in row 2.
    info.avatars[row].unitType = row % 3 == 0 ? -1 : row;
    info.avatars[row].items[row % MAX_AVATARITEM_SLOT] = row % 2 == 0 ? -5 : 17;
  }
  info.gold = 500;
  // The header is laid out by hand: type 89 at byte 4, the total size at byte 8, the record from
  // byte 13.
  std::string reply(13, '\0');
  reply[4] = 89;
  const uint32_t total = 13 + sizeof info;
  std::memcpy(reply.data() + 8, &total, 4);
  reply.append(reinterpret_cast<const char*>(&info), sizeof info);

  LobbyGrowthGoldReply gold{};
  gold.growthPoints = 4;
  gold.gold = -5;
  LobbyBarterOfferRequest offer{};
  // A usable item, an empty slot, the last item that can be shown and one far out of range.
  const int32_t slots[4] = {3, -1, 149, 1000};
  std::memcpy(offer.slots, slots, sizeof slots);
  offer.gold = 20;
  LobbyBarterDoneReply done{};
  done.inventory[0] = 7;
  done.gold = 90;
  // Header, slots and gold need at least 13 + 16 + 4 = 33 bytes, so the cut to 30 ends inside the
  // body.
  const std::string partner = LobbyPacketBytes(offer, kLobbyBarterPartnerOffer);
  return {{"record", reply},
          {"short", reply.substr(0, reply.size() - 1)},
          {"units", Catalogue(kLobbyUnitCatalogue, 3, 3, 24)},
          {"units_claim_more", Catalogue(kLobbyUnitCatalogue, 100000, 2, 24)},
          {"items", Catalogue(kLobbyItemCatalogue, 160, 160, 8)},
          {"items_negative", Catalogue(kLobbyItemCatalogue, -1, 1, 8)},
          {"gold", LobbyPacketBytes(gold, kLobbyGrowthGold)},
          {"partner_offer", partner},
          {"partner_offer_cut", partner.substr(0, 30)},
          {"ready", Value(kLobbyBarterReady, 1)},
          {"done", LobbyPacketBytes(done, kLobbyBarterDone)},
          {"ended", Value(kLobbyBarterEnded, 5)},
          {"ended_unknown", Value(kLobbyBarterEnded, 0xFFFFFFFF)}};
}
