#include "game/ui/layout/minimap_draw.h"

#include <algorithm>
#include <cstdio>

#include "game/interface/layout_state.h"
#include "game/render/local_player.h"
#include "game/session/session_calls.h"
#include "game/ui/interface_sprites.h"
#include "game/ui/layout/interface_layout.h"
#include "game/ui/side_interface.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/sprites/palette_store.h"
#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/fog/unit_visibility.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/terrain_edit/minimap.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"

BlitSurface gInterfaceSurface;

namespace {

constexpr uint32_t kSeen = FOG_VISIBLE | FOG_EXPLORED;
constexpr uint32_t kPlayerObserver = 2;

// Palette 0's team colours: 16 entries an owner.
uint16_t OwnerColour(uint32_t owner, uint32_t entry) {
  return gPaletteStore.colourTables[0][(owner & 15u) * 16u + entry];
}

// The minimap's own rectangle of a destination: writes outside it are dropped.
struct MinimapCanvas {
  const BlitSurface& s;
  int32_t width, height;
  void Put(int32_t x, int32_t y, uint16_t c) const {
    if (static_cast<uint32_t>(x) < static_cast<uint32_t>(width) && static_cast<uint32_t>(y) < static_cast<uint32_t>(height))
      s.pixels[static_cast<ptrdiff_t>(y) * s.pitch + x] = c;
  }
  void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c) const {
    const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int32_t x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    for (int32_t j = y0; j < y1; ++j)
      for (int32_t i = x0; i < x1; ++i) s.pixels[static_cast<ptrdiff_t>(j) * s.pitch + i] = c;
  }
};

// The minimap column or row of each map column or row (cells to pixels):
// an accumulator that starts at the map size loses the minimap size per cell
// and, when it falls below 0, moves on one pixel and gains the map size.
void CellPixels(int32_t cells, int32_t size, int32_t* out) {
  int32_t pixel = 0, acc = cells;
  for (int32_t c = 0; c < cells; ++c) {
    out[c] = pixel;
    acc -= size;
    if (acc < 0) {
      ++pixel;
      acc += cells;
    }
  }
}

// Remembered buildings and resource cells, cell by cell.
void DrawCellMarks(const MinimapCanvas& m, int32_t mapW, int32_t mapH) {
  const LayoutColours& colours = gInterfaceLayout.colours;
  const uint32_t local = LocalPlayer();
  int32_t columns[MAP_MAX_CELLS], rows[MAP_MAX_CELLS];
  CellPixels(mapW, m.width, columns);
  CellPixels(mapH, m.height, rows);
  for (int32_t cy = 0; cy < mapH; ++cy) {
    const int32_t row = rows[cy];
    const int32_t base = MapCellIndex(0, cy);
    const uint32_t* fog = gFogGrid1 + base;
    const uint32_t* memory = gFogGrid2 + base;
    const uint32_t* objects = gMapSeenObjects + base;
    for (int32_t cx = 0; cx < mapW; ++cx) {
      if (!(fog[cx] & kSeen)) continue;
      const uint32_t type = memory[cx] & 0xFF;
      if (type != 0) {
        // A type past the table's end names no footprint: nothing drawn.
        if (type < static_cast<uint32_t>(UNIT_TYPE_COUNT)) {
          const UnitTypeRecord& t = gUnitTypes[type];
          const uint32_t owner = memory[cx] >> 8 & 15;
          m.Fill(columns[cx], row, std::clamp(t.gridWidth, 0, 8), std::clamp(t.gridHeight, 0, 8),
                 owner == local ? colours.ownBuilding : OwnerColour(owner, 3));
        }
      } else if (ObjectKind(objects[cx]) == OBJECT_KIND_RESOURCE) {
        m.Put(columns[cx], row, colours.kind1Dot);
        m.Put(columns[cx], row + 1, colours.kind1Dot);
      }
    }
  }
}

