/*
 * Counts each mode reset asked of the panel, then passes it on if the entry is set.
 */
#include "game/ui/layout/panel_calls.h"

LayoutPanelCalls gLayoutPanelCalls;
LayoutPanelCallCounts gLayoutPanelCallCounts;

void LayoutPanelModeReset() {
  ++gLayoutPanelCallCounts.panelModeReset;
  if (gLayoutPanelCalls.panelModeReset) gLayoutPanelCalls.panelModeReset();
}

void LayoutPanelCallsReset() {
  gLayoutPanelCalls = {};
  gLayoutPanelCallCounts = {};
}
