/*
 * Defines the layout globals; LayoutStateReset repeats their initial values, so the two lists must
 * be changed together.
 */
#include "game/interface/layout_state.h"

uint32_t gLocalTribe = 0;
int32_t gPanelTop = 600;
int32_t gViewMaxX = 0;
int32_t gViewMaxY = 0;
InterfaceLayoutState gInterfaceLayout;
uint8_t gMinimapDrag = 0;

void LayoutStateReset() {
  gLocalTribe = 0;
  gPanelTop = 600;
  gViewMaxX = 0;
  gViewMaxY = 0;
  gInterfaceLayout = InterfaceLayoutState{};
  gMinimapDrag = 0;
}
