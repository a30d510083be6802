/*
 * Draws and measures bitmap text through the global gTextState, which carries fonts, colour,
 * position and measured size between calls. Each draw or measure therefore selects its fonts
 * first. The string helpers only bound text: PanelFormat cuts its output to 255 characters.
 */
#include "game/ui/panel/panel_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/text_state.h"

namespace {

void Select(PanelFonts fonts) {
  FontSelectNarrow(fonts.narrow);
  FontSelectWide(fonts.wide);
}

}  // namespace

int32_t PanelText(int32_t x, int32_t y, PanelFonts fonts, int32_t colour, const char* text, PanelAlign align) {
  Select(fonts);
  gTextState.textColour = colour;
  gTextState.textX = x;
  gTextState.textY = y;
  switch (align) {
    case PanelAlign::Left:
      FontDrawString(text);
      break;
    case PanelAlign::Centre:
      FontDrawStringCentred(text);
      break;
    case PanelAlign::BottomRight:
      // Measuring comes first because the corner must become a top-left start: a text 30 by 12 at
      // (100, 50) is drawn from (70, 38).
      FontMeasureString(text);
      gTextState.textX = x - gTextState.measuredWidth;
      gTextState.textY = y - gTextState.measuredHeight;
      FontDrawString(text);
      break;
  }
  return gTextState.textX;
}

void PanelMeasure(PanelFonts fonts, const char* text, int32_t& width, int32_t& height) {
  Select(fonts);
  FontMeasureString(text);
  width = gTextState.measuredWidth;
  height = gTextState.measuredHeight;
}

std::string PanelFormat(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

const char* PanelRecordName(const char* field, size_t size) {
  // Buffers are reused in turn, so a returned name lasts until the fourth later call overwrites
  // it; copy it to keep it longer.
  static char names[4][129];
  static int next = 0;
  char* out = names[next];
  next = (next + 1) % 4;
  const size_t n = strnlen(field, size < 128 ? size : 128);
  std::memcpy(out, field, n);
  out[n] = 0;
  return out;
}

void PanelCutText(std::string& text, size_t max) {
  if (text.size() <= max) return;
  // Walk whole characters: a byte of 0x80 or above leads a two-byte one.
  size_t keep = 0;
  while (keep < max) {
    const size_t width = static_cast<uint8_t>(text[keep]) >= 0x80 ? 2 : 1;
    // With max 3 and two-byte characters, keep stops at 2.
    if (keep + width > max) break;
    keep += width;
  }
  text.resize(keep);
}
