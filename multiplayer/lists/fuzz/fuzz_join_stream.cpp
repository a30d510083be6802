// Untrusted bytes of the joiner's TCP connection to a host, arriving in
// pieces of the first byte's size, cut as the Join Game window cuts them and
// each whole message taken as the joining windows take the host's messages.
// A room description kept is always one a room can have.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "multiplayer/lists/join_wait.h"
#include "multiplayer/room/room_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t piece = data[0] ? data[0] : size;
  JoinWait wait;
  wait.Begin(7);
  std::vector<uint8_t> buffer;
  for (size_t at = 1; at < size; at += piece) {
    buffer.insert(buffer.end(), data + at, data + std::min(size, at + piece));
    for (;;) {
      const RoomStreamCut c = RoomStreamNext(buffer);
      if (c.status == RoomStreamCut::kClose) return 0;
      if (c.status == RoomStreamCut::kWait) break;
      if (c.status == RoomStreamCut::kMessage) {
        const std::span<const uint8_t> message(buffer.data(), c.size);
        if (wait.Take(8, message) != JoinWait::kNothing) std::abort();  // not the host
        wait.Take(7, message);
        if (wait.roomArrived && (wait.info.slotCount > ROOM_SLOT_COUNT || wait.info.receiverSlot >= wait.info.slotCount))
          std::abort();
      }
      buffer.erase(buffer.begin(), buffer.begin() + c.size);
    }
  }
  (void)JoinResultText(wait.resultCode, 1, wait.hostVersion);
  return 0;
}
