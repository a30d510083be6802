/*
 * Edits a lattice of hill points and keeps the map's cells in step with it. Run works through an
 * edit as a stack of frames: the step functions change a point's level, repaint its terrain
 * through the linked BrushMap, spread to neighbours, and write or remove edge pieces in the cells'
 * four code slots. Ramps are blocks of cells laid over those edges, and an edit that meets one
 * removes it first. gBrushLayer is shared with the terrain brush, so the steps set it before they
 * paint. The grid size must be set first, since points outside it are ignored.
 */
#include "landwright/editor/mapdata/hill_brush_map.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "landwright/editor/mapdata/brush_map.h"
#include "landwright/editor/mapdata/brush_variants.h"
#include "landwright/editor/mapdata/hill_brush_tables.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/terrain_edit/brush_cells.h"
#include "world/terrain_edit/brush_tables.h"
#include "w95_lib/blit/blit_table.h"
#include "world/terrain_edit/editor_lines.h"

// Bits 0-1 of a point hold its level and bits 2-3 the variant drawn for its footprint; the edits
// here leave the other bits alone.
HillPoint gHillLattice[HILL_LATTICE_ROWS][HILL_LATTICE_COLUMNS];

namespace {

// StoreHillTable and LoadHillTable copy whole rows by these dimensions, so they have to match the
// table's size in bytes.
static_assert(HILL_TABLE_COLUMNS * HILL_TABLE_ROWS * sizeof(HillPoint) == HILL_BRUSH_TABLE_BYTES);

// Raising and lowering spread from point to point; a damaged lattice or map
// cannot make one edit run for ever.
constexpr int64_t kHillStepLimit = 1 << 22;
// A terrain stroke inside a hill edit may raise ground again; that nesting
// is shallow in practice and cut off beyond this.
constexpr int32_t kMaxNesting = 8;

constexpr uint16_t kHillOutlineColour = 0xFFFF;
// These are or-ed into the pixels already drawn, so the ground still shows through the tint.
constexpr uint16_t kRampFitsMask = 0x001F;
constexpr uint16_t kRampRefusedMask = 0x7C00;
constexpr int32_t kRampWidth = RAMP_COLUMNS * MAP_CELL_PIXELS, kRampHeight = RAMP_ROWS * MAP_CELL_PIXELS;

// A slot can hold any six-bit value, so a code past the table counts as no step instead of
// indexing beyond it.
int32_t Step(int32_t code) { return code >= 0 && code < HILL_CODES ? kHillStep[code] : 0; }

// A slot write that leaves an empty slot 0 with the terrain's own
// passability, as clearing does.
void WriteSlot(int32_t x, int32_t y, int32_t slot, int32_t code, int32_t mark) {
  if (code == 0) {
    BrushClearCode(x, y, slot);
    return;
  }
  BrushSetCode(x, y, slot, code, mark);
}

// Ramp blocks replace the cell's four codes as they are, marks kept.
void WriteCodesRaw(int32_t x, int32_t y, const int32_t codes[4]) {
  uint32_t& w = gMapBrushes[MapCellIndex(x, y)];
  // Slot k is byte k of the word: its low six bits take the code, and the two bits above them stay
  // as they were.
  for (int32_t k = 0; k < 4; ++k) w = (w & ~(63u << (8 * k))) | (static_cast<uint32_t>(codes[k]) & 63) << (8 * k);
}

// The rectangle is cut to the surface before the loops, so one that lies partly or wholly outside
// it writes no pixel there.
void OrRectangle(const BlitSurface& t, int32_t left, int32_t top, int32_t width, int32_t height, uint16_t mask) {
  if (t.pixels == nullptr) return;
  const int32_t x0 = std::max(left, 0), y0 = std::max(top, 0);
  const int32_t x1 = std::min(left + width, t.width), y1 = std::min(top + height, t.height);
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) t.pixels[y * t.pitch + x] |= mask;
}

}  // namespace

// One suspended edit. stage says where to resume and c keeps the level the point had before the
// edit. next is the neighbour or diamond entry to visit next, or for kSetTo the level reached so
// far.
struct HillBrushMap::Frame {
  enum Kind { kRaise, kLower, kPaintLevel, kLowerArea, kSetTo } kind;
  int32_t x = 0, y = 0, level = 0, d = 0;
  bool force = false;
  int32_t stage = 0, next = 0, c = 0;
};

