/*
 * Draws the map cells under a view into a 16-bit surface, clipped to the surface and the map. The
 * view loop works out the visible part of each cell, then the cell's terrain is drawn, and its
 * brushes go over it. That order matters because blended brushes read back the pixels already
 * there. The pixel layout is a template argument taken from the tileset once per call, and an
 * optional stopwatch times the steps.
 */
#include "world/map/terrain_draw.h"

#include <algorithm>
#include <cstring>

#include "w95_lib/blit/blit_table.h"
#include "w95_lib/services/cycle_stopwatch.h"
#include "world/map/map_layers.h"
#include "world/map/terrain_tiles.h"
#include "world/map/tileset.h"
#include "world/state/map_properties_block.h"

namespace {

// Null while nothing is timed. The pointer is borrowed, so the stopwatch must live until another
// one or null is set.
CycleStopwatch* sStopwatch = nullptr;

// Runs one stopwatch slot from construction to destruction.
class StepTimer {
 public:
  explicit StepTimer(TerrainDrawStep step) : step_(step) {
    if (sStopwatch) sStopwatch->Start(step_);
  }
  ~StepTimer() {
    if (sStopwatch) sStopwatch->Stop(step_);
  }
  StepTimer(const StepTimer&) = delete;
  StepTimer& operator=(const StepTimer&) = delete;

 private:
  TerrainDrawStep step_;
};

// The drawn part of one cell: tile columns col0 .. col1 - 1 and rows
// row0 .. row1 - 1; `first` is where tile pixel (row0, col0) goes, and tile
// pixel (r, c) goes to Row(r)[c - col0].
struct CellTarget {
  uint16_t* first;
  ptrdiff_t pitch;
  // Columns and rows count within the tile, not on the surface, so tiles, masks and textures share
  // one index.
  int col0, col1, row0, row1;
  uint16_t* Row(int r) const { return first + (r - row0) * pitch; }
};

// The channel rules of a pixel layout, for one pixel and for four pixels in
// a 64-bit word (each channel in its own 16-bit lane, so that a product by a
// weight of at most 32 never reaches the next lane).
template <bool k555>
struct Layout {
  static constexpr int kRedShift = k555 ? 10 : 11;
  static constexpr unsigned kGreenMax = k555 ? 31 : 63;
  static constexpr uint16_t kGreen = k555 ? 0x03E0 : 0x07E0;
  static constexpr uint16_t kMagenta = k555 ? 0x7C1F : 0xF81F;
  static constexpr uint64_t kLanes5 = 0x001F001F001F001Full;
  static constexpr uint64_t kLanesGreen = k555 ? kLanes5 : 0x003F003F003F003Full;

  static unsigned Red(uint16_t p) { return (p >> kRedShift) & 31; }
  static unsigned Green(uint16_t p) { return (p >> 5) & kGreenMax; }
  static unsigned Blue(uint16_t p) { return p & 31; }
  // The green channel's top five bits.
  static unsigned Green5(uint16_t p) { return k555 ? Green(p) : Green(p) >> 1; }

