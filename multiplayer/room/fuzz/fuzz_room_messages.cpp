// Untrusted messages through the room, on a host and on a seated joiner. The
// first byte picks the role and the network mode; then each message is a
// sender byte (a connection id 100-104, 0 or a stranger), a two-byte length
// and that many bytes. Whatever arrives, slot indexes stay inside the room
// and nothing is read outside the bytes given.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "multiplayer/room/room_model.h"
#include "multiplayer/room/room_quiet_view.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

struct NullCarrier : RoomCarrier {
  int32_t Send(uint32_t, uint32_t, const uint8_t*, uint32_t size) override { return static_cast<int32_t>(size); }
};

struct CheckingView : RoomQuietView {
  void RowRefresh(uint32_t slot) override { Check(slot < ROOM_SLOT_COUNT); }
  void TribeSelect(uint32_t slot, uint32_t tribe) override { Check(slot < ROOM_SLOT_COUNT && tribe <= ROOM_TRIBE_RANDOM); }
  void ChatLine(std::span<const uint8_t> line) override { Check(line.size() >= 12); }
  void AvatarStore(uint32_t slot, std::span<const uint8_t> items) override {
    Check(slot < ROOM_SLOT_COUNT && items.size() == ROOM_AVATAR_ITEMS_SIZE);
  }
  void AvatarSwap(uint32_t a, uint32_t b) override { Check(a < ROOM_SLOT_COUNT && b < ROOM_SLOT_COUNT); }
  void MapChunk(uint32_t, std::span<const uint8_t>) override {}
  void MapProgress(uint32_t slot, uint32_t) override { Check(slot < ROOM_SLOT_COUNT); }
  void MapNext(uint32_t slot, uint32_t) override { Check(slot < ROOM_SLOT_COUNT); }
  void HandshakeAsk(uint32_t, uint32_t to) override { Check(to < ROOM_SLOT_COUNT); }
  void HandshakeDone(uint32_t slot) override { Check(slot < ROOM_SLOT_COUNT); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const uint32_t kModes[] = {0, 1, 2, 3, 4, 5, 6, 1};
  const bool host = (data[0] & 0x80) != 0;
  const uint32_t mode = kModes[data[0] & 7];
  NullCarrier carrier;
  CheckingView view;
  RoomModel room(carrier, view);
  RoomInfo info{};
  info.slotCount = 5;
  info.groupCount = 2;
  for (uint32_t s = 0; s < 5; ++s) {
    info.slotState[s] = s < 3 ? ROOM_SLOT_PLAYER : ROOM_SLOT_OPEN;
    info.slotGroup[s] = s & 1;
  }
  PlayerRecord self{};
  std::memcpy(self.magic, ROOM_MAGIC, 4);
  room.OpenAsHost(mode, 100, 7, self, info, MapInfo{});
  for (uint32_t s = 1; s < 3; ++s) room.players[s].record.connectionId = 100 + s;
  if (!host) {
    // The same room as its slot-1 joiner sees it.
    const RoomState seen = room;
    room.OpenAsJoiner(mode, 101, 100, 7, self);
    static_cast<RoomState&>(room) = seen;
    room.ownId = 101;
    room.ownSlot = 1;
  }
  size_t at = 1;
  while (at + 3 <= size) {
    const uint32_t sender = data[at] < 8 ? 100 + data[at] % 5 : data[at];
    const size_t n = std::min<size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
    room.Dispatch(sender, std::span<const uint8_t>(data + at + 3, n));
    Check(room.ownSlot < ROOM_SLOT_COUNT && room.info.slotCount <= ROOM_SLOT_COUNT);
    at += 3 + n;
  }
  return 0;
}
