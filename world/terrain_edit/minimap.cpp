/*
 * Renders the map into a 256 x 256 pixel image in memory and copies that image to a destination
 * buffer. MinimapBuild comes first: it stores the destination, scale and margins in gMinimap,
 * which the other drawing and conversion functions read, and fills the terrain pixels.
 * MinimapDrawUnits and MinimapDrawView then plot marks into the same image, and MinimapBlit copies
 * the result out. Owner colours are set separately by MinimapColoursDefault, and the display
 * layout must be known before the build because pixels are composed for it.
 */
#include "world/terrain_edit/minimap.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "w95_lib/display/display_state.h"
#include "world/map/map_layers.h"
#include "world/map/terrain_tiles.h"
#include "world/map/tileset.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

MinimapState gMinimap;
uint16_t gMinimapImage[MINIMAP_SIDE * MINIMAP_SIDE];
uint8_t gMinimapNoise[MINIMAP_SIDE * MINIMAP_SIDE];

namespace {

// Set by MinimapNoiseFill, so a fill with a chosen seed before the first build is kept instead of
// being replaced by a random one.
bool sNoiseFilled = false;

// Splits and packs 16-bit pixels for either display layout; only red's position and green's width
// differ between the two.
struct Layout {
  int redShift, greenBits;
  uint32_t Red(uint16_t c) const { return c >> redShift & 31; }
  uint32_t Green(uint16_t c) const { return c >> 5 & ((1u << greenBits) - 1); }
  static uint32_t Blue(uint16_t c) { return c & 31; }
  // Nothing is masked here, so each channel must already fit its bits or it spills into its
  // neighbour.
  uint16_t Compose(uint32_t r, uint32_t g, uint32_t b) const {
    return static_cast<uint16_t>(r << redShift | g << 5 | b);
  }
};

Layout CurrentLayout() { return gDisplayState.is555 ? Layout{10, 5} : Layout{11, 6}; }

int32_t MapWidth() { return std::clamp(gMapProperties.width, 0, MAP_MAX_CELLS); }
int32_t MapHeight() { return std::clamp(gMapProperties.height, 0, MAP_MAX_CELLS); }

// The average colour of a tile, 0 without a tile set or for a number past it.
uint16_t Average(int32_t tile) {
  // Tile numbers come from map words, so they are checked before they index the averages.
  if (!gTileset.averages || tile < 0 || tile >= gTileset.tileCount) return 0;
  return gTileset.averages[tile];
}

// The first texture tile of each terrain code, read once per build.
struct CodeBases {
  int32_t base[8];
  CodeBases() {
    for (int c = 0; c < 8; ++c) base[c] = TerrainTileBase(c);
  }
};

// Sums the average colours of the cell's six terrain slots, blends in the brush tile, then adds
// height and noise. With red 16 in all six slots the sum is 96, which gives 12 without a brush; a
// brush of red 16 gives (96 + 128) >> 4 = 14.
uint16_t CellColour(int32_t cx, int32_t cy, int32_t noise, const Layout& l, const CodeBases& codes) {
  const int cell = MapCellIndex(cx, cy);
  const uint32_t terrain = gMapTerrain[cell];
  const int32_t variant = TerrainVariant(cx, cy);
  uint32_t r = 0, g = 0, b = 0;
  for (int i = 0; i < 6; ++i) {
    const uint16_t c = Average(codes.base[TerrainCode(terrain, i)] + variant);
    r += l.Red(c);
    g += l.Green(c);
    b += Layout::Blue(c);
  }
  // A brush code without a tile of its own (51-62) blends nothing.
  const int32_t brush = BrushEntryCode(gMapBrushes[cell], 1) != 0 ? BrushTile(cx, cy, 1) : -1;
  if (brush >= 0) {
    const uint16_t c = Average(brush);
    r = (r + 8 * l.Red(c)) >> 4;
    g = (g + 8 * l.Green(c)) >> 4;
    b = (b + 8 * Layout::Blue(c)) >> 4;
  } else {
    r >>= 3;
    g >>= 3;
    b >>= 3;
  }
  const uint32_t level = static_cast<uint32_t>(TerrainHeight(terrain));
  // Higher ground is brighter: level 0 adds nothing, level 1 adds 4, level 3 adds 8. Six-bit green
  // gets twice that to keep the tint neutral.
  const uint32_t boost = level > 0 ? 2 * level + 2 : 0;
  const uint32_t greenBoost = l.greenBits == 6 ? 2 * boost : boost;
  const uint32_t n = static_cast<uint32_t>(noise), greenMax = (1u << l.greenBits) - 1;
  // Noise is in eighths, so 8 leaves the value as it is: (12 + 8) * 7 >> 3 = 17. The limit comes
  // last because the boost can push a channel past its bits.
  r = std::min(31u, ((r + boost) * n) >> 3);
  g = std::min(greenMax, ((g + greenBoost) * n) >> 3);
  b = std::min(31u, ((b + boost) * n) >> 3);
  return l.Compose(r, g, b);
}

// Marks may fall outside the picture and are dropped here. Width and height are at most 256, so
// the index stays inside the image.
void Plot(int32_t x, int32_t y, uint16_t colour) {
  if (x < 0 || y < 0 || x >= gMinimap.width || y >= gMinimap.height) return;
  gMinimapImage[y * MINIMAP_SIDE + x] = colour;
}

// The minimap pixel of a cell.
int32_t CellColumn(int32_t cx) { return cx * gMinimap.scale / 100 + gMinimap.marginX; }
// Division rounds down, so below 100 percent neighbouring cells share a pixel: at 50 percent cells
// 10 and 11 both land 5 rows below the margin.
int32_t CellRow(int32_t cy) { return cy * gMinimap.scale / 100 + gMinimap.marginY; }

// An owner number out of range takes the last owner's colour rather than reading past the table.
uint16_t OwnerColour(const uint16_t* colours, uint32_t owner) {
  return owner < static_cast<uint32_t>(OWNER_COUNT) ? colours[owner] : colours[OWNER_COUNT - 1];
}

}  // namespace

