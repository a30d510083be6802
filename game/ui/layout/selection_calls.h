// What the minimap reads of the mouse and selection state, through a table
// the program fills: the targeting mode (0 none, 1-41 an order waiting for a
// point, 42-73 an ability waiting for a target). Each call is counted; an
// unset entry answers 0.
#pragma once

#include <cstdint>

struct LayoutSelectionCalls {
  uint32_t (*targetingMode)() = nullptr;
};
extern LayoutSelectionCalls gLayoutSelectionCalls;

struct LayoutSelectionCallCounts {
  uint32_t targetingMode = 0;
};
extern LayoutSelectionCallCounts gLayoutSelectionCallCounts;

uint32_t LayoutTargetingMode();
// Empty entries and zero counts (tests).
void LayoutSelectionCallsReset();
