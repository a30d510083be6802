// Text as the panel and the tooltips draw it: bitmap fonts by slot, a font
// colour code, left-aligned, centred or aligned to a bottom-right corner;
// and the bounded copies that record names and composed lines go through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct PanelFonts {
  int32_t narrow = 0, wide = 3;
};
enum class PanelAlign { Left, Centre, BottomRight };

// Draws `text` at (x, y); returns the pen's x after it.
int32_t PanelText(int32_t x, int32_t y, PanelFonts fonts, int32_t colour, const char* text, PanelAlign align = PanelAlign::Left);
// The width and height `text` measures in the fonts.
void PanelMeasure(PanelFonts fonts, const char* text, int32_t& width, int32_t& height);

std::string PanelFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A name field of a record, which need not hold a NUL.
const char* PanelRecordName(const char* field, size_t size);
// `text` cut to at most `max` bytes without splitting a two-byte character.
void PanelCutText(std::string& text, size_t max);