// With a grid of 0 x 0 HillPointAt refuses every point, so edits change nothing until a size is
// set.
HillBrushMap::HillBrushMap() : m_gridWidth(0), m_gridHeight(0) {}
HillBrushMap::~HillBrushMap() = default;

void HillBrushMap::SetHillGridSize(int32_t width, int32_t height) {
  m_gridWidth = width;
  m_gridHeight = height;
}

// Clears only the level bits of the points inside the grid; their variant bits and the map's cells
// are not touched.
void HillBrushMap::ResetHillMap(int32_t width, int32_t height) {
  SetHillGridSize(width, height);
  for (int32_t y = 0; y < m_gridHeight && y < HILL_LATTICE_ROWS; ++y)
    for (int32_t x = 0; x < m_gridWidth && x < HILL_LATTICE_COLUMNS; ++x) gHillLattice[y][x] &= ~3u;
}

// The size is the point four cells past the map's lower right corner. A 64 x 64 map gives pixel
// (2176, 2176) and so a grid of 36 x 70.
HillPointPos HillBrushMap::GridSizeFor(int32_t width, int32_t height) {
  return PixelToHillPoint((width + 4) * 32, (height + 4) * 32);
}

// Null outside the grid or outside the array. Both limits are tested because SetHillGridSize
// stores any size as given.
HillPoint* HillBrushMap::HillPointAt(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= m_gridWidth || y >= m_gridHeight || x >= HILL_LATTICE_COLUMNS ||
      y >= HILL_LATTICE_ROWS)
    return nullptr;
  return &gHillLattice[y][x];
}

// Each point owns a diamond 128 pixels wide and 64 high, and x and y of a result are both even or
// both odd. Pixel (0, 0) gives point (2, 2). The added offsets keep the remainders from going
// negative down to pixel (-192, -96).
HillPointPos HillBrushMap::PixelToHillPoint(int32_t px, int32_t py) {
  const int32_t X = px + 192, Y = py + 96;
  // A 128 x 64 block is cut into four quarters, each split by a diagonal. h is the position across
  // a quarter, halved so that it compares directly with the height v. The block's middle diamond
  // is the even point; the four corner pieces belong to its odd neighbours.
  const int32_t a = X % 128, h = (X % 64) / 2, b = Y % 64, v = Y % 32;
  int32_t x = X / 64;
  if ((a < 64 && b < 32 && v < 32 - h) || (a < 64 && b >= 32 && v >= h) || (a >= 64 && b < 32 && v >= h) ||
      (a >= 64 && b >= 32 && v < 32 - h))
    x -= 1;
  int32_t y = 2 * (Y / 64);
  if ((a < 64 && b < 32 && v < 32 - h) || (a >= 64 && b < 32 && v < h)) y -= 1;
  if ((a < 64 && b >= 32 && v >= h) || (a >= 64 && b >= 32 && v >= 32 - h)) y += 1;
  return {x, y};
}

// Unforced, this leaves a point that is already at or above the level alone. Forced with a lower
// level, it becomes a lowering by one level, not a jump down to the level asked for.
void HillBrushMap::SetHillLevel(int32_t x, int32_t y, int32_t level, bool force) {
  Frame f{Frame::kRaise};
  f.x = x, f.y = y, f.level = level, f.force = force;
  Run(f);
}

void HillBrushMap::LowerHillPoint(int32_t x, int32_t y) {
  Frame f{Frame::kLower};
  f.x = x, f.y = y;
  Run(f);
}

void HillBrushMap::PaintHillLevel(int32_t x, int32_t y, int32_t level, int32_t d, bool force) {
  Frame f{Frame::kPaintLevel};
  f.x = x, f.y = y, f.level = level, f.d = d, f.force = force;
  Run(f);
}

void HillBrushMap::LowerHillArea(int32_t x, int32_t y, int32_t d) {
  Frame f{Frame::kLowerArea};
  f.x = x, f.y = y, f.d = d;
  Run(f);
}

