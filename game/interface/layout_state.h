// The interface's layout: the local tribe, the panel's top and the view's
// limits, and where the panel's pictures, the minimap, the fixed buttons and
// the button grids lie for the current screen and tribe. The layout code of
// game/ui writes them; the panel, the mouse and the keyboard read them.
#pragma once

#include <cstdint>

// The local player's interface tribe, 0-3 (the sprite loader turns 4 and up
// into 0 and stores it back).
extern uint32_t gLocalTribe;
// The panel picture's top row: the height of the map area on the screen.
extern int32_t gPanelTop;
// How far the view may scroll (map pixels of its top-left corner); never
// below 0, so maps smaller than the screen stay put.
extern int32_t gViewMaxX;
extern int32_t gViewMaxY;

struct LayoutPoint {
  int32_t x = 0, y = 0;
};

// A fixed panel button: where it is drawn and its hot rectangle.
struct LayoutElement {
  int32_t drawX = 0, drawY = 0;
  int32_t hotX = 0, hotY = 0, hotWidth = 0, hotHeight = 0;
};

// The panel's fixed buttons 404-412; 407 and 408 share one record.
inline constexpr int LAYOUT_ELEMENT_COUNT = 8;
inline constexpr uint32_t LAYOUT_FIRST_ELEMENT_ID = 404;
// The record of fixed button `id` (404-412), or -1.
inline constexpr int LayoutElementIndex(uint32_t id) {
  return id < 404 || id > 412 ? -1 : id <= 407 ? static_cast<int>(id - 404) : static_cast<int>(id - 405);
}

inline constexpr int LAYOUT_COMMAND_SLOTS = 16;
inline constexpr int LAYOUT_PORTRAITS = 14;
inline constexpr int LAYOUT_QUEUE_SLOTS = 5;
inline constexpr int LAYOUT_LARGE_SLOTS = 6;
inline constexpr int LAYOUT_EQUIPMENT_SLOTS = 7;

struct LayoutBar {
  int32_t x = 0, y = 0, right = 0, bottom = 0;
  int32_t length = 0, height = 0;
  uint16_t colour = 0;
};

// The interface colours of the display's pixel format.
struct LayoutColours {
  uint16_t selectionBox = 0;
  uint16_t kind1Dot = 0;
  uint16_t ownUnit = 0;
  uint16_t ownBuilding = 0;
  uint16_t tooltipBox = 0;
  uint16_t tooltipSecond = 0;
};

struct InterfaceLayoutState {
  int32_t index = 1;  // L: 0 at width 640, 1 at 800, 2 otherwise
  int32_t screenWidth = 800, screenHeight = 600;
  LayoutPoint panel;
  // The minimap on the screen: origin and size (one pixel a cell for maps
  // smaller than the nominal square), and the view rectangle's size on it.
  LayoutPoint minimapOrigin;
  int32_t minimapWidth = 0, minimapHeight = 0;
  int32_t viewRectWidth = 0, viewRectHeight = 0;
  LayoutElement elements[LAYOUT_ELEMENT_COUNT];
  LayoutPoint commandSlots[LAYOUT_COMMAND_SLOTS];
  LayoutPoint portraits[LAYOUT_PORTRAITS];
  LayoutPoint queueSlots[LAYOUT_QUEUE_SLOTS];
  LayoutPoint largeSlots[LAYOUT_LARGE_SLOTS];
  LayoutPoint equipment[LAYOUT_EQUIPMENT_SLOTS];
  LayoutPoint statusPanel;
  LayoutBar progressBar;
  LayoutPoint counters[2];
  LayoutColours colours;
};
extern InterfaceLayoutState gInterfaceLayout;

// 1 from a left press on the minimap to the next left release.
extern uint8_t gMinimapDrag;

// Every word above back to its start value (tests).
void LayoutStateReset();
