/*
 * Counts each query of the targeting mode before asking the program's entry, so unanswered queries
 * are counted as well.
 */
#include "game/ui/layout/selection_calls.h"

LayoutSelectionCalls gLayoutSelectionCalls;
LayoutSelectionCallCounts gLayoutSelectionCallCounts;

uint32_t LayoutTargetingMode() {
  ++gLayoutSelectionCallCounts.targetingMode;
  return gLayoutSelectionCalls.targetingMode ? gLayoutSelectionCalls.targetingMode() : 0;
}

void LayoutSelectionCallsReset() {
  gLayoutSelectionCalls = {};
  gLayoutSelectionCallCounts = {};
}
