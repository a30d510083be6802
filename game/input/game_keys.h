// The keyboard during a game: the chat line's characters and the key table
// by scan code (set 1).
#pragma once

#include <cstdint>

// The hotkey character of a letter-row scan code on the US layout; 0 for
// other codes.
uint8_t UsLayoutChar(uint8_t scan);

// Handles the current key event.
void GameKeyInput();
