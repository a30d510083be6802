/*
 * Byte-wise string helpers built on one another: equality rests on MbsCmp, appending on StrLength
 * and StrCopy, and dropping a character on StrCharBytes. FormatDecimal alone keeps state, its
 * static buffer.
 */
#include "w95_lib/strings/string_routines.h"

void StrCopy(const char* source, char* destination) {
  while ((*destination++ = *source++) != 0) {
  }
}

void StrCopyN(uint32_t n, const char* source, char* destination) {
  if (n == 0) return;
  uint32_t i = 0;
  for (; i < n; ++i) {
    destination[i] = source[i];
    if (source[i] == 0) return;
  }
  destination[n] = 0;
}

bool StrEqual(const char* a, const char* b) { return MbsCmp(a, b) == 0; }

void StrAppend(const char* source, char* destination) { StrCopy(source, destination + StrLength(destination)); }

uint32_t StrLength(const char* text) {
  uint32_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

void StrPutChar(char c, uint32_t n, char* text) {
  uint32_t i = 0;
  while (i < n && text[i] != 0) ++i;
  if (i < n) {
    text[i] = c;
    text[i + 1] = 0;
  } else if (n > 0) {
    text[n - 1] = c;
    text[n] = 0;
  }
}

uint32_t StrCharBytes(const char* text, uint32_t i, uint32_t length) {
  // A lead byte with nothing after it counts as one byte, so a walk never steps past the length.
  return static_cast<uint8_t>(text[i]) >= 0x80 && i + 1 < length ? 2 : 1;
}

void StrDropLastChar(uint32_t n, char* text) {
  uint32_t length = 0;
  while (length < n && text[length] != 0) ++length;
  if (length == 0) return;
  uint32_t last = 0;
  // Remembers where each character starts: for 0x81 0x41 'A' the starts are 0 and 2, so the cut
  // falls at 2.
  for (uint32_t i = 0; i < length; i += StrCharBytes(text, i, length)) last = i;
  text[last] = 0;
}

int32_t MbsCmp(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const uint8_t x = static_cast<uint8_t>(*a), y = static_cast<uint8_t>(*b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

const char* FormatDecimal(uint32_t value) {
  // Ten digits for 4294967295 and the NUL.
  static char buffer[11];
  char* p = buffer + sizeof buffer - 1;
  *p = 0;
  // Digits are written backwards from the end; testing afterwards gives zero its one digit.
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return p;
}
