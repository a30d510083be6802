// What the input handling calls of the command panel: the button list's
// rebuild and the targeting mode's cancel. Filled at
// start-up; tests fill it with fakes.
#pragma once

#include <cstdint>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct InputPanelCalls {
  NarrowEntry<void()> buildPanelButtons;
  // Cancels the targeting mode. Also run under the input library's producer
  // lock (the input reset), so it must never wait.
  NarrowEntry<void()> panelModeReset;
};
TABLE_ENTRIES(InputPanelCalls, buildPanelButtons, panelModeReset)
extern InputPanelCalls gInputPanelCalls;

void InputPanelCallsReset();
