// The one-line text input of the game's own menus (save-game names, chat and
// other text fields of UI pages), fed key words on the game thread. The edit
// buffer holds the text followed by the caret, a vertical bar, which is only
// shown: Enter stores exactly the text typed. Double-byte characters arrive
// as two key words (lead byte, then trail byte); each byte shows as it is
// typed, the lead byte taking room for both. A lead byte whose trail never
// came (Enter, Escape or Backspace came first) leaves the line, so no half
// character is ever stored. Backspace removes a whole character.
#pragma once

#include <cstdint>

inline constexpr char TEXT_INPUT_CARET = '|';

// Key words: low byte the scan code, high byte the character.
inline constexpr uint8_t TEXT_INPUT_ESCAPE = 1;
inline constexpr uint8_t TEXT_INPUT_BACKSPACE = 14;
inline constexpr uint8_t TEXT_INPUT_ENTER = 28;

struct TextInputLine {
  uint32_t limit = 0;     // n, 1 to 127
  char* target = nullptr; // receives the text on Enter; at least n + 1 bytes
  char* edit = nullptr;   // the text and the caret; at least n + 1 bytes
  int32_t x = 0, y = 0;
  // 1 when the text ends in the lead byte of a double-byte character whose
  // trail byte comes next; 2 when a lead byte was refused for want of room
  // (its trail byte is dropped too).
  uint8_t leadState = 0;
};

extern TextInputLine gTextInput;

// Starts editing: false when n is 0 or 128 or more. The target's text, cut to
// the n - 2 bytes a line holds (never inside a character), followed by the
// caret becomes the edit buffer, which is drawn at (x, y) with the GDI text:
// (x, y) becomes the GDI pen and the edit buffer the GDI string.
bool TextInputBegin(uint32_t n, char* target, char* edit, int32_t x, int32_t y);

// One key word. A key without a character byte does nothing. Escape returns
// false and changes nothing; Enter copies the text into the target; Backspace
// removes the last character; any other character is added, and when the
// line already holds n - 2 bytes it replaces the last character instead.
// True for every key but Escape. The caller redraws the line.
bool TextInputKey(uint16_t key);

// Empties the state (tests).
void TextInputReset();
