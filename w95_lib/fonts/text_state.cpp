/*
 * Holds the process-wide font slots, text state and GDI hook, and the functions that clear the
 * first two or aim the text at a surface.
 */
#include "w95_lib/fonts/text_state.h"

FontSlot gFontSlots[FONT_SLOTS];
TextState gTextState;
FontGdiPath gFontGdiPath;

// Leaves gFontGdiPath alone, so an installed GDI path survives the reset.
void TextStateReset() {
  for (FontSlot& slot : gFontSlots) slot = FontSlot{};
  gTextState = TextState{};
}

void TextSetTarget(uint16_t* base, ptrdiff_t pitch, int32_t width, int32_t height) {
  TextState& s = gTextState;
  s.fontBase = base;
  s.fontPitch = pitch;
  s.screenWidth = width;
  s.screenHeight = height;
  s.clipLeft = 0;
  s.clipTop = 0;
  // The clip edges are inclusive: a width of 640 gives a right edge of 639.
  s.clipRight = width - 1;
  s.clipBottom = height - 1;
}
