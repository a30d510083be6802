/*
 * Reads the lengths at the head of a connection's bytes and says whether to wait, cut or close,
 * consuming nothing itself.
 */
#include "multiplayer/room/room_stream.h"

#include <cstring>

#include "multiplayer/room/room_messages.h"

RoomStreamCut RoomStreamNext(std::span<const uint8_t> b) {
  if (b.size() < 8) return {RoomStreamCut::kWait, 0};
  uint32_t kind;
  std::memcpy(&kind, b.data(), 4);
  if (kind == ROOM_KIND_CHAT) {
    const uint32_t n = b[7];
    if (b.size() < n + 12) return {RoomStreamCut::kWait, 0};
    // With n = 3 and b[14] = 5 the line takes 20 bytes.
    const uint32_t size = 12 + n + b[n + 11];
    return {b.size() < size ? RoomStreamCut::kWait : RoomStreamCut::kChat, size};
  }
  if (kind != ROOM_KIND_MESSAGE) return {RoomStreamCut::kClose, 0};
  if (b.size() < 12) return {RoomStreamCut::kWait, 0};
  uint32_t total;
  std::memcpy(&total, b.data() + 8, 4);
  // A total beyond the buffer could never arrive whole, so waiting would not end.
  if (total < sizeof(RoomMessageHeader) || total > ROOM_STREAM_BUFFER) return {RoomStreamCut::kClose, 0};
  return {b.size() < total ? RoomStreamCut::kWait : RoomStreamCut::kMessage, total};
}
