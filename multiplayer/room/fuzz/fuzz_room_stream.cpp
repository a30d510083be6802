// Untrusted bytes of a room's TCP connection, arriving in pieces of the
// first byte's size (0: at once), cut as the connection cuts them. A cut is
// never larger than what is buffered nor than the connection's buffer.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "multiplayer/room/room_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t piece = data[0] ? data[0] : size;
  std::vector<uint8_t> buffer;
  for (size_t at = 1; at < size; at += piece) {
    buffer.insert(buffer.end(), data + at, data + std::min(size, at + piece));
    for (;;) {
      const RoomStreamCut c = RoomStreamNext(buffer);
      if (c.status == RoomStreamCut::kClose) return 0;
      if (c.status == RoomStreamCut::kWait) break;
      if (c.size < 12 || c.size > buffer.size() || c.size > ROOM_STREAM_BUFFER) std::abort();
      buffer.erase(buffer.begin(), buffer.begin() + c.size);
    }
    if (buffer.size() > ROOM_STREAM_BUFFER + 8) std::abort();
  }
  return 0;
}