// The map column or row of each minimap pixel (pixels to cells): the cell
// starts at 0 and an accumulator at the minimap size; before each pixel,
// while the accumulator is below the map size the cell advances and the
// accumulator gains the minimap size; then it loses the map size.
void PixelCells(int32_t cells, int32_t size, int32_t* out) {
  int32_t cell = 0, acc = size;
  for (int32_t p = 0; p < size; ++p) {
    while (acc < cells) {
      ++cell;
      acc += size;
    }
    acc -= cells;
    out[p] = cell;
  }
}

// Fog pixel by pixel: each pixel's cell found by the opposite stepping.
void DrawFog(const MinimapCanvas& m, int32_t mapW, int32_t mapH) {
  const bool halve = FogOption() != 0;
  const uint16_t shadow = gDisplayState.is555 ? 0x7BDE : 0xF7DE;
  int32_t columns[MAP_MAX_CELLS], rows[MAP_MAX_CELLS];
  PixelCells(mapW, m.width, columns);
  PixelCells(mapH, m.height, rows);
  for (int32_t py = 0; py < m.height; ++py) {
    const int32_t cy = rows[py];
    const uint32_t* fog = gFogGrid1 + MapCellIndex(0, cy);
    uint16_t* out = m.s.pixels + static_cast<ptrdiff_t>(py) * m.s.pitch;
    for (int32_t px = 0; px < m.width; ++px) {
      const uint32_t f = fog[columns[px]];
      if (f & FOG_VISIBLE) continue;
      if (!(f & FOG_EXPLORED)) out[px] = 0;
      else if (halve) out[px] = static_cast<uint16_t>((out[px] & shadow) >> 1);
    }
  }
}

void DrawUnits(const MinimapCanvas& m, int32_t mapW, int32_t mapH) {
  const uint32_t local = LocalPlayer();
  const uint32_t need = FogOption() != 0 ? FOG_VISIBLE : FOG_EXPLORED;
  const uint16_t own = gInterfaceLayout.colours.ownUnit;
  uint32_t steps = 0;
  for (uint32_t unit = gMapHeaderBlock.unitLive; UnitOffsetValid(unit) && steps < UNIT_POOL_SLOTS; ++steps) {
    const UnitRecord& u = UnitAt(unit);
    unit = u.next;
    // The cheap tests first; the cloak's words only for a unit on a seen cell.
    if (u.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT) || gUnitTypes[u.type].unitKind == UNIT_KIND_BUILDING) continue;
    if (u.life & LIFE_OUT_OF_WORLD) continue;
    const int32_t cx = std::clamp(u.x / MAP_CELL_PIXELS, 0, mapW - 1);
    const int32_t cy = std::clamp(u.y / MAP_CELL_PIXELS, 0, mapH - 1);
    if (!(gFogGrid1[MapCellIndex(cx, cy)] & need)) continue;
    const bool cloaked = (u.status & STATUS_CLOAK) || (u.toggles & TOGGLE_CLOAKED);
    if (cloaked && !UnitVisibleByAlliance(static_cast<uint32_t>(&u - gUnitPool) * UNIT_RECORD_SIZE, local)) continue;
    m.Fill(cx * m.width / mapW, cy * m.height / mapH, 2, 2, u.owner == local ? own : OwnerColour(u.owner, 0));
  }
}

// The one-pixel outline of the view on the minimap.
void DrawViewRect(const MinimapCanvas& m, int32_t mapW, int32_t mapH) {
  const InterfaceLayoutState& l = gInterfaceLayout;
  const int32_t x = gViewX / MAP_CELL_PIXELS * m.width / mapW, y = gViewY / MAP_CELL_PIXELS * m.height / mapH;
  const int32_t w = l.viewRectWidth, h = l.viewRectHeight;
  if (w <= 0 || h <= 0) return;
  const uint16_t c = l.colours.selectionBox;
  m.Fill(x, y, w, 1, c);
  m.Fill(x, y + h - 1, w, 1, c);
  m.Fill(x, y, 1, h, c);
  m.Fill(x + w - 1, y, 1, h, c);
}

