// Untrusted lobby replies 30, 38 and 39 (the first byte picks the type) of
// any total, read and applied to a filtered game list. The reader keeps to
// the bytes it was given and every name to its field.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "multiplayer/lists/game_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  constexpr uint32_t kTypes[4] = {30, 38, 39, 100};
  std::vector<uint8_t> packet(data + 1, data + size);
  if (packet.size() >= 12) {
    const uint32_t kind = 3, type = kTypes[data[0] & 3];
    std::memcpy(packet.data(), &kind, 4);
    std::memcpy(packet.data() + 4, &type, 4);
  }
  PlayerRecord header{};
  GameList list;
  list.filter = data[0] >> 4;
  const GameListReply r = GameListReplyRead(packet, header);
  if (r.kind == GameListReply::kListed) {
    if (!r.listing || r.listing->name.size() > 128) std::abort();
    if (list.Add(*r.listing) && list.Remove(r.listing->entry.id) != 0) std::abort();
  }
  if (r.kind == GameListReply::kClosed && list.Remove(r.id) != -1) std::abort();
  return 0;
}