// Walks the whole brush from the centre's present level to the target one level at a time: from 3
// to 1 it paints level 2, then level 1. Nothing happens when the centre is off the grid or already
// at the target.
void HillBrushMap::SetHillLevelTo(int32_t x, int32_t y, int32_t level, int32_t d) {
  const HillPoint* p = HillPointAt(x, y);
  if (p == nullptr) return;
  Frame f{Frame::kSetTo};
  f.x = x, f.y = y, f.level = level, f.d = d, f.c = HillPointLevel(*p);
  f.next = f.c;
  Run(f);
}

// One work list runs every edit: a frame that calls another pushes it and is
// resumed where it stopped once the other is done, so points are visited in
// the order the calls would visit them.
void HillBrushMap::Run(const Frame& first) {
  if (m_depth >= kMaxNesting) return;
  // Nested runs draw on the outermost edit's step budget, so only that one resets it. When the
  // budget is spent, the frames still waiting are dropped.
  if (m_depth == 0) m_steps = 0;
  ++m_depth;
  std::vector<Frame> work{first};
  while (!work.empty() && m_steps < kHillStepLimit) {
    ++m_steps;
    // Worked on as a copy and written back before a child is pushed, because push_back may move
    // the vector's storage and would leave a reference dangling.
    Frame f = work.back();
    Frame child{Frame::kRaise};
    StepResult result = kContinue;
    switch (f.kind) {
      case Frame::kRaise:
        result = f.stage == 0 ? StepRampFirst(f, child) : StepRaise(f, child);
        break;
      case Frame::kLower:
        result = f.stage == 0 ? StepRampFirst(f, child) : StepLower(f, child);
        break;
      case Frame::kPaintLevel:
      case Frame::kLowerArea: {
        // Sizes 3, 5 and 7 cover 1, 9 and 25 points; smaller sizes cover none, and the table's
        // length caps large ones.
        const int32_t covered = f.d < 3 ? 0 : std::min((f.d - 2) * (f.d - 2), BRUSH_DIAMOND_SIZE);
        if (f.next >= covered) {
          result = kDone;
          break;
        }
        const BrushStep o = gBrushDiamond[f.next++];
        child = Frame{f.kind == Frame::kPaintLevel ? Frame::kRaise : Frame::kLower};
        child.x = f.x + o.dx, child.y = f.y + o.dy, child.level = f.level, child.force = f.force;
        result = kCall;
        break;
      }
      case Frame::kSetTo:
        if (f.next == f.level) {
          result = kDone;
          break;
        }
        f.next += f.level > f.next ? 1 : -1;
        child = Frame{Frame::kPaintLevel};
        child.x = f.x, child.y = f.y, child.level = f.next, child.d = f.d, child.force = true;
        result = kCall;
        break;
    }
    work.back() = f;
    // kReplace drops the frame before its child goes on, so the child takes its place and the
    // frame is not resumed; after kCall it stays underneath and is.
    if (result == kDone || result == kReplace) work.pop_back();
    if (result == kCall || result == kReplace) work.push_back(child);
  }
  --m_depth;
}

// Raising and lowering start alike: nothing off the grid, and a ramp in the
// point's footprint is removed and the same edit (a raise forced) runs first.
HillBrushMap::StepResult HillBrushMap::StepRampFirst(Frame& f, Frame& child) {
  if (HillPointAt(f.x, f.y) == nullptr) return kDone;
  f.stage = 1;
  const HillPointPos ramp = FindRamp(f.x, f.y);
  if (ramp.x == -1) return kContinue;
  RemoveRamp(ramp.x, ramp.y);
  // The child starts at stage 0 again, so it also finds a second ramp in the footprint. Once it is
  // done, this frame goes on at stage 1 with the level the child left.
  child = f;
  child.stage = 0;
  child.force = true;
  return kCall;
}

