// The eight font slots and the process-wide text state that every text call
// reads: the pen, the colours, the clip rectangle, the drawing surface, the
// two selected fonts and the last measurement. Callers set the fields they
// need before each piece of text; the mode set resets the surface and the
// clip rectangle (TextSetTarget).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "w95_lib/fonts/font_format.h"

inline constexpr int FONT_SLOTS = 8;

struct FontSlot {
  uint8_t type = 0;  // FONT_TYPE_ flags, or FONT_TYPE_KSX1001
  int32_t width = 0;
  int32_t height = 0;
  const uint8_t* glyphs = nullptr;  // owned by the caller that registered it
  int32_t glyphSize = 0;            // bytes per glyph
  int32_t rowBytes = 0;             // bytes per glyph row
  int32_t firstGlyph = 0;           // offset of glyph 0 from `glyphs`
};

// A selected font: a copy of its slot and the slot's number (-1: none yet).
struct SelectedFont : FontSlot {
  int32_t slot = -1;
};

// One entry of the text palette: the colours the GDI text path draws with.
struct TextPaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t flag = 0;
};

struct TextState {
  int32_t textX = 0, textY = 0;  // pen: top-left of the next glyph
  int32_t textColour = 15;       // colour index of shade 1
  int32_t backColour = 0;        // colour index of background pixels; 0 leaves them
  int32_t shadowColour = 1;
  int32_t shadowOn = 0;  // bit 0: every glyph is drawn twice, shadow first
  int32_t shadowDx = 1, shadowDy = 1;
  int32_t spacing = 0;  // extra pixels after every glyph
  int32_t clipLeft = 0, clipTop = 0, clipRight = 639, clipBottom = 479;

  // The drawing surface: its first pixel, the pixels from one row to the
  // next, and its size. Nothing is drawn outside it, whatever the clip
  // rectangle says.
  uint16_t* fontBase = nullptr;
  ptrdiff_t fontPitch = 0;
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;

  std::array<uint16_t, 256> textColours{};         // screen colours by index
  std::array<TextPaletteEntry, 256> textPalette{};  // the same palette's colours, for GDI text

  SelectedFont narrowFont;
  SelectedFont wideFont;

  int32_t measuredWidth = 0;
  int32_t measuredHeight = 0;

  // Where a composed Johab glyph is assembled.
  std::array<uint8_t, FONT_JOHAB_GLYPH_BYTES> composition{};
};

extern FontSlot gFontSlots[FONT_SLOTS];
extern TextState gTextState;

// Empties the slots and puts the text state back to its start values (tests).
void TextStateReset();

// Points the text output at a surface and makes the clip rectangle the whole
// surface, (0, 0, width - 1, height - 1): what every mode set does.
void TextSetTarget(uint16_t* base, ptrdiff_t pitch, int32_t width, int32_t height);

// The GDI text path that string drawing and measuring hand their text to when
// a GDI font is selected. The GDI text module installs it when it makes its
// fonts; without it such text is neither drawn nor measured.
struct FontGdiPath {
  // Draws the text at the text pen in `textColour` over `backColour` and
  // leaves the text pen where the GDI pen ended.
  void (*print)(std::string_view text) = nullptr;
  // Sets `measuredWidth` and `measuredHeight`.
  void (*measure)(std::string_view text) = nullptr;
};
extern FontGdiPath gFontGdiPath;
