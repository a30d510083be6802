// A display in memory (800 x 600, 5-6-5), the five GDI fonts and a text
// palette whose index i is the colour (i, 255 - i, i / 2).
#pragma once

#include <gtest/gtest.h>

#include "w95_lib/display/tests/display_layer_fixture.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/text_screen.h"
#include "w95_lib/gdi/gdi_text.h"

namespace gditest {

class GdiFixture : public displaylayertest::DisplayLayerFixture {
 protected:
  void SetUp() override {
    DisplayLayerFixture::SetUp();
    TextStateReset();
    Start(true);
    TextTargetToScreen();
    ASSERT_TRUE(GdiFontsCreate());
    GdiTextStateReset();
    for (int i = 0; i < 256; ++i) {
      gTextState.textPalette[i] = TextPaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                                   static_cast<uint8_t>(i / 2), 0};
    }
    PaintBack([](int, int) { return kUntouched; });
  }
  void TearDown() override {
    GdiFontsDelete();
    GdiTextStateReset();
    TextStateReset();
    DisplayLayerFixture::TearDown();
  }

  static constexpr uint16_t kUntouched = 0x0001;
  // The 5-6-5 colour of a palette index.
  static uint16_t Colour(int i) {
    return static_cast<uint16_t>((i >> 3) << 11 | ((255 - i) >> 2) << 5 | ((i / 2) >> 3));
  }
  static uint16_t BackAt(int x, int y) { return Back()[y * gDisplayState.pitch + x]; }
  // Pixels of the back surface in a rectangle.
  static std::vector<uint16_t> Region(int x0, int y0, int w, int h) {
    std::vector<uint16_t> out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.push_back(BackAt(x0 + x, y0 + y));
    return out;
  }
  static int CountIn(int x0, int y0, int w, int h, uint16_t colour) {
    int n = 0;
    for (uint16_t p : Region(x0, y0, w, h)) n += p == colour;
    return n;
  }
};

}  // namespace gditest
