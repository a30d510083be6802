// Text drawn with the bitmap fonts of the font slots into the text state's
// surface: a narrow font for single-byte characters and a wide font for
// two-byte (CP949 Hangul) characters, each glyph pixel 0 for the background
// and 1 upwards for shades through the text colour table. When either selected
// font is a GDI font, whole strings go to the GDI text path instead.
//
// Strings are NUL-terminated CP949 bytes; a byte of 0x80 or above starts a
// two-byte character, and a lead byte followed by the terminator ends the
// string (nothing is read past the terminator).
#pragma once

#include <cstdint>

#include "w95_lib/fonts/text_state.h"

// Registers glyph data (owned by the caller, at least FontDataBytes long) in
// a slot; false for a slot outside 0-7.
bool FontRegister(int32_t slot, uint8_t type, int32_t width, int32_t height, const uint8_t* glyphs);

// Selects a slot as the narrow (single-byte) or wide (double-byte) font.
// Selecting the slot already selected succeeds at once. False, with the
// previous selection kept, for a slot outside 0-7 or one that holds neither
// the needed glyphs nor a GDI font and is not a KS X 1001 font.
bool FontSelectNarrow(int32_t slot);
bool FontSelectWide(int32_t slot);

// One glyph at the pen, shadow pass included; the pen moves on.
void FontDrawNarrowGlyph(uint8_t code);
void FontDrawWideGlyph(uint8_t lead, uint8_t trail);

// The string at the pen; the pen ends after its last glyph.
void FontDrawString(const char* text);
// Draws up to a CR LF pair or the end; returns the position after the pair,
// or the terminating NUL. A lone CR or LF is drawn as a glyph.
const char* FontDrawLine(const char* text);
// Draws the string centred on the pen: the pen moves left by half the width
// and up by half the height first.
void FontDrawStringCentred(const char* text);
// Every byte with the narrow font, no two-byte characters.
void FontDrawNarrowString(const char* text);
// Sets measuredWidth (the sum of the advances, without spacing) and
// measuredHeight (the tallest glyph met).
void FontMeasureString(const char* text);

// Stores the colour as text palette entry 254 for the GDI text path; 254.
int32_t TextSetCustomColour(uint8_t red, uint8_t green, uint8_t blue);
