// The five message lines over the map: chat, other players' chat packets,
// the lobby's lines and the game's own messages. A message is one or two
// segments {red, green, blue, length n, n bytes of text ending in its NUL}.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint32_t MESSAGE_LINE_SHOWN_MS = 8000;

// Adds the message as the newest line (shown 8000 ms). The segments' lengths
// come from peers and the lobby server: a line whose segments do not lie
// inside the bytes received is dropped; one longer than a line holds keeps
// its first segment and as much of the second as fits, cut on a character
// boundary; every kept text ends in a NUL. False when the line was dropped.
bool MessageLineAdd(const uint8_t* data, uint32_t length);

// Appends one segment of `text` (cut to the 254 bytes a length byte allows,
// on a character boundary) with its colour bytes.
void MessageSegmentAppend(std::string& out, const uint8_t colour[3], std::string_view text);

// The text `text` cut to at most `maxBytes` bytes so that it ends on a whole
// character: a double-byte character is never split and a lone lead byte
// never ends it.
std::string_view CutToWholeChars(std::string_view text, size_t maxBytes);
