// What the mouse handling asks of the interface layout and the minimap.
#pragma once

#include <cstdint>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct SelectionLayoutCalls {
  // The top of the interface panel: the map area's height (unset: 600 - 120).
  NarrowEntry<int32_t()> panelTop;
  NarrowEntry<bool(int32_t x, int32_t y)> overInterfacePanel;
  NarrowEntry<bool(int32_t x, int32_t y)> inMinimap;
  NarrowEntry<void(int32_t* x, int32_t* y)> minimapOrigin;
  NarrowEntry<void(int32_t x, int32_t y)> viewCentreOn;
};
TABLE_ENTRIES(SelectionLayoutCalls, panelTop, overInterfacePanel, inMinimap, minimapOrigin, viewCentreOn)
extern SelectionLayoutCalls gSelectionLayoutCalls;
void SelectionLayoutCallsReset();
