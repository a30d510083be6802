// Cutting the bytes of a room's TCP connection into chat lines and room
// messages, as they arrive in pieces.
#pragma once

#include <cstdint>
#include <span>

inline constexpr uint32_t ROOM_STREAM_BUFFER = 16384;  // a connection's receive buffer

struct RoomStreamCut {
  enum Status { kWait, kChat, kMessage, kClose } status;
  uint32_t size;  // of the chat line or message at the head
};

// What lies at the head of `buffered`: a whole chat line or room message, a
// piece to wait on, or bytes no peer of the room sends (another kind, a
// message total below its header or beyond the buffer), which close the
// connection.
RoomStreamCut RoomStreamNext(std::span<const uint8_t> buffered);
