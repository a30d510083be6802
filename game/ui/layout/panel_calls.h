// What the minimap asks of the command panel, through a table the program
// fills: cancelling the targeting mode after a targeted click. Each call is
// counted; an unset entry does nothing.
#pragma once

#include <cstdint>

struct LayoutPanelCalls {
  void (*panelModeReset)() = nullptr;
};
extern LayoutPanelCalls gLayoutPanelCalls;

struct LayoutPanelCallCounts {
  uint32_t panelModeReset = 0;
};
extern LayoutPanelCallCounts gLayoutPanelCallCounts;

void LayoutPanelModeReset();
// Empty entries and zero counts (tests).
void LayoutPanelCallsReset();
