// The chat line: opened by Enter, edited by characters, sent to its target
// (or, alone, tested as a cheat code and echoed), and the rename of the
// selection by a line that begins with "!".
#pragma once

#include <cstdint>

// Message line of the local echo's name segment.
inline constexpr uint32_t CHAT_ECHO_NAME_LINE = 61;

void ChatLineOpen();
// A character typed while the line is open.
void ChatLineChar(uint8_t ch);
// Closes the line (the input method's mode remembered) and empties its text.
void ChatLineClose();
