/*
 * Defines the panel's shared globals and a reset that repeats their start values; it blanks the
 * whole button array as well as the count, leaving no stale entries.
 */
#include "game/interface/panel_state.h"

PanelButton gPanelButtons[PANEL_BUTTON_CAPACITY];
int32_t gPanelButtonCount = 0;
int32_t gButtonSize = 38;
PressedButton gPressedButton;
int32_t gPanelPage = 0;
int32_t gPanelCommandSlots = 0;
int32_t gPanelPortraitSlots = 0;
uint32_t gPanelButtonsRefused = 0;

void PanelStateReset() {
  for (PanelButton& b : gPanelButtons) b = PanelButton{};
  gPanelButtonCount = 0;
  gButtonSize = 38;
  gPressedButton = PressedButton{};
  gPanelPage = 0;
  gPanelCommandSlots = 0;
  gPanelPortraitSlots = 0;
  gPanelButtonsRefused = 0;
}
