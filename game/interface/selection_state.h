// The interface's selection: the selected units, the primary unit, what the pointer hovers and the targeting mode.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// Hover kinds: what the pointer is over this frame.
inline constexpr uint32_t HOVER_MAP = 0;
inline constexpr uint32_t HOVER_MINIMAP = 1;
inline constexpr uint32_t HOVER_PANEL = 5;  // the opaque part of the interface picture
inline constexpr uint32_t HOVER_OWN = 6;
inline constexpr uint32_t HOVER_ALLIED = 7;
inline constexpr uint32_t HOVER_OTHER = 8;
inline constexpr uint32_t HOVER_MAP_OBJECT = 9;
inline constexpr uint32_t HOVER_RESOURCE_POINT = 12;

// A selection holds at most this many units.
inline constexpr uint32_t SELECTION_MAX = 14;

extern std::atomic<uint32_t> gHoverKind;
extern std::atomic<uint32_t> gHoverObject;  // unit, map object, button argument, or the kind / targeting mode itself
// Over a button: its id (-1 none) and flags; the tooltip's position.
extern int32_t gHoverButtonId;
extern uint32_t gHoverButtonFlags;
extern int32_t gTooltipX, gTooltipY;

// The cursor state; with no targeting mode also the order a right click gives.
extern std::atomic<uint32_t> gCursorOrder;
// The cursor animation: the state and first image last shown, the frame and
// the clock of the last step.
struct CursorAnimation {
  uint32_t state = 0;
  int32_t firstImage = 0;
  uint32_t frame = 0;
  uint32_t clock = 0;
};
extern CursorAnimation gCursorAnimation;

extern uint32_t gSelectedCount;
extern uint32_t gPrimaryUnit;  // unit offset, 0 none

// 0 none; 1-41 an order kind waiting for a map point (6 placing a building,
// 14 an item used on a target, 2 an item slot); 42-73 ability mode - 42.
extern std::atomic<uint32_t> gTargetingMode;
inline constexpr uint32_t TARGETING_PLACE_BUILDING = 6;
inline constexpr uint32_t TARGETING_ITEM_SLOT = 2;
inline constexpr uint32_t TARGETING_USE_ITEM = 14;
inline constexpr uint32_t TARGETING_ABILITY_FIRST = 42;
inline constexpr uint32_t TARGETING_ABILITY_LAST = 73;
inline constexpr uint32_t TARGETING_PLACING_ABILITY = 65;  // places building type 125
extern std::atomic<uint32_t> gPlaceBuilding;  // building type - 96
struct ItemTarget {
  uint32_t slot = 0;
  uint32_t item = 0;
};
extern ItemTarget gItemTarget;
extern uint32_t gItemSlotTarget;

// The drag box: corners as view position and pointer position.
struct DragCorner {
  int32_t viewX = 0, viewY = 0, pointerX = 0, pointerY = 0;
};
struct DragBox {
  bool active = false;
  DragCorner first, second;
};
extern DragBox gDragBox;

// The order-point marker: frame 8 or more is not shown.
struct OrderMarker {
  uint32_t frame = 15;
  int32_t x = 0, y = 0;
  uint32_t clock = 0;
};
extern OrderMarker gOrderMarker;

// Per order kind 0-41: 0, 1 issued at once; 2 waits for a map point; 4, 5, 6
// switch the panel to page 1, 2, 3.
inline constexpr int ORDER_KIND_COUNT = 42;
extern const uint8_t gOrderButtonKinds[ORDER_KIND_COUNT];
// Per ability 0-31: which of the two targeting cursors it shows.
inline constexpr int ABILITY_COUNT = 32;
extern const uint8_t gAbilityCursorFlags[ABILITY_COUNT];
// Per button id 0-735: the hover kind reported over the button.
inline constexpr int BUTTON_ID_COUNT = 736;
extern const std::array<uint8_t, BUTTON_ID_COUNT> gButtonHover;
// What a click on a carried item of use kind 0-6 does.
enum class ItemUse { AtOnce, Nothing, Targeted };
ItemUse ItemUseKind(int32_t kind);

// Everything above back to its start (a load, tests).
void SelectionStateReset();
