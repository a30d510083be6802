// What the order issuers read and call of the mouse, selection and panel
// parts of the interface, which are built beside them: the current click's
// context, the selection's count and primary unit, the units under the
// click, the order-point marker and the panel's mode reset. The program
// fills the table when those parts exist; until an entry is set its call
// does only what its comment names, and every call is counted, so tests see
// what the issuers asked.
#pragma once

#include <cstdint>
#include "platform/records/table_entries.h"

struct IssueInterfaceCalls {
  // The mouse and the selection.
  // What the pointer was over when the click happened (1 the minimap;
  // unset: 0, the bare map).
  uint32_t (*clickHoverKind)() = nullptr;
  // The unit, map object or button argument under the pointer at the click
  // (unset: 0).
  uint32_t (*clickHoverObject)() = nullptr;
  // The building type, minus 96, that the placement mode of the click builds
  // (unset: 0).
  uint32_t (*clickPlaceBuilding)() = nullptr;
  // The slot or item kind that targeting mode 2 waits with (unset: 0).
  uint32_t (*pendingItemValue)() = nullptr;
  // The item slot 1-6 that targeting mode 14 waits with (unset: 0).
  uint32_t (*pendingItemSlot)() = nullptr;
  // The unit, or the dying unit, under the current event's map point
  // (unset: 0, none).
  uint32_t (*unitAtEventPoint)() = nullptr;
  uint32_t (*corpseAtEventPoint)() = nullptr;
  // How many units are selected, and the primary one (unset: 0, none).
  uint32_t (*selectedCount)() = nullptr;
  uint32_t (*primaryUnit)() = nullptr;
  // The order-point marker starts at a map point, or stops.
  void (*orderMarkerStart)(int32_t x, int32_t y) = nullptr;
  void (*orderMarkerStop)() = nullptr;
  // The panel: the targeting mode, the cursor order and the panel page back
  // to 0 (also what leaving the targeting mode does).
  void (*panelModeReset)() = nullptr;
};
TABLE_ENTRIES(IssueInterfaceCalls, clickHoverKind, clickHoverObject, clickPlaceBuilding, pendingItemValue, pendingItemSlot, unitAtEventPoint, corpseAtEventPoint, selectedCount, primaryUnit, orderMarkerStart, orderMarkerStop, panelModeReset)
extern IssueInterfaceCalls gIssueCalls;

struct IssueInterfaceCounts {
  uint64_t clickHoverKind = 0, clickHoverObject = 0, clickPlaceBuilding = 0, pendingItemValue = 0;
  uint64_t pendingItemSlot = 0, unitAtEventPoint = 0, corpseAtEventPoint = 0, selectedCount = 0;
  uint64_t primaryUnit = 0, orderMarkerStart = 0, orderMarkerStop = 0, panelModeReset = 0;
};
extern IssueInterfaceCounts gIssueCallCounts;
// The table emptied and the counts zeroed (tests, and the start of the program).
void IssueCallsReset();

uint32_t IssueClickHoverKind();
uint32_t IssueClickHoverObject();
uint32_t IssueClickPlaceBuilding();
uint32_t IssuePendingItemValue();
uint32_t IssuePendingItemSlot();
uint32_t IssueUnitAtEventPoint();
uint32_t IssueCorpseAtEventPoint();
uint32_t IssueSelectedCount();
uint32_t IssuePrimaryUnit();
void IssueOrderMarkerStart(int32_t x, int32_t y);
void IssueOrderMarkerStop();
void IssuePanelModeReset();
