// The stored layout records: per layout (0 at width 640, 1 at 800, 2 at any
// other width) and tribe, where the panel picture, the minimap and the
// panel's fixed buttons lie, and the button grids per layout.
#pragma once

#include <cstdint>

#include "game/interface/layout_state.h"

inline constexpr int LAYOUT_COUNT = 3;
inline constexpr int LAYOUT_TRIBES = 4;

struct PanelRecord {
  int32_t panelX, panelY;
  int32_t minimapX1, minimapY1, minimapX2, minimapY2;
};

// A fixed button as stored: draw point and hot rectangle by its corners.
struct ElementRecord {
  int32_t drawX, drawY;
  int32_t hotX1, hotY1, hotX2, hotY2;
};

struct GridRecord {
  LayoutPoint commandSlots[LAYOUT_COMMAND_SLOTS];
  LayoutPoint portraits[LAYOUT_PORTRAITS];
  LayoutPoint queueSlots[LAYOUT_QUEUE_SLOTS];
  LayoutPoint largeSlots[LAYOUT_LARGE_SLOTS];
  int32_t barX, barY, barRight, barBottom;
};

extern const PanelRecord kPanelRecords[LAYOUT_COUNT][LAYOUT_TRIBES];
extern const ElementRecord kElementRecords[LAYOUT_COUNT][LAYOUT_TRIBES][LAYOUT_ELEMENT_COUNT];
extern const GridRecord kGridRecords[LAYOUT_COUNT];
extern const LayoutPoint kEquipmentPoints[LAYOUT_EQUIPMENT_SLOTS];
inline constexpr LayoutPoint kStatusPanelPoint{19, 518};
// The screen row the map's bottom edge may scroll up to, per tribe.
inline constexpr int32_t kBottomReach[LAYOUT_TRIBES] = {496, 487, 487, 480};
