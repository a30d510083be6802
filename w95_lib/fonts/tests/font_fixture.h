// Fonts made by code for the tests, and a small surface to draw into. Glyph
// patterns are derived from the character, so every glyph differs and a
// picture shows which glyph was drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/tests/text_golden.h"

namespace fonttest {

// A narrow font of type 7: 256 width bytes, then 256 glyphs.
inline std::vector<uint8_t> MakeNarrowFont(int w, int h) {
  std::vector<uint8_t> data(FONT_WIDTH_TABLE_BYTES + 256 * w * h, 0);
  for (int c = 0; c < 256; ++c) {
    const int advance = 3 + c % (w - 2);  // 3 .. w
    data[c] = static_cast<uint8_t>(advance);
    uint8_t* g = &data[FONT_WIDTH_TABLE_BYTES + c * w * h];
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x + 1 < advance; ++x) {
        const bool ink = y == 0 || x == 0 || ((c >> ((x + y) % 7)) & 1);
        if (ink && y + 1 < h) g[y * w + x] = static_cast<uint8_t>(1 + (y % 3));
      }
    }
  }
  return data;
}

// A KS X 1001 syllable font of type 21: a frame around the glyph number's bits.
inline std::vector<uint8_t> MakeSyllableFont(int w = 15, int h = 15) {
  std::vector<uint8_t> data(static_cast<size_t>(FONT_KSX1001_GLYPHS) * w * h, 0);
  for (int k = 0; k < FONT_KSX1001_GLYPHS; ++k) {
    uint8_t* g = &data[static_cast<size_t>(k) * w * h];
    for (int y = 0; y < h - 1; ++y) {
      for (int x = 0; x < w - 1; ++x) {
        const bool frame = y == 0 || x == 0 || y == h - 2 || x == w - 2;
        const int bit = ((y - 2) / 3) * 4 + (x - 2) / 3;  // 4 x 3 blocks of bits
        const bool inner = y >= 2 && x >= 2 && (y - 2) / 3 < 3 && (x - 2) / 3 < 4 && ((k >> bit) & 1) &&
                           (y - 2) % 3 < 2 && (x - 2) % 3 < 2;
        if (frame) g[y * w + x] = 1;
        if (inner) g[y * w + x] = 2;
      }
    }
  }
  return data;
}

// A composing font: initial jamo as marks on the left, medial jamo on the
// right, final jamo along the bottom, each varying with jamo and set.
inline std::vector<uint8_t> MakeJohabFont() {
  std::vector<uint8_t> data(FONT_JOHAB_BYTES, 0);
  const int w = FONT_JOHAB_WIDTH;
  auto mark = [&](size_t base, int number, int set, int x0, int y0, int x1, int y1, uint8_t shade) {
    uint8_t* g = &data[base];
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (((number * 7 + set * 3 + x * 5 + y * 3) % 4) != 0 || y == y0) g[y * w + x] = shade;
  };
  for (int s = 0; s < FONT_JOHAB_INITIAL_SETS; ++s)
    for (int j = 1; j < FONT_JOHAB_INITIAL_GLYPHS; ++j)
      mark(FONT_JOHAB_INITIAL_BASE + s * FONT_JOHAB_INITIAL_SET_BYTES + j * FONT_JOHAB_GLYPH_BYTES, j, s, 1, 1, 8, 9, 1);
  for (int s = 0; s < FONT_JOHAB_MEDIAL_SETS; ++s)
    for (int j = 1; j < FONT_JOHAB_MEDIAL_GLYPHS; ++j)
      mark(FONT_JOHAB_MEDIAL_BASE + s * FONT_JOHAB_MEDIAL_SET_BYTES + j * FONT_JOHAB_GLYPH_BYTES, j, s, 9, 1, 15, 11, 2);
  for (int s = 0; s < FONT_JOHAB_FINAL_SETS; ++s)
    for (int j = 1; j < FONT_JOHAB_FINAL_GLYPHS; ++j)
      mark(FONT_JOHAB_FINAL_BASE + s * FONT_JOHAB_FINAL_SET_BYTES + j * FONT_JOHAB_GLYPH_BYTES, j, s, 2, 12, 14, 17, 3);
  return data;
}

// Colour index i is the screen colour i x 257, so a picture can be read
// back as indexes; the surface starts as kBackground, which no index gives.
constexpr uint16_t kBackground = 0x0001;
inline uint16_t ColourOf(int index) { return static_cast<uint16_t>(index * 257); }

class FontTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 24;

  void SetUp() override {
    TextStateReset();
    gFontGdiPath = FontGdiPath{};
    surface_.assign(kWidth * kHeight, kBackground);
    TextSetTarget(surface_.data(), kWidth, kWidth, kHeight);
    for (int i = 0; i < 256; ++i) gTextState.textColours[i] = ColourOf(i);
  }
  void TearDown() override {
    TextStateReset();
    gFontGdiPath = FontGdiPath{};
  }

  uint16_t At(int x, int y) const { return surface_[y * kWidth + x]; }

  // The legend of golden pictures: '.' untouched, then colour indexes 1-61.
  static textgolden::Legend Legend() {
    static const char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    textgolden::Legend legend{{kBackground, '.'}};
    for (int i = 1; i < 62; ++i) legend[ColourOf(i)] = kChars[i];
    return legend;
  }

  std::vector<uint16_t> surface_;
};

}  // namespace fonttest