void MinimapNoiseFill(uint32_t seed) {
  // A small generator of the minimap's own: the world's two are never drawn.
  uint32_t s = seed;
  for (uint8_t& n : gMinimapNoise) {
    // Unsigned arithmetic wraps by definition, so a seed gives the same noise on every platform.
    // The value is taken from the upper bits because the low bits of such a generator repeat
    // quickly.
    s = s * 1664525u + 1013904223u;
    n = static_cast<uint8_t>(6 + (s >> 16) % 3);
  }
  sNoiseFilled = true;
}

void MinimapColoursDefault(bool is555) {
  static constexpr uint8_t kPlayers[PLAYER_COUNT][3] = {{232, 40, 32},  {40, 96, 240}, {40, 200, 72},  {248, 216, 40},
                                                        {160, 64, 216}, {248, 136, 24}, {40, 216, 216}, {248, 248, 248}};
  auto pixel = [is555](uint32_t r, uint32_t g, uint32_t b) {
    return is555 ? static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
                 : static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
  };
  for (int i = 0; i < OWNER_COUNT; ++i) {
    const uint8_t* c = i < PLAYER_COUNT ? kPlayers[i] : nullptr;
    const uint32_t r = c ? c[0] : 144, g = c ? c[1] : 144, b = c ? c[2] : 144;
    gMinimap.unitColour[i] = pixel(r, g, b);
    // Three quarters of the unit's brightness, taken before packing: 232 becomes 174.
    gMinimap.buildingColour[i] = pixel(r * 3 / 4, g * 3 / 4, b * 3 / 4);
  }
}

void MinimapBuild(uint16_t* buffer, int32_t x, int32_t y, int32_t pitch, int32_t width, int32_t height) {
  if (!sNoiseFilled) MinimapNoiseFill(std::random_device{}());
  MinimapState& m = gMinimap;
  m.buffer = buffer;
  m.x = x;
  m.y = y;
  m.pitch = pitch;
  // The limit protects both the image rows and the column table below, which hold 256 entries.
  m.width = std::clamp(width, 0, MINIMAP_SIDE);
  m.height = std::clamp(height, 0, MINIMAP_SIDE);
  const int32_t w = MapWidth(), h = MapHeight();
  // A map without cells, or a destination too small for one pixel, draws nothing.
  m.scale = 0;
  if (w > 0 && h > 0) {
    // The smaller of the two ratios fits the whole map, and 100 caps it at one pixel a cell. A
    // destination 100 wide for 256 cells gives 39 percent and a drawn width of 99.
    const uint32_t sx = static_cast<uint32_t>(m.width) * 100 / static_cast<uint32_t>(w);
    const uint32_t sy = static_cast<uint32_t>(m.height) * 100 / static_cast<uint32_t>(h);
    m.scale = static_cast<int32_t>(std::min({sx, sy, 100u}));
  }
  m.drawnWidth = w * m.scale / 100;
  m.drawnHeight = h * m.scale / 100;
  m.marginX = std::max(0, (m.width - m.drawnWidth) / 2);
  m.marginY = std::max(0, (m.height - m.drawnHeight) / 2);
  std::memset(gMinimapImage, 0, sizeof gMinimapImage);
  // The image is already cleared, so a later blit still overwrites the destination with black.
  if (m.scale == 0) return;
  const Layout l = CurrentLayout();
  const CodeBases codes;
  int32_t column[MINIMAP_SIDE];
  // MinimapScaleX reads the scale and margin from gMinimap, so both must be set before this loop.
  // Only the drawn columns are filled, and only those are read below.
  for (int32_t j = m.marginX; j < m.marginX + m.drawnWidth; ++j)
    column[j] = std::min(MinimapScaleX(j) / MAP_CELL_PIXELS, w - 1);
  for (int32_t i = m.marginY; i < m.marginY + m.drawnHeight; ++i) {
    const int32_t cy = std::min(MinimapScaleY(i) / MAP_CELL_PIXELS, h - 1);
    for (int32_t j = m.marginX; j < m.marginX + m.drawnWidth; ++j)
      gMinimapImage[i * MINIMAP_SIDE + j] = CellColour(column[j], cy, gMinimapNoise[i * MINIMAP_SIDE + j], l, codes);
  }
}

