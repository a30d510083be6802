#include "w95_lib/strings/text_input.h"

#include "w95_lib/gdi/gdi_text.h"
#include "w95_lib/strings/string_routines.h"

TextInputLine gTextInput;

namespace {

// Bytes the line may hold besides the caret.
uint32_t Capacity() { return gTextInput.limit >= 2 ? gTextInput.limit - 2 : 0; }

// Length of the text before the caret.
uint32_t TextLength() {
  const uint32_t length = StrLength(gTextInput.edit);
  return length > 0 && gTextInput.edit[length - 1] == TEXT_INPUT_CARET ? length - 1 : length;
}

void SetText(uint32_t length) {
  gTextInput.edit[length] = TEXT_INPUT_CARET;
  gTextInput.edit[length + 1] = 0;
}

// Where the last whole character of the first `length` bytes starts.
uint32_t LastCharStart(const char* text, uint32_t length) {
  uint32_t last = 0;
  for (uint32_t i = 0; i < length; i += StrCharBytes(text, i, length)) last = i;
  return last;
}

// The longest prefix of at most `most` bytes that ends on a character boundary.
uint32_t CutAtCharacter(const char* text, uint32_t length, uint32_t most) {
  uint32_t end = 0;
  for (uint32_t i = 0; i < length;) {
    const uint32_t next = i + StrCharBytes(text, i, length);
    if (next > most) break;
    end = i = next;
  }
  return end;
}

// Puts a character of `count` bytes, of which the first `shown` are given,
// after the text; when the line lacks room, whole characters at its end make
// way. False when the line can never hold `count` bytes.
bool AddCharacter(const char* bytes, uint32_t shown, uint32_t count) {
  if (count > Capacity()) return false;
  uint32_t length = TextLength();
  while (length + count > Capacity()) length = LastCharStart(gTextInput.edit, length);
  for (uint32_t i = 0; i < shown; ++i) gTextInput.edit[length + i] = bytes[i];
  SetText(length + shown);
  return true;
}

// Takes a lead byte that still waits for its trail off the line.
void DropWaitingLead() {
  if (gTextInput.leadState == 1) {
    const uint32_t length = TextLength();
    if (length > 0) SetText(length - 1);
  }
  gTextInput.leadState = 0;
}

}  // namespace

void TextInputReset() { gTextInput = TextInputLine{}; }

bool TextInputBegin(uint32_t n, char* target, char* edit, int32_t x, int32_t y) {
  if (n == 0 || n >= 128) return false;
  gTextInput = TextInputLine{n, target, edit, x, y, 0};
  gGdiTextState.gdiX = x;
  gGdiTextState.gdiY = y;
  gGdiTextState.gdiString = edit;
  uint32_t length = 0;
  while (length < n && target[length] != 0) ++length;
  length = CutAtCharacter(target, length, Capacity());
  for (uint32_t i = 0; i < length; ++i) edit[i] = target[i];
  SetText(length);
  GdiPrintStringBack();
  return true;
}

bool TextInputKey(uint16_t key) {
  const uint8_t scan = static_cast<uint8_t>(key & 0xFF);
  const char c = static_cast<char>(key >> 8);
  if (c == 0) return true;
  TextInputLine& line = gTextInput;
  switch (scan) {
    case TEXT_INPUT_ESCAPE:
      DropWaitingLead();
      return false;
    case TEXT_INPUT_BACKSPACE: {
      if (line.leadState == 1) {
        DropWaitingLead();
        return true;
      }
      line.leadState = 0;
      const uint32_t length = TextLength();
      if (length > 0) SetText(LastCharStart(line.edit, length));
      return true;
    }
    case TEXT_INPUT_ENTER: {
      DropWaitingLead();
      const uint32_t length = TextLength();
      for (uint32_t i = 0; i < length; ++i) line.target[i] = line.edit[i];
      line.target[length] = 0;
      return true;
    }
    default:
      break;
  }
  if (line.leadState == 1) {
    // The trail goes into the room its lead byte took.
    const uint32_t length = TextLength();
    line.edit[length] = c;
    SetText(length + 1);
    line.leadState = 0;
  } else if (line.leadState == 2) {
    line.leadState = 0;
  } else if (static_cast<uint8_t>(c) >= 0x80) {
    line.leadState = AddCharacter(&c, 1, 2) ? 1 : 2;
  } else {
    AddCharacter(&c, 1, 1);
  }
  return true;
}
