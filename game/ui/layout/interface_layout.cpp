/*
 * Turns the screen size, the local tribe and the map size into interface positions, view limits
 * and the minimap's place. InterfaceLayout picks table records, fits the minimap to small maps,
 * and then shares the result through gInterfaceLayout, gPanelTop, the view maxima and
 * gMinimapView. ViewCentreOn clamps to those maxima, so the layout must have run for the current
 * screen and map.
 */
#include "game/ui/layout/interface_layout.h"

#include <algorithm>

#include "game/interface/layout_state.h"
#include "game/render/map_ping_view.h"
#include "game/render/render_screen.h"
#include "game/render/text_overlay.h"
#include "game/ui/layout/layout_tables.h"
#include "w95_lib/display/display_state.h"
#include "world/map/map_layers.h"
#include "world/services/map_pings.h"
#include "world/services/map_view.h"
#include "world/state/map_properties_block.h"

namespace {

// Any width other than 640 or 800 uses the third set of records.
int32_t LayoutIndex(int32_t screenWidth) { return screenWidth == 640 ? 0 : screenWidth == 800 ? 1 : 2; }

// The tribe's records; a tribe past 3 reads tribe 0's (the sprite loader
// stores 0 back on its next load).
int32_t TableTribe() { return gLocalTribe < LAYOUT_TRIBES ? static_cast<int32_t>(gLocalTribe) : 0; }

// A minimap side wider than the map shrinks to one pixel a cell, centred in
// the nominal square.
void FitSide(int32_t& origin, int32_t& size, int32_t cells) {
  // For a size of 115 and 64 cells the origin moves by 52 / 2 = 26, leaving 25 pixels on the far
  // side; the odd pixel goes before the map.
  if (cells >= size) return;
  origin += (size + 1 - cells) / 2;
  size = cells;
}

// The records hold hot-area corners, the layout a corner and a size: x from 10 to 42 becomes a
// width of 32.
LayoutElement Element(const ElementRecord& r) {
  return {r.drawX, r.drawY, r.hotX1, r.hotY1, r.hotX2 - r.hotX1, r.hotY2 - r.hotY1};
}

// Both rows list the same colours in the same order. Green has five bits in 555 and six otherwise,
// so 0x0A5F with green 18 pairs with 0x149F with green 36.
LayoutColours Colours(bool is555) {
  if (is555) return {0x7FFF, 0x0A5F, 0x03E2, 0x02E2, 0x316B, 0};
  return {0xFFFF, 0x149F, 0x07C2, 0x05E2, 0x62EB, 0};
}

// The progress bar's colour: the green channel at three quarters.
uint16_t BarColour(uint32_t mask) { return static_cast<uint16_t>(mask & ((mask >> 1) + (mask >> 2))); }

}  // namespace

// The lower bound of 1 keeps InterfaceLayout from dividing by zero when no map size is set.
int32_t LayoutMapWidth() { return std::clamp(gMapProperties.width, 1, MAP_MAX_CELLS); }
int32_t LayoutMapHeight() { return std::clamp(gMapProperties.height, 1, MAP_MAX_CELLS); }

void InterfaceLayout() {
  InterfaceLayoutState& s = gInterfaceLayout;
  const int32_t width = RenderScreenWidth(), height = RenderScreenHeight();
  const int32_t L = LayoutIndex(width), tribe = TableTribe();
  const int32_t mapW = LayoutMapWidth(), mapH = LayoutMapHeight();
  s.index = L;
  s.screenWidth = width;
  s.screenHeight = height;

  const PanelRecord& p = kPanelRecords[L][tribe];
  s.panel = {p.panelX, p.panelY};
  gPanelTop = p.panelY;

  s.minimapOrigin = {p.minimapX1, p.minimapY1};
  s.minimapWidth = p.minimapX2 - p.minimapX1;
  s.minimapHeight = p.minimapY2 - p.minimapY1;
  // Fitting comes before the view rectangle, which is scaled by the fitted size.
  FitSide(s.minimapOrigin.x, s.minimapWidth, mapW);
  FitSide(s.minimapOrigin.y, s.minimapHeight, mapH);
  // Multiplying before dividing keeps the precision: 800 / 32 = 25 cells, and 25 * 64 / 128 = 12
  // pixels, while 64 / 128 alone would be 0.
  s.viewRectWidth = width / 32 * s.minimapWidth / mapW;
  s.viewRectHeight = height / 32 * s.minimapHeight / mapH;

  // A cell is 32 pixels wide, so 64 cells on an 800-pixel screen give 2048 - 800 = 1248. A map
  // narrower than the screen gives 0.
  gViewMaxX = std::max(0, mapW * 32 - width);
  // The vertical limit uses the tribe's own reach instead of the screen height.
  gViewMaxY = std::max(0, mapH * 32 - kBottomReach[tribe]);

  for (int i = 0; i < LAYOUT_ELEMENT_COUNT; ++i) s.elements[i] = Element(kElementRecords[L][tribe][i]);
  const GridRecord& g = kGridRecords[L];
  std::copy(std::begin(g.commandSlots), std::end(g.commandSlots), s.commandSlots);
  std::copy(std::begin(g.portraits), std::end(g.portraits), s.portraits);
  std::copy(std::begin(g.queueSlots), std::end(g.queueSlots), s.queueSlots);
  std::copy(std::begin(g.largeSlots), std::end(g.largeSlots), s.largeSlots);
  std::copy(std::begin(kEquipmentPoints), std::end(kEquipmentPoints), s.equipment);
  s.statusPanel = kStatusPanelPoint;
  // A green mask of 0x07E0 gives the bar 0x05E0; masking drops the bits shifted below the channel.
  s.progressBar = {g.barX,          g.barY,          g.barRight, g.barBottom, g.barRight - g.barX,
                   g.barBottom - g.barY, BarColour(gDisplayState.greenMask)};

  // Measured from the right edge: 660 and 730 at a width of 800.
  s.counters[0] = {width - 140, 5};
  s.counters[1] = {width - 70, 5};
  AnnounceLayoutReset();

  s.colours = Colours(gDisplayState.is555 != 0);

  // The pings mark the minimap where this layout put it.
  MinimapViewSetup();
  // These are the fitted values, so pings and minimap share one scale.
  gMinimapView.left = s.minimapOrigin.x;
  gMinimapView.top = s.minimapOrigin.y;
  gMinimapView.width = s.minimapWidth;
  gMinimapView.height = s.minimapHeight;
  gMinimapView.mapWidth = mapW;
  gMinimapView.mapHeight = mapH;
}

void ViewCentreOn(int32_t x, int32_t y) {
  // At a width of 800, x = 1000 puts the left edge at 600. The vertical centre is half of
  // gPanelTop, the middle of the map area above the panel.
  gViewX = std::clamp(x - RenderScreenWidth() / 2, 0, std::max(0, gViewMaxX));
  gViewY = std::clamp(y - gPanelTop / 2, 0, std::max(0, gViewMaxY));
}
