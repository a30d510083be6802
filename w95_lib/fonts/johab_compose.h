// Assembling a Hangul syllable glyph from the jamo glyphs of a composing wide
// font: the 5-bit initial, medial and final fields of a Johab code are mapped
// to jamo numbers, the glyph set of each jamo is chosen by its neighbours, and
// the glyphs of the jamo present are OR-ed together.
#pragma once

#include <cstdint>
#include <span>

struct JohabParts {
  uint8_t initial = 0, medial = 0, final = 0;           // jamo numbers, 0 none
  uint8_t initialSet = 0, medialSet = 0, finalSet = 0;  // glyph sets
};

// The jamo and glyph sets of a Johab code (initial field bits 10-14, medial
// bits 5-9, final bits 0-4).
JohabParts JohabSplit(uint16_t code);

// Clears `out` and ORs in the 288-byte glyph of each jamo present, taken
// from `glyphs` (a whole composing font, FONT_JOHAB_BYTES). `out` holds at
// most 288 bytes.
void JohabCompose(uint16_t code, const uint8_t* glyphs, std::span<uint8_t> out);
