/*
 * Turns a 16-bit Johab code into one syllable picture by table lookup and OR. JohabCompose has
 * JohabSplit work out the jamo numbers and sets, then merges one glyph per jamo from the caller's
 * font data. Jamo number 0 stands for a field value without a jamo, and its glyph is skipped. The
 * tables are constant, so nothing is kept between calls.
 */
#include "w95_lib/fonts/johab_compose.h"

#include <algorithm>
#include <cstring>

#include "w95_lib/fonts/font_format.h"

namespace {

// Field value -> jamo number.
constexpr uint8_t kInitialMap[32] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                     15, 16, 17, 18, 19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kMedialMap[32] = {0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 6, 7, 8, 9, 10, 11,
                                    0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 0, 0};
// Field 18 is a gap: 17 gives 16 and 19 gives 17.
constexpr uint8_t kFinalMap[32] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                   15, 16, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0, 0};
// Glyph sets: the medial's by the initial, the initial's and the final's by the medial.
constexpr uint8_t kMedialSetNoFinal[20] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
constexpr uint8_t kMedialSetWithFinal[20] = {0, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3};
constexpr uint8_t kFinalSet[22] = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};
constexpr uint8_t kInitialSetNoFinal[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0};
constexpr uint8_t kInitialSetWithFinal[22] = {0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5};

// Merges bitwise, so overlapping shades 1 and 2 give 3. `glyph` must hold out.size() bytes.
void OrGlyph(const uint8_t* glyph, std::span<uint8_t> out) {
  for (size_t i = 0; i < out.size(); ++i) out[i] |= glyph[i];
}

}  // namespace

JohabParts JohabSplit(uint16_t code) {
  JohabParts p;
  p.initial = kInitialMap[(code >> 10) & 31];
  p.medial = kMedialMap[(code >> 5) & 31];
  p.final = kFinalMap[code & 31];
  p.finalSet = kFinalSet[p.medial];
  // 0x8861 gives jamo 1, 1, 0 with medial and initial set 0; 0x8862 adds final 1, which moves the
  // medial to set 2 and the initial to set 5.
  if (p.final == 0) {
    p.medialSet = kMedialSetNoFinal[p.initial];
    p.initialSet = kInitialSetNoFinal[p.medial];
  } else {
    p.medialSet = kMedialSetWithFinal[p.initial];
    p.initialSet = kInitialSetWithFinal[p.medial];
  }
  return p;
}

void JohabCompose(uint16_t code, const uint8_t* glyphs, std::span<uint8_t> out) {
  // Keeps OrGlyph from running into the next glyph when the span is longer.
  out = out.first(std::min(out.size(), FONT_JOHAB_GLYPH_BYTES));
  std::fill(out.begin(), out.end(), 0);
  const JohabParts p = JohabSplit(code);
  if (p.initial != 0) {
    OrGlyph(glyphs + FONT_JOHAB_INITIAL_BASE + p.initialSet * FONT_JOHAB_INITIAL_SET_BYTES +
                p.initial * FONT_JOHAB_GLYPH_BYTES,
            out);
  }
  if (p.medial != 0) {
    OrGlyph(glyphs + FONT_JOHAB_MEDIAL_BASE + p.medialSet * FONT_JOHAB_MEDIAL_SET_BYTES +
                p.medial * FONT_JOHAB_GLYPH_BYTES,
            out);
  }
  if (p.final != 0) {
    OrGlyph(glyphs + FONT_JOHAB_FINAL_BASE + p.finalSet * FONT_JOHAB_FINAL_SET_BYTES + p.final * FONT_JOHAB_GLYPH_BYTES,
            out);
  }
}
