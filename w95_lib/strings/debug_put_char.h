// Prints one character at the GDI pen directly on the primary surface, for
// the game's last-resort error word.
#pragma once

void DebugPutChar(char c);
