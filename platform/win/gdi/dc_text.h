// Text on a device context with its selected font: CP949 bytes converted to
// Unicode here and nowhere else, glyphs drawn in the text colour with their
// top-left cell at the given point, over the background colour when the
// background mode is opaque.
#pragma once

#include <cstdint>

#include "platform/win/gdi/dc.h"

namespace plat {

// Draws `length` bytes of `text` (up to a NUL) with the cell's top-left at
// (x, y). False without a context or font.
bool TextOutA(HDC dc, int32_t x, int32_t y, const char* text, int32_t length);
// Where a line goes across a box: its left edge at the box's left, centred
// in the box (leftover halved towards the left), or its right edge at the
// box's right.
enum class TextPlace { kLeft, kCentre, kRight };
// TextOutA with the line placed across the box left .. left + width, its
// width measured from the glyphs it is drawn with.
bool TextOutPlaced(HDC dc, int32_t left, int32_t width, int32_t y, const char* text, int32_t length, TextPlace place);
// Width (the sum of the advances) and height (the font's cell height).
bool GetTextExtentPoint32A(HDC dc, const char* text, int32_t length, SIZE* size);
// The advances of the single-byte characters first .. last.
bool GetCharWidthA(HDC dc, uint32_t first, uint32_t last, int32_t* widths);
bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);

}  // namespace plat
