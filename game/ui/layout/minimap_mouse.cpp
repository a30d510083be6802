/*
 * Turns mouse input on the minimap into view scrolling or orders, and tests the panel picture for
 * opaque pixels. A left press either starts a drag and moves the view or sends a targeted order
 * and resets the mode; MinimapDragFollow then keeps moving the view on later frames. Presses use
 * the event's stored point, while hovering and dragging read the live pointer, which may have
 * moved on since.
 */
#include "game/ui/layout/minimap_mouse.h"

#include <algorithm>

#include "game/interface/layout_state.h"
#include "game/interface/selection_state.h"
#include "game/session/session_calls.h"
#include "game/ui/layout/interface_layout.h"
#include "game/ui/layout/issuer_calls.h"
#include "game/ui/panel/panel_buttons.h"
#include "game/ui/side_interface.h"
#include "platform/win/window.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/sprites/sprite_store.h"
#include "world/services/map_view.h"

namespace {

constexpr uint32_t kPlacementMode = 6;
constexpr uint32_t kLastOrderMode = 41;
// Modes 42 to 73 become abilities 0 to 31 by subtracting this first one.
constexpr uint32_t kFirstAbilityMode = 42;
constexpr uint32_t kLastAbilityMode = 73;
constexpr uint32_t kMoveOrder = 4;

bool OnMinimap(int32_t x, int32_t y) {
  const InterfaceLayoutState& l = gInterfaceLayout;
  return x >= l.minimapOrigin.x && x < l.minimapOrigin.x + l.minimapWidth && y >= l.minimapOrigin.y &&
         y < l.minimapOrigin.y + l.minimapHeight;
}

MinimapMapPoint EventMapPoint() {
  const CurrentInputEvent& e = gInputState.current;
  return MinimapToMap(e.x - gInterfaceLayout.minimapOrigin.x, e.y - gInterfaceLayout.minimapOrigin.y);
}

bool EventOnMinimap() { return OnMinimap(gInputState.current.x, gInputState.current.y); }

// The view centred, as far as the map allows, on the map point of the
// minimap point (x, y), which lies on the minimap.
void ViewOnMinimapPoint(int32_t x, int32_t y) {
  const InterfaceLayoutState& l = gInterfaceLayout;
  const int32_t mw = std::max(l.minimapWidth, 1), mh = std::max(l.minimapHeight, 1);
  const int32_t px = x - l.minimapOrigin.x, py = y - l.minimapOrigin.y;
  const int32_t vw = l.viewRectWidth, vh = l.viewRectHeight;
  // Clamping happens in minimap pixels, before scaling. With a minimap 96 wide, a view rectangle
  // of 20 and a map of 64 cells, px 90 gives 80, limited to 76, then cell 50 and view x 1600.
  gViewX = std::clamp(px - vw / 2, 0, std::max(0, mw - vw)) * LayoutMapWidth() / mw * 32;
  // The lower limit is applied after scaling, in map pixels, because gViewMaxY is the furthest the
  // view may scroll down.
  gViewY = std::min(std::max(py - vh / 2, 0) * LayoutMapHeight() / mh * 32, std::max(0, gViewMaxY));
}

}  // namespace

MinimapMapPoint MinimapToMap(int32_t px, int32_t py) {
  const InterfaceLayoutState& l = gInterfaceLayout;
  const int32_t w = std::max(l.minimapWidth, 1), h = std::max(l.minimapHeight, 1);
  // Dividing before the multiplication by 32 snaps the result to a cell's top-left corner: px 50
  // on a 96 wide minimap of a 64 cell map gives cell 33, so 1056.
  return {px * LayoutMapWidth() / w * 32, py * LayoutMapHeight() / h * 32};
}

bool MinimapHover() {
  return OnMinimap(gInputState.mouseX.load(std::memory_order_relaxed), gInputState.mouseY.load(std::memory_order_relaxed));
}

bool MinimapPress() {
  if (!EventOnMinimap()) return false;
  const uint32_t mode = gTargetingMode.load(std::memory_order_relaxed);
  // Placement mode is tested before the order range, which also contains 6, so placing a building
  // scrolls the view and keeps its mode.
  if (mode == 0 || mode == kPlacementMode) {
    gMinimapDrag = 1;
    // The view goes to the pressed point at once: a quick click's release
    // may come in the same input step, before any frame follows the drag.
    ViewOnMinimapPoint(gInputState.current.x, gInputState.current.y);
    return true;
  }
  const MinimapMapPoint p = EventMapPoint();
  if (mode <= kLastOrderMode) gLayoutIssuerCalls.orderAtPoint(mode, p.x, p.y);
  else if (mode <= kLastAbilityMode) gLayoutIssuerCalls.castAtPoint(mode - kFirstAbilityMode, p.x, p.y);
  PanelModeReset();
  return true;
}

bool MinimapRightPress() {
  if (!EventOnMinimap()) return false;
  if (!SessionReplayPlaying()) {
    const MinimapMapPoint p = EventMapPoint();
    gLayoutIssuerCalls.orderAtPoint(kMoveOrder, p.x, p.y);
  }
  // A replay still consumes the press, so the caller does not handle it as a click on the map
  // beneath.
  return true;
}

void MinimapDragFollow() {
  if (!gMinimapDrag) return;
  const InterfaceLayoutState& l = gInterfaceLayout;
  const int32_t ox = l.minimapOrigin.x, oy = l.minimapOrigin.y;
  const int32_t mw = std::max(l.minimapWidth, 1), mh = std::max(l.minimapHeight, 1);
  const int32_t mouseX = gInputState.mouseX.load(std::memory_order_relaxed);
  const int32_t mouseY = gInputState.mouseY.load(std::memory_order_relaxed);
  // The upper bounds are the last pixel on the minimap, matching the exclusive edges in OnMinimap;
  // a size of at least 1 keeps each clamp's bounds in order.
  const int32_t x = std::clamp(mouseX, ox, ox + mw - 1), y = std::clamp(mouseY, oy, oy + mh - 1);
  if (x != mouseX || y != mouseY) {
    gInputState.mouseX.store(static_cast<uint16_t>(x), std::memory_order_relaxed);
    gInputState.mouseY.store(static_cast<uint16_t>(y), std::memory_order_relaxed);
    // The main window fills the desktop from its top-left corner, so its
    // client points are desktop points.
    plat::SetCursorPos(x, y);
  }
  ViewOnMinimapPoint(x, y);
}

bool OverInterfacePanel(int32_t x, int32_t y) {
  if (y < gPanelTop) return false;
  const int32_t sprite = gSideInterface.panel;
  const SpriteHeader* h = SpriteSlot(sprite);
  // The header test comes first, so an unusable sprite number never indexes the store. Only raw
  // data has one byte per pixel to look up.
  if (!h || gSpriteStore.kinds[sprite] != SpriteDataKind::kRaw) return false;
  const int32_t px = x - gInterfaceLayout.panel.x, py = y - gPanelTop;
  if (px < 0 || py < 0 || px >= h->width || py >= h->height) return false;
  return gSpriteStore.data[sprite][static_cast<size_t>(py) * h->width + px] != 0;
}
