/*
 * Advances the clock kept in the header block and draws it as text.
 */
#include "world/services/game_clock.h"

#include <cstdio>

#include "w95_lib/fonts/text_state.h"
#include "w95_lib/gdi/gdi_text.h"
#include "world/state/map_header_block.h"

GameClockPlace gGameClockPlace;

void GameClockTick() {
  // Ticks 22 and 44 move the clock; those between do not.
  if (gMapHeaderBlock.tick % 22 != 0) return;
  gMapHeaderBlock.clockSeconds += gMapHeaderBlock.clockCountdown ? -1 : 1;
}

std::string GameClockFormat(int32_t seconds) {
  // 3725 seconds give "1 : 2 : 5", without leading zeros.
  const int32_t s = seconds % 60, m = seconds / 60 % 60, h = seconds / 3600;
  char text[48];
  if (h != 0) std::snprintf(text, sizeof text, "%d : %d : %d", h, m, s);
  else std::snprintf(text, sizeof text, "%d : %d", m, s);
  return text;
}

plat::HRESULT GameClockText() {
  const std::string text = GameClockFormat(gMapHeaderBlock.clockSeconds);
  gTextState.textX = gGameClockPlace.x;
  gTextState.textY = gGameClockPlace.y;
  gTextState.textColour = gGameClockPlace.colour;
  gGdiTextState.gdiString = text.c_str();
  const plat::HRESULT result = GdiDrawShadowedText();
  // The pointer leads into the local text, so it is cleared before that goes away.
  gGdiTextState.gdiString = nullptr;
  return result;
}
