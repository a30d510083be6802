/*
 * Routes what the order issuers ask of the interface through the function pointers in gIssueCalls.
 * Each wrapper raises its own counter in gIssueCallCounts before it looks at the pointer, so a
 * call through an unset entry is counted too. Issuers can therefore run with an empty table:
 * questions answer 0 and requests do nothing.
 */
#include "game/commands/issue_calls.h"

IssueInterfaceCalls gIssueCalls;
IssueInterfaceCounts gIssueCallCounts;

// Clears the pointers along with the counts, so entries set earlier must be set again after a
// reset.
void IssueCallsReset() {
  gIssueCalls = {};
  gIssueCallCounts = {};
}

namespace {

// Takes the counter by reference and the entry by value, so one body serves the nine wrappers that
// return a word.
uint32_t Word(uint64_t& count, uint32_t (*entry)()) {
  ++count;
  return entry ? entry() : 0;
}

}  // namespace

uint32_t IssueClickHoverKind() { return Word(gIssueCallCounts.clickHoverKind, gIssueCalls.clickHoverKind); }
uint32_t IssueClickHoverObject() { return Word(gIssueCallCounts.clickHoverObject, gIssueCalls.clickHoverObject); }
uint32_t IssueClickPlaceBuilding() { return Word(gIssueCallCounts.clickPlaceBuilding, gIssueCalls.clickPlaceBuilding); }
uint32_t IssuePendingItemValue() { return Word(gIssueCallCounts.pendingItemValue, gIssueCalls.pendingItemValue); }
uint32_t IssuePendingItemSlot() { return Word(gIssueCallCounts.pendingItemSlot, gIssueCalls.pendingItemSlot); }
uint32_t IssueUnitAtEventPoint() { return Word(gIssueCallCounts.unitAtEventPoint, gIssueCalls.unitAtEventPoint); }
uint32_t IssueCorpseAtEventPoint() { return Word(gIssueCallCounts.corpseAtEventPoint, gIssueCalls.corpseAtEventPoint); }
uint32_t IssueSelectedCount() { return Word(gIssueCallCounts.selectedCount, gIssueCalls.selectedCount); }
uint32_t IssuePrimaryUnit() { return Word(gIssueCallCounts.primaryUnit, gIssueCalls.primaryUnit); }

void IssueOrderMarkerStart(int32_t x, int32_t y) {
  ++gIssueCallCounts.orderMarkerStart;
  if (gIssueCalls.orderMarkerStart) gIssueCalls.orderMarkerStart(x, y);
}
void IssueOrderMarkerStop() {
  ++gIssueCallCounts.orderMarkerStop;
  if (gIssueCalls.orderMarkerStop) gIssueCalls.orderMarkerStop();
}
void IssuePanelModeReset() {
  ++gIssueCallCounts.panelModeReset;
  if (gIssueCalls.panelModeReset) gIssueCalls.panelModeReset();
}
