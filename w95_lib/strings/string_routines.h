// The small string and number routines the low-level modules share. All work
// on NUL-terminated CP949 byte strings without any locale, and trust their
// arguments: buffers are large enough and strings are terminated. A byte of
// 0x80 or above starts a double-byte character and takes the byte after it.
#pragma once

#include <cstdint>

void StrCopy(const char* source, char* destination);
// Copies at most n bytes, stopping after a NUL; when n bytes were copied
// without a NUL, writes one at destination[n]. n = 0 does nothing.
void StrCopyN(uint32_t n, const char* source, char* destination);
bool StrEqual(const char* a, const char* b);
void StrAppend(const char* source, char* destination);
uint32_t StrLength(const char* text);
// Walks to the string's NUL, at most n bytes, and stores c there with a NUL
// after it; when n bytes hold no NUL, c overwrites the byte at n - 1 and a
// NUL goes to n.
void StrPutChar(char c, uint32_t n, char* text);
// Removes the last character of the string's first n bytes (both bytes of a
// double-byte character), reading the string from its start so that a trail
// byte is never taken for a character of its own.
void StrDropLastChar(uint32_t n, char* text);
// Bytes of the character at text[i] within a string of `length` bytes: 2 for
// a lead byte with a byte after it, else 1.
uint32_t StrCharBytes(const char* text, uint32_t i, uint32_t length);
// 0 when the strings are equal, else negative or positive as the first
// differing byte (unsigned) of a is below or above that of b.
int32_t MbsCmp(const char* a, const char* b);
// The decimal digits of the value (no sign, no leading zeros, "0" for zero)
// in a buffer shared by every call: valid until the next one.
const char* FormatDecimal(uint32_t value);