// The minimap's rectangle on the interface surface, when it lies wholly on it.
bool MinimapOnSurface(BlitSurface& out) {
  const InterfaceLayoutState& l = gInterfaceLayout;
  const BlitSurface& s = gInterfaceSurface;
  const int32_t x = l.minimapOrigin.x, y = l.minimapOrigin.y;
  if (!s.pixels || x < 0 || y < 0 || l.minimapWidth <= 0 || l.minimapHeight <= 0 || x + l.minimapWidth > s.width ||
      y + l.minimapHeight > s.height)
    return false;
  out = {s.pixels + static_cast<ptrdiff_t>(y) * s.pitch + x, s.pitch, l.minimapWidth, l.minimapHeight};
  return true;
}

void DrawNumber(int32_t value, int32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  gTextState.textColour = colour;
  FontDrawString(text);
}

}  // namespace

void InterfaceSurfaceSet(const BlitSurface& target) { gInterfaceSurface = target; }

void InterfaceMinimapBuild() {
  BlitSurface m;
  if (!MinimapOnSurface(m)) return;
  const InterfaceLayoutState& l = gInterfaceLayout;
  MinimapBuild(gInterfaceSurface.pixels, l.minimapOrigin.x, l.minimapOrigin.y, static_cast<int32_t>(gInterfaceSurface.pitch),
               l.minimapWidth, l.minimapHeight);
}

void MinimapDrawMarks(const BlitSurface& minimap) {
  const int32_t mapW = LayoutMapWidth(), mapH = LayoutMapHeight();
  const MinimapCanvas m{minimap, std::min(minimap.width, mapW), std::min(minimap.height, mapH)};
  if (!minimap.pixels || m.width <= 0 || m.height <= 0) return;
  DrawCellMarks(m, mapW, mapH);
  DrawFog(m, mapW, mapH);
  DrawUnits(m, mapW, mapH);
}

void MinimapDraw() {
  const InterfaceLayoutState& l = gInterfaceLayout;
  if (gSideInterface.panel >= 0) BlitSpritePlain(gSideInterface.panel, l.panel.x, l.panel.y);
  BlitSurface target;
  if (!MinimapOnSurface(target)) return;
  // The image follows the surface and the layout: rebuilt when either moved.
  const MinimapState& built = gMinimap;
  if (built.buffer != gInterfaceSurface.pixels || built.x != l.minimapOrigin.x || built.y != l.minimapOrigin.y ||
      built.pitch != gInterfaceSurface.pitch || built.width != l.minimapWidth || built.height != l.minimapHeight)
    InterfaceMinimapBuild();
  MinimapBlit();
  MinimapDrawMarks(target);
  const int32_t mapW = LayoutMapWidth(), mapH = LayoutMapHeight();
  DrawViewRect(MinimapCanvas{target, target.width, target.height}, mapW, mapH);
}

void ResourceCountersDraw() {
  const uint32_t p = LocalPlayer();
  if (SessionReplayPlaying() || p >= static_cast<uint32_t>(PLAYER_COUNT) || gPlayerSlots.types[p] == static_cast<int32_t>(kPlayerObserver)) return;
  const InterfaceLayoutState& l = gInterfaceLayout;
  FontSelectNarrow(1);
  BlitSpriteRle(gInterfaceSprites.resourceA, l.counters[0].x, l.counters[0].y);
  gTextState.textX = l.counters[0].x + 18;
  gTextState.textY = l.counters[0].y + 2;
  DrawNumber(static_cast<int32_t>(gPlayerSlots.resourceA[p]), 1);

  BlitSpriteRle(gInterfaceSprites.resourceB, l.counters[1].x, l.counters[1].y);
  const int32_t used = gSupplyUsed[p], provided = gSupplyProvided[p], limit = gMapHeaderBlock.supplyCap[p];
  gTextState.textX = l.counters[1].x + 18;
  gTextState.textY = l.counters[1].y + 2;
  DrawNumber(used, used > provided || used > limit ? 9 : 1);
  gTextState.textColour = 1;
  FontDrawString("/");
  DrawNumber(std::min(provided, limit), provided > limit ? 17 : 1);
}