void MinimapBlit() {
  const MinimapState& m = gMinimap;
  if (m.buffer == nullptr) return;
  // Full rows are copied, margins included. The pitch counts pixels, while memcpy needs two bytes
  // for each.
  for (int32_t i = 0; i < m.height; ++i)
    std::memcpy(m.buffer + static_cast<ptrdiff_t>(m.y + i) * m.pitch + m.x, gMinimapImage + i * MINIMAP_SIDE,
                static_cast<size_t>(m.width) * 2);
}

// Undoes the percentage and turns cells into map pixels in one step, 3200 being 32 x 100: at 50
// percent, 5 pixels past the margin is map pixel 320, the start of cell 10.
int32_t MinimapScaleX(int32_t x) { return gMinimap.scale ? (x - gMinimap.marginX) * 3200 / gMinimap.scale : 0; }
int32_t MinimapScaleY(int32_t y) { return gMinimap.scale ? (y - gMinimap.marginY) * 3200 / gMinimap.scale : 0; }
int32_t MinimapCellX(int32_t px) { return CellColumn(px / MAP_CELL_PIXELS); }
int32_t MinimapCellY(int32_t py) { return CellRow(py / MAP_CELL_PIXELS); }

void MinimapDrawUnits() {
  const MinimapState& m = gMinimap;
  if (m.scale == 0) return;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    if (u.type < static_cast<uint32_t>(FIRST_BUILDING_TYPE)) {
      Plot(MinimapCellX(u.x), MinimapCellY(u.y), OwnerColour(m.unitColour, u.owner));
      continue;
    }
    // Must precede the gUnitTypes lookup, which a type out of range would overrun.
    if (u.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) continue;
    const UnitTypeRecord& t = gUnitTypes[u.type];
    const int32_t cx = u.x / MAP_CELL_PIXELS, cy = u.y / MAP_CELL_PIXELS;
    // A negative size marks nothing, and an oversized one is held to 8 cells a side.
    const int32_t fw = std::clamp(t.gridWidth, 0, 8), fh = std::clamp(t.gridHeight, 0, 8);
    for (int32_t j = 0; j < fh; ++j)
      for (int32_t i = 0; i < fw; ++i)
        Plot(CellColumn(cx + i), CellRow(cy + j), OwnerColour(m.buildingColour, u.owner));
  }
  // Resources are plotted last and cover unit marks on the same pixel. The live object layer is
  // read, and both cells of a pair are marked.
  const int32_t w = MapWidth(), h = MapHeight();
  for (int32_t cy = 0; cy < h; ++cy)
    for (int32_t cx = 0; cx < w; ++cx)
      if (ObjectKind(gMapObjects[MapCellIndex(cx, cy)]) == OBJECT_KIND_RESOURCE)
        Plot(CellColumn(cx), CellRow(cy), MINIMAP_RESOURCE_COLOUR);
}

void MinimapDrawView(int32_t viewX, int32_t viewY) {
  const MinimapState& m = gMinimap;
  const int32_t w = MapWidth(), h = MapHeight();
  // The map's size is read afresh here, and the divisions below need it to be nonzero.
  if (m.scale == 0 || w == 0 || h == 0) return;
  const int32_t x0 = MinimapCellX(viewX), y0 = MinimapCellY(viewY);
  // Rounded up so a partly shown cell counts: 800 x 600 pixels make 25 x 19 cells, and at 100
  // percent a rectangle of 25 x 19 pixels.
  const int32_t cellsWide = (m.viewWidth + MAP_CELL_PIXELS - 1) / MAP_CELL_PIXELS;
  const int32_t cellsHigh = (m.viewHeight + MAP_CELL_PIXELS - 1) / MAP_CELL_PIXELS;
  const int32_t rw = cellsWide * m.drawnWidth / w, rh = cellsHigh * m.drawnHeight / h;
  if (rw <= 0 || rh <= 0) return;
  for (int32_t i = 0; i < rw; ++i) {
    Plot(x0 + i, y0, MINIMAP_VIEW_COLOUR);
    Plot(x0 + i, y0 + rh - 1, MINIMAP_VIEW_COLOUR);
  }
  for (int32_t j = 0; j < rh; ++j) {
    Plot(x0, y0 + j, MINIMAP_VIEW_COLOUR);
    Plot(x0 + rw - 1, y0 + j, MINIMAP_VIEW_COLOUR);
  }
}