  // h x (q + 1) / 32 + l x (31 - q) / 32, channel by channel.
  static uint16_t Mix(uint16_t h, uint16_t l, unsigned q) {
    // The weights add up to 32 and each product is rounded down, so a channel cannot overflow.
    // With h 20, l 10 and q 15 the result is 10 + 5 = 15. At q 31 the result is exactly h, but at
    // q 0 it is not quite l: 31 becomes 30.
    const unsigned a = q + 1, b = 31 - q;
    const unsigned r = ((Red(h) * a) >> 5) + ((Red(l) * b) >> 5);
    const unsigned g = ((Green(h) * a) >> 5) + ((Green(l) * b) >> 5);
    const unsigned bl = ((Blue(h) * a) >> 5) + ((Blue(l) * b) >> 5);
    return static_cast<uint16_t>(r << kRedShift | g << 5 | bl);
  }
  static uint64_t Mix4(uint64_t h, uint64_t l, unsigned q) {
    // One weight serves all four pixels. The shift by 5 moves the low bits of each lane's product
    // into the top of the lane below, and the second mask removes them.
    const uint64_t a = q + 1, b = 31 - q;
    const uint64_t r = ((((h >> kRedShift) & kLanes5) * a >> 5) & kLanes5) +
                       ((((l >> kRedShift) & kLanes5) * b >> 5) & kLanes5);
    const uint64_t g = ((((h >> 5) & kLanesGreen) * a >> 5) & kLanesGreen) +
                       ((((l >> 5) & kLanesGreen) * b >> 5) & kLanesGreen);
    const uint64_t bl = (((h & kLanes5) * a >> 5) & kLanes5) + (((l & kLanes5) * b >> 5) & kLanes5);
    return r << kRedShift | g << 5 | bl;
  }
};

void CopyPlainTile(const CellTarget& c, const uint16_t* tile) {
  const StepTimer timer(TERRAIN_STEP_PLAIN);
  const size_t bytes = static_cast<size_t>(c.col1 - c.col0) * 2;
  for (int r = c.row0; r < c.row1; ++r) std::memcpy(c.Row(r), tile + r * TILE_SIDE + c.col0, bytes);
}

// `textures` holds the six codes' textures: pair p's first code at 2p, its
// second at 2p + 1.
template <bool k555>
void DrawTransition(const CellTarget& c, const uint16_t* const textures[6], const uint16_t* mask) {
  using L = Layout<k555>;
  const StepTimer timer(TERRAIN_STEP_TRANSITION);
  // The columns that do not fill a group of four are drawn first, so that no group reads or writes
  // past col1. Columns 5 to 31 are 27 wide: 5 to 7 go singly and the groups start at 8.
  const int singles = (c.col1 - c.col0) % 4;
  for (int r = c.row0; r < c.row1; ++r) {
    uint16_t* out = c.Row(r);
    const int row = r * TILE_SIDE;
    if (singles != 0) {
      // This slot runs inside the transition slot, whose time therefore includes it.
      const StepTimer singlesTimer(TERRAIN_STEP_TRANSITION_SINGLES);
      for (int col = c.col0; col < c.col0 + singles; ++col) {
        const uint16_t m = mask[row + col];
        int pair;
        unsigned q;
        // The mask's channel picks the pair and its value the weight of the pair's second code.
        // Green goes before red, and red before blue.
        if (L::Green(m) != 0) {
          pair = 1, q = L::Green5(m);
        } else if (L::Red(m) != 0) {
          pair = 0, q = L::Red(m);
        } else {
          pair = 2, q = L::Blue(m);
        }
        out[col - c.col0] = L::Mix(textures[2 * pair + 1][row + col], textures[2 * pair][row + col], q);
      }
    }
    const StepTimer groupsTimer(TERRAIN_STEP_TRANSITION_GROUPS);
    for (int col = c.col0 + singles; col < c.col1; col += 4) {
      // The first pixel's mask value decides for the whole group. Blue goes before red here,
      // unlike in the single columns, so a mask pixel holding both picks a different pair there.
      const uint16_t m = mask[row + col];
      int pair;
      unsigned q;
      if (L::Green(m) != 0) {
        pair = 1, q = L::Green5(m);
      } else if (L::Blue(m) != 0) {
        pair = 2, q = L::Blue(m);
      } else {
        pair = 0, q = L::Red(m);
      }
      uint64_t h, l;
      // Copying through memcpy allows any alignment, as a group may start at any column.
      std::memcpy(&h, textures[2 * pair + 1] + row + col, 8);
      std::memcpy(&l, textures[2 * pair] + row + col, 8);
      const uint64_t mixed = L::Mix4(h, l, q);
      std::memcpy(out + (col - c.col0), &mixed, 8);
    }
  }
}

// A brush tile with pure green transparent.
template <bool k555>
void DrawKeyed(const CellTarget& c, const uint16_t* tile) {
  const StepTimer timer(TERRAIN_STEP_BRUSH_KEYED);
  for (int r = c.row0; r < c.row1; ++r) {
    uint16_t* out = c.Row(r);
    for (int col = c.col0; col < c.col1; ++col) {
      const uint16_t p = tile[r * TILE_SIDE + col];
      if (p != Layout<k555>::kGreen) out[col - c.col0] = p;
    }
  }
}

// A brush tile with pure green transparent and pure magenta showing `terrain`.
template <bool k555>
void DrawShowingTerrain(const CellTarget& c, const uint16_t* tile, const uint16_t* terrain) {
  const StepTimer timer(TERRAIN_STEP_BRUSH_MAGENTA);
  for (int r = c.row0; r < c.row1; ++r) {
    uint16_t* out = c.Row(r);
    for (int col = c.col0; col < c.col1; ++col) {
      const int i = r * TILE_SIDE + col;
      const uint16_t p = tile[i];
      if (p == Layout<k555>::kGreen) continue;
      // The terrain pixel comes from the same place in its tile, so the terrain continues unbroken
      // through the brush.
      out[col - c.col0] = p == Layout<k555>::kMagenta ? terrain[i] : p;
    }
  }
}

// A brush tile blended over what is drawn through a mask's blue channel.
template <bool k555>
void DrawBlended(const CellTarget& c, const uint16_t* tile, const uint16_t* mask) {
  using L = Layout<k555>;
  const StepTimer timer(TERRAIN_STEP_BRUSH_BLEND);
  for (int r = c.row0; r < c.row1; ++r) {
    uint16_t* out = c.Row(r);
    for (int col = c.col0; col < c.col1; ++col) {
      const int i = r * TILE_SIDE + col;
      const uint16_t p = tile[i];
      if (p == L::kGreen) continue;
      const unsigned q = L::Blue(mask[i]);
      // Both ends skip the mix: 31 would give the brush pixel anyway, and 0 must leave the surface
      // alone because Mix would darken it slightly.
      if (q == 31) {
        out[col - c.col0] = p;
      } else if (q != 0) {
        out[col - c.col0] = L::Mix(p, out[col - c.col0], q);
      }
    }
  }
}

// The brushes of cell (x, y), whose entry 1 holds a code.
template <bool k555>
void DrawBrushes(const CellTarget& c, int x, int y, uint32_t brushWord) {
  const StepTimer timer(TERRAIN_STEP_BRUSHES);
  // This may be null, in which case brushes that show terrain are left out.
  const uint16_t* terrain5 = TilesetTile(TerrainTileBase(5) + TerrainVariant(x, y));
  if (BrushEntryCode(brushWord, 1) == BRUSH_CODE_COMPOSITE) {
    // Entries 3 and 4 only choose the composite tile; 2 to 4 draw nothing.
    const uint16_t* tile = TilesetTile(BrushTile(x, y, 1));
    if (tile == nullptr) return;
    const int32_t blend = BrushBlendTile(x, y, 1);
    if (blend < 0) {
      if (terrain5) DrawShowingTerrain<k555>(c, tile, terrain5);
    } else if (const uint16_t* mask = TilesetTile(blend)) {
      DrawBlended<k555>(c, tile, mask);
    }
    return;
  }
  // Entry 1 is drawn last and so ends up on top.
  for (int entry = 4; entry >= 1; --entry) {
    const int code = BrushEntryCode(brushWord, entry);
    if (code == 0) continue;
    const uint16_t* tile = TilesetTile(BrushTile(x, y, entry));
    if (tile == nullptr) continue;  // a code no brush has
    // A blend mask takes precedence: with one, the brush is blended even if its code would show
    // terrain.
    if (const uint16_t* mask = TilesetTile(BrushBlendTile(x, y, entry))) {
      DrawBlended<k555>(c, tile, mask);
    } else if (BrushShowsTerrain(code)) {
      if (terrain5) DrawShowingTerrain<k555>(c, tile, terrain5);
    } else {
      DrawKeyed<k555>(c, tile);
    }
  }
}

template <bool k555>
void DrawCell(const CellTarget& c, int x, int y) {
  const uint32_t cell = gMapTerrain[MapCellIndex(x, y)];
  const int32_t variant = TerrainVariant(x, y);
  // Plain only means that each pair agrees within itself. The whole cell is then drawn from the
  // first code, even if the other pairs differ from it.
  if (TerrainIsPlain(cell)) {
    if (const uint16_t* tile = TilesetTile(TerrainTileBase(TerrainCode(cell, 0)) + variant)) CopyPlainTile(c, tile);
  } else {
    const uint16_t* textures[6];
    for (int i = 0; i < 6; ++i) textures[i] = TilesetTile(TerrainTileBase(TerrainCode(cell, i)) + variant);
    const uint16_t* mask = TilesetTile(TransitionMaskTile(x, y));
    // If the mask or one texture is absent, no terrain is drawn and the cell keeps the surface's
    // earlier pixels.
    if (mask && std::all_of(textures, textures + 6, [](const uint16_t* t) { return t != nullptr; })) {
      DrawTransition<k555>(c, textures, mask);
    }
  }
  const uint32_t brushWord = gMapBrushes[MapCellIndex(x, y)];
  const int first = BrushEntryCode(brushWord, 1);
  // Entry 1 decides for the whole cell: when it is empty or has no brush offset, entries 2 to 4
  // are not drawn either.
  if (first != 0 && (first == BRUSH_CODE_COMPOSITE || BrushOffset(first, 0) >= 0)) DrawBrushes<k555>(c, x, y, brushWord);
}

// The clamp keeps cell indices inside the layers whatever size the map properties hold. A size of
// 0 makes the last cell -1, so the loops do not run.
int MapSide(int32_t cells) { return std::clamp<int32_t>(cells, 0, MAP_MAX_CELLS); }

template <bool k555>
void DrawView(const BlitSurface& target, int32_t viewX, int32_t viewY) {
  const StepTimer timer(TERRAIN_STEP_VIEW);
  // Cells from the one holding the view's top-left pixel to the one holding
  // its bottom-right pixel, kept on the map.
  const int64_t left = viewX, top = viewY;
  // The shift rounds down for views left of the map, and 64-bit sums keep the view position plus
  // the surface size from overflowing.
  const int64_t firstX = std::max<int64_t>(left >> 5, 0);
  const int64_t firstY = std::max<int64_t>(top >> 5, 0);
  const int64_t lastX = std::min<int64_t>((left + target.width - 1) >> 5, MapSide(gMapProperties.width) - 1);
  const int64_t lastY = std::min<int64_t>((top + target.height - 1) >> 5, MapSide(gMapProperties.height) - 1);
  for (int64_t y = firstY; y <= lastY; ++y) {
    const int64_t screenY = y * TILE_SIDE - top;
    // With top 70 and height 150, cell row 2 starts at screen row -6, so its tile rows 6 to 31 are
    // drawn. Cell row 6 starts at 122 and keeps rows 0 to 27.
    const int row0 = static_cast<int>(std::max<int64_t>(0, -screenY));
    const int row1 = static_cast<int>(std::min<int64_t>(TILE_SIDE, target.height - screenY));
    if (row0 >= row1) continue;
    for (int64_t x = firstX; x <= lastX; ++x) {
      const int64_t screenX = x * TILE_SIDE - left;
      const int col0 = static_cast<int>(std::max<int64_t>(0, -screenX));
      const int col1 = static_cast<int>(std::min<int64_t>(TILE_SIDE, target.width - screenX));
      if (col0 >= col1) continue;
      // The pitch counts pixels, not bytes, as it is added to a 16-bit pixel pointer.
      const CellTarget cell{target.pixels + (screenY + row0) * target.pitch + (screenX + col0), target.pitch, col0, col1,
                            row0, row1};
      DrawCell<k555>(cell, static_cast<int>(x), static_cast<int>(y));
    }
  }
}

}  // namespace

void DrawVisibleTilesTo(const BlitSurface& target, int32_t viewX, int32_t viewY) {
  if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) return;
  // With fewer tiles than the minimum nothing is drawn and the surface stays as it was.
  if (gTileset.tileCount < TILESET_MIN_TILES) return;
  if (gTileset.is555) {
    DrawView<true>(target, viewX, viewY);
  } else {
    DrawView<false>(target, viewX, viewY);
  }
}

void DrawVisibleTiles(int32_t viewX, int32_t viewY) { DrawVisibleTilesTo(ScreenSurface(), viewX, viewY); }

bool TerrainDrawSetStopwatch(CycleStopwatch* stopwatch) {
  // The steps serve as slot numbers, so the stopwatch needs a slot for the last of them. A refused
  // stopwatch leaves the previous one in place.
  if (stopwatch != nullptr && stopwatch->Count() <= TERRAIN_STEP_BRUSH_BLEND) return false;
  sStopwatch = stopwatch;
  return true;
}