// Stage 1 sets the level and paints the terrain, stage 2 brings up neighbours that would lie too
// low, and stage 3 places the edge pieces.
HillBrushMap::StepResult HillBrushMap::StepRaise(Frame& f, Frame& child) {
  // Not null here, because StepRampFirst lets only points on the grid past stage 0.
  HillPoint* p = HillPointAt(f.x, f.y);
  switch (f.stage) {
    case 1: {
      const int32_t c = HillPointLevel(*p);
      // A forced raise to the present level carries on, which redraws the point's edges; StepLower
      // relies on this.
      if (f.level <= c && !f.force) return kDone;
      if (f.level < c) {
        child = Frame{Frame::kLower};
        child.x = f.x, child.y = f.y;
        return kReplace;
      }
      if (f.level < 1 || f.level > 3) return kDone;
      // The level is stored before painting because a terrain stroke may raise ground through Run
      // again; an unforced raise of this point to the same level then stops at once.
      gBrushLayer = f.level;
      *p = (*p & ~3u) | static_cast<uint32_t>(f.level);
      f.c = c;
      PaintBrushPoints(f.x, f.y, BRUSH_TERRAIN_TALL_GRASS, c != f.level ? 1 : 0);
      f.stage = 2;
      f.next = 0;
      return kContinue;
    }
    case 2:
      // Neighbours below the old level are first raised to it: going from 1 to 2 lifts those at 0
      // to 1. A point that was at 0 has none below it.
      if (f.c >= 1 && f.c != f.level) {
        while (f.next < HILL_RAISE_SET) {
          const BrushStep o = kHillRaiseSet[f.next++];
          const HillPoint* q = HillPointAt(f.x + o.dx, f.y + o.dy);
          if (q == nullptr || HillPointLevel(*q) >= f.c) continue;
          child = Frame{Frame::kRaise};
          child.x = f.x + o.dx, child.y = f.y + o.dy, child.level = f.c, child.force = true;
          return kCall;
        }
      }
      f.stage = 3;
      return kContinue;
    default: {
      // Set again, since the neighbours' raises in stage 2 may have left another level here.
      gBrushLayer = f.level;
      // One variant serves the whole footprint: it is kept in the point and becomes the mark of
      // the pieces written.
      const int32_t variant = BrushVariantNext() % 4;
      *p = (*p & ~(3u << 2)) | static_cast<uint32_t>(variant) << 2;
      PlaceFootprint(f.x, f.y, f.level, f.c, variant);
      return kDone;
    }
  }
}

// Stage 1 lowers the point by one level, stage 2 lowers neighbours above its old level and then
// removes the footprint, and stage 4 redraws neighbours still at the old level. Going from 2 to 1,
// a neighbour at 3 is lowered first, and those at 2 are redrawn last.
HillBrushMap::StepResult HillBrushMap::StepLower(Frame& f, Frame& child) {
  HillPoint* p = HillPointAt(f.x, f.y);
  switch (f.stage) {
    case 1: {
      const int32_t c = HillPointLevel(*p);
      if (c == 0) return kDone;
      const int32_t n = c - 1;
      gBrushLayer = n;
      *p = (*p & ~3u) | static_cast<uint32_t>(n);
      f.c = c;
      // Raised ground is tall grass; back at level 0 the point takes the map's base terrain.
      const int32_t terrain = n > 0 ? BRUSH_TERRAIN_TALL_GRASS : (m_brush ? m_brush->BaseTerrain() : 0);
      PaintBrushPoints(f.x, f.y, terrain, -1);
      f.stage = 2;
      f.next = 0;
      return kContinue;
    }
    case 2:
    case 4:
      while (f.next < HILL_LOWER_SET) {
        const BrushStep o = kHillLowerSet[f.next++];
        const HillPoint* q = HillPointAt(f.x + o.dx, f.y + o.dy);
        if (q == nullptr) continue;
        const int32_t level = HillPointLevel(*q);
        if (f.stage == 2 && level > f.c) {
          child = Frame{Frame::kLower};
          child.x = f.x + o.dx, child.y = f.y + o.dy;
          return kCall;
        }
        // Footprints overlap, so removing this one can take pieces a neighbour still needs. A
        // forced raise to the neighbour's own level puts them back without changing its height.
        if (f.stage == 4 && level == f.c) {
          child = Frame{Frame::kRaise};
          child.x = f.x + o.dx, child.y = f.y + o.dy, child.level = level, child.force = true;
          return kCall;
        }
      }
      if (f.stage == 4) return kDone;
      gBrushLayer = f.c - 1;
      RemoveFootprint(f.x, f.y, f.c - 1);
      f.stage = 4;
      f.next = 0;
      return kContinue;
    default:
      return kDone;
  }
}

