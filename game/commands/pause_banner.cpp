/*
 * Draws the pause banner afresh on each call, stacking its lines downwards from the top of the
 * screen by their measured heights.
 */
#include "game/commands/pause_banner.h"

#include "game/render/render_screen.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/text_state.h"
#include "w95_lib/services/timer.h"
#include "w95_lib/text/text_tables.h"

namespace {

constexpr int32_t kTextFont = 4;
constexpr int32_t kTextColour = 1;
constexpr int32_t kTop = 5;
constexpr uint32_t kTitleLine = 44, kSecondLine = 52, kBlinkLine = 53;
constexpr uint32_t kBlinkBit = 512;

// Draws the line centred at y; the height of a text line.
int32_t DrawCentred(uint32_t line, int32_t y) {
  const char* text = gMessageLines.Line(line);
  FontMeasureString(text);
  const int32_t height = gTextState.measuredHeight;
  gTextState.textX = (RenderScreenWidth() - gTextState.measuredWidth) / 2;
  gTextState.textY = y;
  FontDrawString(text);
  return height;
}

}  // namespace

void PauseBannerDraw() {
  // Font and colour go into shared text state, which DrawCentred relies on, so both are set before
  // the first line.
  FontSelectNarrow(kTextFont);
  gTextState.textColour = kTextColour;
  int32_t y = kTop;
  y += DrawCentred(kTitleLine, y);
  y += DrawCentred(kSecondLine, y);
  // The tested bit changes every 512 milliseconds: the line shows at 300, is missing at 600 and is
  // back at 1024.
  if ((TimerNow() & kBlinkBit) == 0) DrawCentred(kBlinkLine, y);
}
