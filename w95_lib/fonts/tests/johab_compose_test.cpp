#include "w95_lib/fonts/johab_compose.h"

#include <gtest/gtest.h>

#include <vector>

#include "w95_lib/fonts/font_format.h"
#include "w95_lib/fonts/tests/font_fixture.h"

namespace {

uint16_t Johab(int initialField, int medialField, int finalField) {
  return static_cast<uint16_t>(0x8000 | initialField << 10 | medialField << 5 | finalField);
}

TEST(JohabCompose, FieldsMapToJamoAndSets) {
  struct Case {
    uint16_t code;
    JohabParts parts;
  };
  const Case cases[] = {
      // "ga": initial 2 (jamo 1), medial 3 (jamo 1), final field 1 (none).
      {Johab(2, 3, 1), {1, 1, 0, /*initialSet*/ 0, /*medialSet*/ 0, /*finalSet*/ 0}},
      // "gak": the same with final field 2 (jamo 1): the with-final tables.
      {Johab(2, 3, 2), {1, 1, 1, 5, 2, 0}},
      // Initial field 3 (jamo 2) on medial field 13 (jamo 9).
      {Johab(3, 13, 1), {2, 9, 0, 1, 1, 3}},
      // final field 19 maps to jamo 17 (field 18 is none).
      {Johab(4, 4, 19), {3, 2, 17, 5, 3, 2}},
      {Johab(4, 4, 18), {3, 2, 0, 0, 1, 2}},
      // Field values that stand for no jamo.
      {Johab(21, 8, 30), {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const JohabParts p = JohabSplit(c.code);
    EXPECT_EQ(p.initial, c.parts.initial) << std::hex << c.code;
    EXPECT_EQ(p.medial, c.parts.medial) << std::hex << c.code;
    EXPECT_EQ(p.final, c.parts.final) << std::hex << c.code;
    EXPECT_EQ(p.initialSet, c.parts.initialSet) << std::hex << c.code;
    EXPECT_EQ(p.medialSet, c.parts.medialSet) << std::hex << c.code;
    EXPECT_EQ(p.finalSet, c.parts.finalSet) << std::hex << c.code;
  }
}

TEST(JohabCompose, NoFinalComposesInitialAndMedialOnly) {
  const std::vector<uint8_t> font = fonttest::MakeJohabFont();
  std::vector<uint8_t> out(FONT_JOHAB_GLYPH_BYTES, 0xEE);
  JohabCompose(Johab(2, 3, 1), font.data(), out);
  // Initial jamo 1 of set 0 OR medial jamo 1 of set 0; nothing of any final glyph.
  const uint8_t* initial = &font[FONT_JOHAB_INITIAL_BASE + 1 * FONT_JOHAB_GLYPH_BYTES];
  const uint8_t* medial = &font[FONT_JOHAB_MEDIAL_BASE + 1 * FONT_JOHAB_GLYPH_BYTES];
  for (size_t i = 0; i < FONT_JOHAB_GLYPH_BYTES; ++i) ASSERT_EQ(out[i], initial[i] | medial[i]) << i;

  JohabCompose(Johab(2, 3, 2), font.data(), out);
  const uint8_t* initial5 = &font[FONT_JOHAB_INITIAL_BASE + 5 * FONT_JOHAB_INITIAL_SET_BYTES + FONT_JOHAB_GLYPH_BYTES];
  const uint8_t* medial2 = &font[FONT_JOHAB_MEDIAL_BASE + 2 * FONT_JOHAB_MEDIAL_SET_BYTES + FONT_JOHAB_GLYPH_BYTES];
  const uint8_t* final0 = &font[FONT_JOHAB_FINAL_BASE + FONT_JOHAB_GLYPH_BYTES];
  for (size_t i = 0; i < FONT_JOHAB_GLYPH_BYTES; ++i) ASSERT_EQ(out[i], initial5[i] | medial2[i] | final0[i]) << i;
}

TEST(JohabCompose, EveryCodeStaysInsideTheFont) {
  const std::vector<uint8_t> font = fonttest::MakeJohabFont();
  std::vector<uint8_t> out(FONT_JOHAB_GLYPH_BYTES);
  for (uint32_t code = 0; code <= 0xFFFF; ++code) JohabCompose(static_cast<uint16_t>(code), font.data(), out);
}

}  // namespace