// Moves the point's four terrain brush points by `layerStep` levels and
// repaints each with the smallest brush.
void HillBrushMap::PaintBrushPoints(int32_t x, int32_t y, int32_t code, int32_t layerStep) {
  if (m_brush == nullptr) return;
  const HillPointPos pixel = HillPointToPixel(x, y);
  // Starting 16 pixels up centres the four points on the hill point: the second and third lie 32
  // pixels to either side and 16 below the first, the last 32 below it.
  const BrushPointPos b = BrushMap::PixelToBrushPoint(pixel.x, pixel.y - 16);
  const BrushPointPos points[4] = {{b.x, b.y}, {b.x - 1, b.y + 1}, {b.x + 1, b.y + 1}, {b.x, b.y + 2}};
  // All four levels move before the first stroke, which would otherwise meet the other three
  // points on their old level.
  for (const BrushPointPos& q : points) {
    if (layerStep > 0) m_brush->RaiseBrushPointLayer(q.x, q.y);
    if (layerStep < 0) m_brush->LowerBrushPointLayer(q.x, q.y);
  }
  for (const BrushPointPos& q : points) m_brush->PaintBrush(q.x, q.y, code, 3);
}

// Merges the footprint's pieces into the cells around the point, whose own cell is (2x - 4, y -
// 2). level is the new level, c the old one and r the mark for the pieces.
void HillBrushMap::PlaceFootprint(int32_t x, int32_t y, int32_t level, int32_t c, int32_t r) {
  const int32_t left = 2 * x - 8, top = y - 4;
  for (int32_t i = 0; i < HILL_FOOTPRINT_ROWS; ++i)
    for (int32_t j = 0; j < HILL_FOOTPRINT_COLUMNS; ++j) {
      const int32_t cx = left + j, cy = top + i;
      int32_t p = kHillFootprintPiece[i][j];
      if (p < 0 || !MapInBounds(cx, cy)) continue;
      const int32_t e0 = BrushGetCode(cx, cy, 0);
      // Ramp cells of a neighbouring ramp are left whole.
      if (e0 == RAMP_CODE) continue;
      const int32_t t = TerrainHeight(gMapTerrain[MapCellIndex(cx, cy)]);
      // Ground that is high enough keeps its look. At level 2 a plain cell of height 2 is skipped,
      // while an edge cell of height 2 goes on unless its height less its code's step exceeds 2.
      if ((e0 == 0 && t >= level) || t > level || (e0 != 0 && t - Step(e0) > level)) continue;
      // p is the piece still to be placed and e the code in slot k; each round either settles p or
      // moves on to the next slot.
      int32_t k = 0, e = e0;
      for (;;) {
        if (k >= 4) break;
        const int32_t v = HillCombination(e, p);
        // The two pieces together fill the cell, so it becomes plain ground, raised only if the
        // point's level changed.
        if (v == HILL_CLEAR) {
          BrushClearCell(cx, cy);
          if (c != level) MapSetHeight(cx, cy, level);
          break;
        }
        if (v == HILL_KEEP) break;
        // Values from -100 down carry a merged code: -112 means code 12. It replaces slot k and is
        // then tried against the next slot as the new p.
        if (v <= -100) {
          const int32_t n = -100 - v;
          BrushSetCode(cx, cy, k, n, r);
          if (!kHillKeepAbove[n])
            for (int32_t m = k + 1; m < 4; ++m) BrushClearCode(cx, cy, m);
          p = n;
          ++k;
          if (k >= 4) break;
          e = BrushGetCode(cx, cy, k);
          if (e == 0) break;
          continue;
        }
        // A code past the table ranks 99 instead of being looked up.
        const int32_t rp = kHillRank[p], re = e >= 0 && e < HILL_CODES ? kHillRank[e] : 99;
        // The lower rank takes the lower slot. If p tolerates codes above it, the rest move up one
        // with their marks: p put into slot 1 of a, b, c, d gives a, p, b, c, and d is lost.
        // Otherwise they are cleared.
        if (rp < re) {
          if (!kHillKeepAbove[p]) {
            for (int32_t m = k; m < 4; ++m) BrushClearCode(cx, cy, m);
          } else {
            for (int32_t m = 3; m > k; --m)
              if (BrushCodeNonzero(cx, cy, m - 1))
                WriteSlot(cx, cy, m, BrushGetCode(cx, cy, m - 1), BrushGetMark(cx, cy, m - 1));
          }
          BrushSetCode(cx, cy, k, p, r);
          break;
        }
        if (rp == re) {
          BrushSetCode(cx, cy, k, p, r);
          break;
        }
        ++k;
        if (k >= 4) break;
        // At the end of the stack p is added only if the last code tolerates another above it;
        // with all four slots passed, p is dropped.
        if (!BrushCodeNonzero(cx, cy, k)) {
          if (e >= 0 && e < HILL_CODES && kHillKeepAbove[e]) BrushSetCode(cx, cy, k, p, r);
          break;
        }
        e = BrushGetCode(cx, cy, k);
      }
      // Two equal codes stacked on each other collapse into one.
      auto code = [&](int32_t k) { return BrushGetCode(cx, cy, k); };
      // A merged code is written to its slot and can be written again in the next, which leaves
      // such pairs. Slots 5, 5, 7, 0 become 5, 7, 0, 0.
      if (code(2) != 0 && code(2) == code(3)) BrushClearCode(cx, cy, 3);
      if (code(1) != 0 && code(1) == code(2)) {
        WriteSlot(cx, cy, 2, code(3), r);
        BrushClearCode(cx, cy, 3);
      }
      if (code(0) != 0 && code(0) == code(1)) {
        WriteSlot(cx, cy, 1, code(2), r);
        BrushClearCode(cx, cy, 2);
      }
    }
}

