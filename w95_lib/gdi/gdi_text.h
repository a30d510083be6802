// GDI text on the display's surfaces: five fonts chosen by a size number, a
// GDI pen that wraps at the screen's edges, colours taken by index from the
// text palette of the bitmap fonts, and the printing, measuring and centred
// and shadowed drawing the interface uses. Strings are CP949 bytes.
//
// Making the fonts also installs this path as the bitmap fonts' GDI text
// path (text_state.h), which the font slot of type 8 selects.
#pragma once

#include <cstdint>

#include "platform/display/dd_results.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"

inline constexpr int GDI_FONT_COUNT = 5;

struct GdiTextState {
  const char* gdiString = nullptr;  // the text GdiPrintStringBack prints
  char gdiChar = 0;                 // the character GdiPrintChar prints
  plat::HFONT gdiFont = nullptr;
  int32_t gdiFontSize = 0;
  int32_t gdiX = 0, gdiY = 0;      // the GDI pen
  int32_t gdiTextColour = 0;       // index into the text palette
  int32_t gdiBackColour = 0;       // index; 0 draws transparently
  int32_t charWidth = 0;           // of the last measured character
  int32_t avgCharWidth = 0;        // of the size-12 font
  int32_t lineHeight = 0;          // of the size-12 font
  int32_t metricsReady = 0;
};

extern GdiTextState gGdiTextState;
// The fonts of heights -11, -12, -14, -16 and -18 (null before GdiFontsCreate).
extern plat::HFONT gGdiFonts[GDI_FONT_COUNT];

// Makes the five fonts, selects size 12 and installs the bitmap fonts' GDI
// path; false when a font cannot be made (the font file is missing).
bool GdiFontsCreate();
// Deletes the fonts and removes the GDI path.
void GdiFontsDelete();
// Puts the state back to its start values (tests); the fonts stay.
void GdiTextStateReset();

// 10 selects the -11 font, 12 the -12, 14 the -14, 16 the -16, 18 the -18,
// any other number the -12 font.
void GdiSelectFontSize(int32_t size);
// Reads the size-12 font's average character width and height on the
// primary's device context.
plat::HRESULT GdiTextInitMetrics();

// Print at the GDI pen on the back surface and move the pen by the text's
// width, wrapping to the next line at the screen's right edge and to the top
// at its bottom. DD_OK, or the failure of the surface's device context.
plat::HRESULT GdiPrintString(const char* text);
plat::HRESULT GdiPrintStringBack();  // gdiString
// Prints gdiChar on the primary surface and moves the pen by its width.
plat::HRESULT GdiPrintChar();

// The width of gdiChar in gdiFont, into charWidth.
plat::HRESULT GdiCharWidth();
// measuredWidth and measuredHeight of the text state; both 1 while the
// device context cannot be had.
void GdiMeasureString(const char* text);
int32_t GdiTextWidth(plat::HDC dc, const char* text);
// The text centred on x at y on the back surface, in a given font and colour
// index, over the background index (0: transparent).
plat::HRESULT GdiDrawTextCentred(int32_t x, int32_t y, plat::HFONT font, int32_t colour, int32_t back,
                                 const char* text);
// gdiString at the bitmap pen in gdiFont, transparently: first in colour
// index 233 one pixel right and down, then in the bitmap text colour; the
// bitmap pen's x moves by the text's width.
plat::HRESULT GdiDrawShadowedText();

// The screen colour of a text palette index.
plat::COLORREF GdiColourOf(int32_t index);
