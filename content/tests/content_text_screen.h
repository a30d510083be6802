// A screen in memory that the game's fonts draw on: the display, the blitter's
// clip and the text target pointed at it, the game's fonts loaded and the text
// colours taken from the system archive's font palette.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/game_fonts.h"
#include "w95_lib/fonts/text_screen.h"
#include "w95_lib/fonts/text_state.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/sprites/palette_store.h"

inline testing::AssertionResult UseTextScreen(std::vector<uint16_t>& screen, int32_t width, int32_t height,
                                              bool is555) {
  DisplayUseMemory(screen.data(), width, height, width, is555);
  BlitClipToScreen();
  TextTargetToScreen();
  if (!GameFontsLoad()) return testing::AssertionFailure() << "the game's fonts did not load";
  const int32_t fontPalette = PaletteLoadArchiveEntry(content::kSystemArchive, content::kFontPaletteMember);
  if (fontPalette < 0) return testing::AssertionFailure() << "no font palette in " << content::kSystemArchive;
  gTextState.textColours = gPaletteStore.colourTables[fontPalette];
  return testing::AssertionSuccess();
}