// Undoes PlaceFootprint for a point lowered to level n, taking at most one code out of each cell.
void HillBrushMap::RemoveFootprint(int32_t x, int32_t y, int32_t n) {
  const int32_t left = 2 * x - 8, top = y - 4;
  for (int32_t i = 0; i < HILL_FOOTPRINT_ROWS; ++i)
    for (int32_t j = 0; j < HILL_FOOTPRINT_COLUMNS; ++j) {
      const int32_t cx = left + j, cy = top + i;
      const int32_t p = kHillFootprintPiece[i][j];
      if (p < 0 || !MapInBounds(cx, cy)) continue;
      if (kHillLoweringHeight[i][j] && TerrainHeight(gMapTerrain[MapCellIndex(cx, cy)]) > n) MapSetHeight(cx, cy, n);
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t code = BrushGetCode(cx, cy, k);
        // Merging may have stored the cell's piece under another code, so the table's alternative
        // counts as a match too.
        if (code == 0 || (code != p && code != kHillAlternativePiece[i][j])) continue;
        // The codes above close the gap with their marks: removing p from a, p, b, c leaves a, b,
        // c, 0.
        for (int32_t m = k; m < 3; ++m) WriteSlot(cx, cy, m, BrushGetCode(cx, cy, m + 1), BrushGetMark(cx, cy, m + 1));
        BrushClearCode(cx, cy, 3);
        MapSetHeight(cx, cy, n);
        break;
      }
    }
}

// mirror is 1 or -1 and flips the neighbour offsets left to right. Neighbours off the grid do not
// count against the ramp.
bool HillBrushMap::RampCheck(int32_t px, int32_t py, int32_t mirror) {
  const HillPointPos h = PixelToHillPoint(px, py);
  const HillPoint* p = HillPointAt(h.x, h.y);
  if (p == nullptr) return false;
  const HillPointPos back = HillPointToPixel(h.x, h.y);
  // The pixel must be exactly a hill point's own position, as PixelToHillPoint also accepts pixels
  // merely near one.
  if (back.x != px || back.y != py) return false;
  const int32_t level = HillPointLevel(*p);
  for (const BrushStep& o : kRampSameLevel) {
    const HillPoint* q = HillPointAt(h.x + mirror * o.dx, h.y + o.dy);
    if (q != nullptr && HillPointLevel(*q) != level) return false;
  }
  for (const BrushStep& o : kRampLowerLevel) {
    const HillPoint* q = HillPointAt(h.x + mirror * o.dx, h.y + o.dy);
    // The lower side must be exactly one level down; two levels down is refused as well.
    if (q != nullptr && HillPointLevel(*q) != level - 1) return false;
  }
  return true;
}

