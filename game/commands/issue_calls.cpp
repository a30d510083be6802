#include "game/commands/issue_calls.h"

IssueInterfaceCalls gIssueCalls;
IssueInterfaceCounts gIssueCallCounts;

void IssueCallsReset() {
  gIssueCalls = {};
  gIssueCallCounts = {};
}

namespace {

uint32_t Word(uint64_t& count, uint32_t (*entry)()) {
  ++count;
  return entry ? entry() : 0;
}

}  // namespace

uint32_t ClickHoverKind() { return Word(gIssueCallCounts.clickHoverKind, gIssueCalls.clickHoverKind); }
uint32_t ClickHoverObject() { return Word(gIssueCallCounts.clickHoverObject, gIssueCalls.clickHoverObject); }
uint32_t ClickPlaceBuilding() { return Word(gIssueCallCounts.clickPlaceBuilding, gIssueCalls.clickPlaceBuilding); }
uint32_t PendingItemValue() { return Word(gIssueCallCounts.pendingItemValue, gIssueCalls.pendingItemValue); }
uint32_t PendingItemSlot() { return Word(gIssueCallCounts.pendingItemSlot, gIssueCalls.pendingItemSlot); }
uint32_t UnitAtEventPoint() { return Word(gIssueCallCounts.unitAtEventPoint, gIssueCalls.unitAtEventPoint); }
uint32_t CorpseAtEventPoint() { return Word(gIssueCallCounts.corpseAtEventPoint, gIssueCalls.corpseAtEventPoint); }
uint32_t SelectedCount() { return Word(gIssueCallCounts.selectedCount, gIssueCalls.selectedCount); }
uint32_t PrimaryUnit() { return Word(gIssueCallCounts.primaryUnit, gIssueCalls.primaryUnit); }

void OrderMarkerStart(int32_t x, int32_t y) {
  ++gIssueCallCounts.orderMarkerStart;
  if (gIssueCalls.orderMarkerStart) gIssueCalls.orderMarkerStart(x, y);
}
void OrderMarkerStop() {
  ++gIssueCallCounts.orderMarkerStop;
  if (gIssueCalls.orderMarkerStop) gIssueCalls.orderMarkerStop();
}
void PanelModeReset() {
  ++gIssueCallCounts.panelModeReset;
  if (gIssueCalls.panelModeReset) gIssueCalls.panelModeReset();
}
