// The messages of the in-game transport as they arrive in one datagram or
// one local-network message: a kind word first, then a command record of
// exactly 36 bytes (kind 1), a text line whose two lengths lie inside the
// message (kind 0), or another kind carrying its total length at offset 8.
// Whatever does not fit is cut off where it stops fitting: nothing is read
// past the bytes that arrived, and a length of zero cannot stall the reader.
#pragma once

#include <cstdint>

inline constexpr uint32_t NET_KIND_TEXT = 0;
inline constexpr uint32_t NET_KIND_RECORD = 1;
// The smallest text line: kind, name colour, name length, name colour of
// the text, text length, with both texts empty.
inline constexpr uint32_t NET_TEXT_MIN = 12;

// The size of the message at the front of `data` (size bytes), or 0 when
// the rest is malformed and is to be discarded. `handled` is set when the
// message is one the transport reads (kinds 0 and 1).
uint32_t NetMessageSize(const uint8_t* data, uint32_t size, bool* handled);

// Calls `each(message, size)` for every well-formed message of kinds 0 and
// 1, in order; other kinds are stepped over; a malformed message ends the
// walk. False when a malformed rest was discarded.
template <class Each>
bool NetForEachMessage(const uint8_t* data, uint32_t size, Each&& each) {
  while (size > 0) {
    bool handled = false;
    const uint32_t n = NetMessageSize(data, size, &handled);
    if (n == 0) return false;
    if (handled) each(data, n);
    data += n;
    size -= n;
  }
  return true;
}