// Returns 0 for no fit, 1 for a ramp as the tables give it and 2 for its mirror image; 1 wins if
// both fit. A block that already holds a ramp cell is refused.
int32_t HillBrushMap::RampFits(int32_t px, int32_t py) {
  const int32_t cx = px / 32, cy = py / 32;
  for (int32_t i = 0; i < RAMP_ROWS; ++i)
    for (int32_t j = 0; j < RAMP_COLUMNS; ++j)
      if (MapInBounds(cx + j, cy + i) && BrushGetCode(cx + j, cy + i, 0) == RAMP_CODE) return 0;
  if (RampCheck(px + 64, py, 1)) return 1;
  if (RampCheck(px + 128, py, -1)) return 2;
  return 0;
}

void HillBrushMap::PlaceRamp(int32_t px, int32_t py) {
  // This must stay the same snap to cells as in DrawRampPreviewTo, or the ramp would land beside
  // its preview. Pixel (400, 432) gives cell (10, 10).
  const int32_t cx = (px - 80) / 32, cy = (py - 112) / 32;
  const int32_t kind = RampFits(32 * cx, 32 * cy);
  if (kind == 0) return;
  for (int32_t i = 0; i < RAMP_ROWS; ++i)
    for (int32_t j = 0; j < RAMP_COLUMNS; ++j) {
      const int32_t piece = kRampPiece[kind - 1][i][j];
      if (piece < 0 || !MapInBounds(cx + j, cy + i)) continue;
      uint32_t& w = gMapTerrain[MapCellIndex(cx + j, cy + i)];
      // All three flags go first, so a ramp cell cannot be built on or crossed by water units, and
      // is walkable only where the table allows it.
      w &= ~(TERRAIN_GROUND_PASSABLE | TERRAIN_WATER_PASSABLE | TERRAIN_BUILDABLE);
      if (kRampWalkable[kind - 1][i][j]) w |= TERRAIN_GROUND_PASSABLE;
      // FindRamp and RemoveRamp read these slots back: slot 2 tells the ramp from its mirror
      // image, slot 3 the cell's place in the block.
      const int32_t codes[4] = {RAMP_CODE, 0, kind - 1, piece};
      WriteCodesRaw(cx + j, cy + i, codes);
    }
}

void HillBrushMap::DrawRampPreview(int32_t px, int32_t py) { DrawRampPreviewTo(ScreenSurface(), px, py); }

void HillBrushMap::DrawRampPreviewTo(const BlitSurface& target, int32_t px, int32_t py) {
  const int32_t cx = (px - 80) / 32, cy = (py - 112) / 32;
  const uint16_t mask = RampFits(32 * cx, 32 * cy) != 0 ? kRampFitsMask : kRampRefusedMask;
  OrRectangle(target, 32 * cx - gMapHeaderBlock.viewX, 32 * cy - gMapHeaderBlock.viewY, kRampWidth, kRampHeight,
              mask);
}

void HillBrushMap::RemoveRamp(int32_t cx, int32_t cy) {
  for (int32_t i = 0; i < RAMP_ROWS; ++i)
    for (int32_t j = 0; j < RAMP_COLUMNS; ++j) {
      const int32_t x = cx + j, y = cy + i;
      if (!MapInBounds(x, y) || BrushGetCode(x, y, 0) != RAMP_CODE) continue;
      const int32_t kind = BrushGetCode(x, y, 2);
      // A slot can hold kinds up to 63, so only 0 and 1 index the table; others leave the cell
      // without an edge.
      const int32_t codes[4] = {kind <= 1 ? kRampRestoredEdge[kind][i][j] : 0, 0, 0, 0};
      WriteCodesRaw(x, y, codes);
    }
}

