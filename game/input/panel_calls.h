// What the input handling calls of the command panel: the button list's
// rebuild, a button's flags and the targeting mode's cancel. Filled at
// start-up; tests fill it with fakes.
#pragma once

#include <cstdint>

#include "game/input/counted_call.h"

// Flags of a panel button.
inline constexpr uint32_t PANEL_BUTTON_DISABLED = 2;
// Buttons with any of these flags never take a hotkey.
inline constexpr uint32_t PANEL_BUTTON_NO_HOTKEY = 0x36;

struct InputPanelCalls {
  CountedCall<void()> buildPanelButtons;
  CountedCall<uint32_t(int32_t index)> buttonFlags;
  // Cancels the targeting mode. Also run under the input library's producer
  // lock (the input reset), so it must never wait.
  CountedCall<void()> panelModeReset;
};
extern InputPanelCalls gInputPanelCalls;

void InputPanelCallsReset();
