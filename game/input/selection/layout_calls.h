// What the mouse handling asks of the interface layout and the minimap.
#pragma once

#include <cstdint>

struct SelectionLayoutCalls {
  // The top of the interface panel: the map area's height (unset: 600 - 120).
  int32_t (*panelTop)() = nullptr;
  bool (*overInterfacePanel)(int32_t x, int32_t y) = nullptr;
  bool (*inMinimap)(int32_t x, int32_t y) = nullptr;
  void (*minimapOrigin)(int32_t* x, int32_t* y) = nullptr;
  void (*viewCentreOn)(int32_t x, int32_t y) = nullptr;
  uint32_t calls = 0;
};
extern SelectionLayoutCalls gSelectionLayoutCalls;
void SelectionLayoutCallsReset();