// Finds the corner of the block from the first ramp cell in the point's footprint. If cell (20,
// 30) holds the piece of row 2, column 3, the corner is (17, 28). No ramp, or an unknown kind or
// piece, gives (-1, -1).
HillPointPos HillBrushMap::FindRamp(int32_t x, int32_t y) {
  const int32_t left = 2 * x - 8, top = y - 4;
  for (int32_t i = 0; i < HILL_FOOTPRINT_ROWS; ++i)
    for (int32_t j = 0; j < HILL_FOOTPRINT_COLUMNS; ++j) {
      const int32_t cx = left + j, cy = top + i;
      if (!MapInBounds(cx, cy) || BrushGetCode(cx, cy, 0) != RAMP_CODE) continue;
      const int32_t kind = BrushGetCode(cx, cy, 2), piece = BrushGetCode(cx, cy, 3);
      if (kind > 1) return {-1, -1};
      for (int32_t row = 0; row < RAMP_ROWS; ++row)
        for (int32_t column = 0; column < RAMP_COLUMNS; ++column)
          if (kRampPiece[kind][row][column] == piece) return {cx - column, cy - row};
      return {-1, -1};
    }
  return {-1, -1};
}

void HillBrushMap::DrawHillOutline(int32_t x, int32_t y, int32_t d) { DrawHillOutlineTo(ScreenSurface(), x, y, d); }

void HillBrushMap::DrawHillOutlineTo(const BlitSurface& target, int32_t x, int32_t y, int32_t d) {
  const HillPointPos pixel = HillPointToPixel(x, y);
  const int32_t px = pixel.x - gMapHeaderBlock.viewX, py = pixel.y - gMapHeaderBlock.viewY;
  // Size 3 frames one point's diamond, 64 pixels to each side and 32 up and down; size 5 reaches
  // 192 and 96.
  const int32_t top = py - 32 * (d - 2), right = px + 64 * (d - 2), bottom = py + 32 * (d - 2),
                left = px - 64 * (d - 2);
  DrawClippedLineTo(target, px, top, right, py, kHillOutlineColour, 2);
  DrawClippedLineTo(target, right, py, px, bottom, kHillOutlineColour, 2);
  DrawClippedLineTo(target, px, bottom, left, py, kHillOutlineColour, 2);
  DrawClippedLineTo(target, left, py, px, top, kHillOutlineColour, 2);
}

// Saves only the part of the lattice the table has room for; DeriveHillPointsFromCells(false)
// rebuilds the points beyond it after a load.
void HillBrushMap::StoreHillTable() {
  for (int32_t y = 0; y < HILL_TABLE_ROWS; ++y)
    std::memcpy(gHillBrushTable + y * HILL_TABLE_COLUMNS * sizeof(HillPoint), gHillLattice[y],
                HILL_TABLE_COLUMNS * sizeof(HillPoint));
}

void HillBrushMap::LoadHillTable() {
  for (int32_t y = 0; y < HILL_TABLE_ROWS; ++y)
    std::memcpy(gHillLattice[y], gHillBrushTable + y * HILL_TABLE_COLUMNS * sizeof(HillPoint),
                HILL_TABLE_COLUMNS * sizeof(HillPoint));
}

void HillBrushMap::DeriveHillPointsFromCells(bool all) {
  // At least 1, so that the clamps below have a valid range, and at most the layer's size, so that
  // no read leaves it.
  const int32_t mapW = std::clamp(gMapProperties.width, 1, MAP_MAX_CELLS);
  const int32_t mapH = std::clamp(gMapProperties.height, 1, MAP_MAX_CELLS);
  for (int32_t y = 0; y < m_gridHeight && y < HILL_LATTICE_ROWS; ++y)
    for (int32_t x = 0; x < m_gridWidth && x < HILL_LATTICE_COLUMNS; ++x) {
      if (!all && x < HILL_TABLE_COLUMNS && y < HILL_TABLE_ROWS) continue;
      // Point (2, 2) reads cell (0, 0); points beyond the map's border take the nearest cell
      // inside.
      const int32_t cx = std::clamp(2 * x - 4, 0, mapW - 1), cy = std::clamp(y - 2, 0, mapH - 1);
      // Capped at 3 because the level has two bits; a 4 would spill into the variant.
      const int32_t level = std::min(TerrainHeight(gMapTerrain[MapCellIndex(cx, cy)]), 3);
      gHillLattice[y][x] = (gHillLattice[y][x] & ~3u) | static_cast<uint32_t>(level);
    }
}
