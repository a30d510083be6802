/*
 * Paints terrain on a lattice of brush points and keeps the map cells in step with it. A point
 * holds, for each of four layers, a base code, a cover code and a mask of matching neighbours,
 * plus the layer it is on. A stroke enters through PaintBrush, which raises low ground and calls
 * PaintPoint; that sets codes, spreads them through ChainFix and MaskUpdate, and has
 * ResolveBrushTransitions pick the cell pieces. The point table, the diamond and gBrushLayer are
 * globals, and gBrushLayer must name the layer to work on before painting or matching.
 */
#include "landwright/editor/mapdata/brush_map.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "landwright/editor/mapdata/brush_variants.h"
#include "landwright/editor/mapdata/hill_brush_map.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/terrain_edit/brush_cells.h"
#include "world/terrain_edit/brush_tables.h"
#include "w95_lib/blit/blit_table.h"
#include "world/terrain_edit/editor_lines.h"

// Offsets around a point, read from the front: a brush paints the first (d - 2) * (d - 2) entries,
// so their order matters. The BrushMap constructor fills them.
std::array<BrushStep, BRUSH_DIAMOND_SIZE> gBrushDiamond{};

namespace {

static_assert(BRUSH_TABLE_COLUMNS * BRUSH_TABLE_ROWS * sizeof(BrushPoint) == BRUSH_TABLE_BYTES);

// The spreading of a stroke follows neighbour links that a damaged lattice
// could make circular; a stroke never takes more steps than this.
constexpr int64_t kStepLimit = 1 << 22;

constexpr uint16_t kOutlineColour = 0xFFFF;

// Each layer takes six bits, base code first: the cover code of layer 2 starts at bit 15.
int32_t Field(uint32_t codes, int32_t layer, int32_t shift) { return (codes >> (6 * layer + shift)) & 7; }

// The directions a chain fix follows after a change in direction i.
struct ChainDirections {
  int32_t count;
  int32_t dir[3];
};
// The first number counts the directions in use: direction 0 leads on to 4, 1 and 0, direction 1
// only to 1.
constexpr ChainDirections kChain[8] = {{3, {4, 1, 0}}, {1, {1}}, {3, {1, 3, 2}}, {1, {3}},
                                       {1, {4}},       {3, {4, 6, 5}}, {1, {6}}, {3, {3, 6, 7}}};

}  // namespace

BrushMap::BrushMap() {
  for (int i = 0; i < 8; ++i) {
    m_offsets[i][0] = kBrushDirections[i].dx;
    m_offsets[i][1] = kBrushDirections[i].dy;
  }
  std::memset(m_parent, 0, sizeof m_parent);
  std::memset(m_baseTable, 0, sizeof m_baseTable);
  std::memset(m_coverTable, 0, sizeof m_coverTable);
  for (int i = 0; i < BRUSH_TERRAIN_CODES; ++i) {
    m_parent[i] = kBrushParent[i];
    for (int j = 0; j < BRUSH_TERRAIN_CODES; ++j) {
      m_baseTable[i][j] = kBrushBaseTransition[i][j];
      m_coverTable[i][j] = kBrushCoverTransition[i][j];
    }
  }
  m_baseTerrain = 0;
  m_baseLevel = 0;
  m_unused[0] = m_unused[1] = 0;
  m_gridWidth = 0;
  m_gridHeight = 0;
  gBrushDiamond = BuildBrushDiamond();
}

BrushMap::~BrushMap() = default;

void BrushMap::SetBrushGridSize(int32_t width, int32_t height) {
  m_gridWidth = width;
  m_gridHeight = height;
  m_inWidth = static_cast<uint32_t>(std::clamp(width, 0, BRUSH_TABLE_COLUMNS));
  m_inHeight = static_cast<uint32_t>(std::clamp(height, 0, BRUSH_TABLE_ROWS));
}

// Four cells of margin are added before the conversion: 64 x 64 cells give pixel (2176, 2176) and
// so a grid of 73 x 142.
BrushPointPos BrushMap::GridSizeFor(int32_t width, int32_t height) {
  return PixelToBrushPoint((width + 4) * 32, (height + 4) * 32);
}

// The added 192 and 96 are the lattice's margin of six cells across and three down. Odd and even
// rows are staggered, so the pixel's place in a 64 x 32 block is tested against slanted edges that
// drop one pixel for two across. Pixel (0, 0) gives point (5, 6), while (10, 0) lies above an edge
// and gives (6, 5). The pixel must not lie left of -192 or above -96, where the remainders turn
// negative.
BrushPointPos BrushMap::PixelToBrushPoint(int32_t px, int32_t py) {
  const int32_t X = px + 192, Y = py + 96;
  const int32_t a = X % 64, u = X % 32, h = u / 2, b = Y % 32, v = Y % 16;
  int32_t x = X / 32;
  if ((a < 32 && b < 16 && v >= h) || (a < 32 && b >= 16 && v < 16 - h) || (a >= 32 && b < 16 && v < 16 - h) ||
      (a >= 32 && b >= 16 && v >= h))
    x -= 1;
  int32_t y = 2 * (Y / 32);
  if ((a < 32 && b < 16 && v < h) || (a >= 32 && b < 16 && v < 16 - h)) y -= 1;
  if ((a < 32 && b >= 16 && v >= 16 - h) || (a >= 32 && b >= 16 && v >= h)) y += 1;
  return {x, y};
}

// A point outside the grid reads as BrushPoint{}, and StorePoint drops it, so the setters need no
// bounds check of their own.
BrushPoint BrushMap::Point(int32_t x, int32_t y) const { return InBrushGrid(x, y) ? PointInGrid(x, y) : BrushPoint{}; }

BrushPoint BrushMap::PointInGrid(int32_t x, int32_t y) const {
  BrushPoint p;
  std::memcpy(&p, gBrushTable + (static_cast<size_t>(y) * BRUSH_TABLE_COLUMNS + x) * sizeof p, sizeof p);
  return p;
}

void BrushMap::StorePoint(int32_t x, int32_t y, const BrushPoint& p) {
  if (!InBrushGrid(x, y)) return;
  std::memcpy(gBrushTable + (static_cast<size_t>(y) * BRUSH_TABLE_COLUMNS + x) * sizeof p, &p, sizeof p);
}

int32_t BrushMap::BaseCode(int32_t x, int32_t y, int32_t layer) const { return Field(Point(x, y).codes, layer & 3, 0); }
int32_t BrushMap::CoverCode(int32_t x, int32_t y, int32_t layer) const {
  return Field(Point(x, y).codes, layer & 3, 3);
}
int32_t BrushMap::Mask(int32_t x, int32_t y, int32_t layer) const {
  return (Point(x, y).masks >> (8 * (layer & 3))) & 0xFF;
}
int32_t BrushMap::PointLayer(int32_t x, int32_t y) const { return (Point(x, y).codes >> 24) & 3; }

void BrushMap::SetPointLayer(int32_t x, int32_t y, int32_t layer) {
  BrushPoint p = Point(x, y);
  p.codes = (p.codes & ~(3u << 24)) | (static_cast<uint32_t>(layer) & 3) << 24;
  StorePoint(x, y, p);
}

void BrushMap::SetMask(int32_t x, int32_t y, int32_t layer, int32_t mask) {
  BrushPoint p = Point(x, y);
  const int shift = 8 * (layer & 3);
  p.masks = (p.masks & ~(0xFFu << shift)) | (static_cast<uint32_t>(mask) & 0xFF) << shift;
  StorePoint(x, y, p);
}

// The layer has two bits, so raising 3 gives 0 and lowering 0 gives 3.
void BrushMap::RaiseBrushPointLayer(int32_t x, int32_t y) { SetPointLayer(x, y, PointLayer(x, y) + 1); }
void BrushMap::LowerBrushPointLayer(int32_t x, int32_t y) { SetPointLayer(x, y, PointLayer(x, y) - 1); }

void BrushMap::SetBrushCode(int32_t x, int32_t y, int32_t which, int32_t code) {
  if (!InBrushGrid(x, y)) return;
  const int32_t layer = gBrushLayer & 3;
  BrushPoint p = Point(x, y);
  const int shift = 6 * layer + (which ? 3 : 0);
  p.codes = (p.codes & ~(7u << shift)) | (static_cast<uint32_t>(code) & 7) << shift;
  StorePoint(x, y, p);
  // Codes for a layer the point is not on are kept in the table only; the map cells take those of
  // the point's own layer.
  if (static_cast<int32_t>((p.codes >> 24) & 3) != gBrushLayer) return;
  const bool cover = which != 0;
  const int32_t cx = x - 6, m = y / 2;
  // A point touches two neighbouring columns. Point (10, 6) paints row 1 of cells (4, 0) and (5,
  // 0); point (10, 7) paints row 2 of those two and row 0 of (4, 1) and (5, 1).
  for (int32_t j = 0; j < 2; ++j) {
    if (y % 2 == 0) {
      if (MapInBounds(cx + j, m - 3)) BrushPaint(cover, cx + j, m - 3, code, 1);
    } else {
      if (MapInBounds(cx + j, m - 3)) BrushPaint(cover, cx + j, m - 3, code, 2);
      if (MapInBounds(cx + j, m - 2)) BrushPaint(cover, cx + j, m - 2, code, 0);
    }
  }
}

void BrushMap::ResetBrushMap(int32_t width, int32_t height) {
  SetBrushGridSize(width, height);
  for (int32_t y = 0; y < m_gridHeight; ++y)
    for (int32_t x = 0; x < m_gridWidth; ++x) {
      for (int32_t layer = 1; layer <= 3; ++layer) {
        gBrushLayer = layer;
        // The layer must be set before the codes, since SetBrushCode reaches the cells only when
        // it equals gBrushLayer. Layer 0 comes last for each point, so that the base terrain is
        // what the cells keep.
        SetPointLayer(x, y, layer);
        SetBrushCode(x, y, 0, BRUSH_TERRAIN_TALL_GRASS);
        SetBrushCode(x, y, 1, BRUSH_TERRAIN_TALL_GRASS);
        SetMask(x, y, layer, 255);
      }
      gBrushLayer = 0;
      SetPointLayer(x, y, 0);
      SetBrushCode(x, y, 0, m_baseTerrain);
      SetBrushCode(x, y, 1, m_baseTerrain);
      SetMask(x, y, 0, 255);
    }
  gBrushLayer = 0;
}

void BrushMap::PaintBrush(int32_t x, int32_t y, int32_t code, int32_t d) {
  if (code < 0 || code >= BRUSH_TERRAIN_CODES || d < 3) return;
  // The search for low ground is wider than the paint by the terrain's margin: d = 4 with a margin
  // of 1 gives n = 5 and 25 points, while 4 are painted.
  const int32_t n = 2 * (kBrushMargin[code] + d - 3) + 1;
  const int32_t checked = std::min(n * n, BRUSH_DIAMOND_SIZE);
  for (int32_t k = 0; k < checked && m_hill != nullptr; ++k) {
    const int32_t px = x + gBrushDiamond[k].dx, py = y + gBrushDiamond[k].dy;
    if (!InBrushGrid(px, py) || PointLayer(px, py) >= gBrushLayer) continue;
    const BrushPointPos pixel = BrushPointToPixel(x, y);
    const HillPointPos hill = HillBrushMap::PixelToHillPoint(pixel.x, pixel.y);
    m_hill->PaintHillLevel(hill.x, hill.y, gBrushLayer, kBrushMargin[code] + d, false);
    break;
  }
  const int32_t covered = std::min((d - 2) * (d - 2), BRUSH_DIAMOND_SIZE);
  for (int32_t k = 0; k < covered; ++k) PaintPoint(x + gBrushDiamond[k].dx, y + gBrushDiamond[k].dy, code);
}

void BrushMap::PaintPoint(int32_t x, int32_t y, int32_t c) {
  if (!InBrushGrid(x, y)) return;
  SetBrushCode(x, y, 1, c);
  SetBrushCode(x, y, 0, c);
  SetMask(x, y, gBrushLayer, 255);
  // All eight neighbours get their codes before any mask is worked out, because a mask compares
  // the codes of adjacent points.
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t qx = x + m_offsets[i][0], qy = y + m_offsets[i][1];
    if (!InBrushGrid(qx, qy)) continue;
    const int32_t A = BaseCode(qx, qy, gBrushLayer), B = CoverCode(qx, qy, gBrushLayer);
    const int32_t a = m_baseTable[c][A], b = m_coverTable[c][B];
    if (a == c && b == B) continue;
    SetBrushCode(qx, qy, 1, c);
    SetBrushCode(qx, qy, 0, a);
  }
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t qx = x + m_offsets[i][0], qy = y + m_offsets[i][1];
    if (!InBrushGrid(qx, qy)) continue;
    ChainFix(qx, qy, c, i);
    MaskUpdate(qx, qy);
  }
  ResolveBrushTransitions(x, y);
}

// Each step fixes the next of a point's chain directions; a change there
// continues the chain from the changed point before the rest of the list.
void BrushMap::ChainFix(int32_t x, int32_t y, int32_t code, int32_t direction) {
  std::vector<ChainFrame>& work = m_chainWork;
  work.assign(1, {x, y, code, direction & 7, 0});
  for (int64_t steps = 0; !work.empty() && steps < kStepLimit; ++steps) {
    ChainFrame& f = work.back();
    const ChainDirections& list = kChain[f.direction];
    if (f.next >= list.count) {
      work.pop_back();
      continue;
    }
    const int32_t j = list.dir[f.next++];
    const int32_t qx = f.x + m_offsets[j][0], qy = f.y + m_offsets[j][1];
    if (!InBrushGrid(qx, qy)) continue;
    const int32_t A = BaseCode(qx, qy, gBrushLayer), B = CoverCode(qx, qy, gBrushLayer);
    const int32_t c = f.code;
    const int32_t b = m_coverTable[c][B];
    if (b == c || b == B) continue;
    SetBrushCode(qx, qy, 1, b);
    SetBrushCode(qx, qy, 0, m_baseTable[c][A]);
    // The new cover code, not the painted one, is what the chain carries on. push_back may move
    // the frames, so f must not be used after it.
    work.push_back({qx, qy, b, j, 0});
  }
}

// A neighbour whose mask changed is brought up to date, with its own
// neighbours, before the next neighbour is looked at; a point's transitions
// are resolved once all its neighbours are done.
void BrushMap::MaskUpdate(int32_t x, int32_t y) {
  const int32_t L = gBrushLayer;
  std::vector<MaskFrame>& work = m_maskWork;
  work.assign(1, {x, y, 0});
  for (int64_t steps = 0; !work.empty() && steps < kStepLimit; ++steps) {
    MaskFrame& f = work.back();
    if (f.next >= 8) {
      // The position is copied out first, since pop_back ends the life of f.
      const int32_t px = f.x, py = f.y;
      work.pop_back();
      ResolveBrushTransitions(px, py);
      continue;
    }
    const int32_t i = f.next++;
    const int32_t qx = f.x + m_offsets[i][0], qy = f.y + m_offsets[i][1];
    if (!InBrushGrid(qx, qy)) continue;
    // One read gives the old mask and both codes (setting the mask leaves
    // the codes as they are).
    const BrushPoint q = PointInGrid(qx, qy);
    const int32_t old = (q.masks >> (8 * (L & 3))) & 0xFF;
    const int32_t m = MatchMask(qx, qy);
    SetMask(qx, qy, L, m);
    const int32_t A = Field(q.codes, L & 3, 0), B = Field(q.codes, L & 3, 3);
    // A point of one terrain that no longer matches all round becomes a transition, with the
    // parent of its cover as the base. With all eight neighbours matching, it becomes a single
    // terrain again; with none, its cover gives way to the base.
    if (m != 255 && A == B) SetBrushCode(qx, qy, 0, m_parent[B]);
    if (m == 255) SetBrushCode(qx, qy, 0, CoverCode(qx, qy, L));
    if (m == 0) {
      SetBrushCode(qx, qy, 1, BaseCode(qx, qy, L));
      SetMask(qx, qy, L, 255);
    }
    // The changes above can alter what matches, so the mask is taken again, and only a difference
    // from the old one sends the work on to this point's neighbours.
    const int32_t now = MatchMask(qx, qy);
    SetMask(qx, qy, L, now);
    if (now != old) work.push_back({qx, qy, 0});
  }
}

// Bit i is set when neighbour i has this point's cover code as its base or its cover on the
// current layer. A neighbour outside the grid leaves its bit clear, so a point at the edge cannot
// reach 255.
int32_t BrushMap::MatchMask(int32_t x, int32_t y) const {
  const int32_t L = gBrushLayer;
  const int32_t cover = CoverCode(x, y, L);
  int32_t mask = 0;
  // Away from the grid's edges every neighbour (two points at most) is in it.
  const bool inside = x >= 2 && y >= 2 && static_cast<uint32_t>(x) + 2 < m_inWidth &&
                      static_cast<uint32_t>(y) + 2 < m_inHeight;
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t qx = x + m_offsets[i][0], qy = y + m_offsets[i][1];
    if (!inside && !InBrushGrid(qx, qy)) continue;
    const uint32_t codes = PointInGrid(qx, qy).codes;
    if (cover == Field(codes, L & 3, 3) || cover == Field(codes, L & 3, 0)) mask |= 1 << i;
  }
  return mask;
}

void BrushMap::ResolveBrushTransitions(int32_t x, int32_t y) {
  // Four rows of six cells, each with a top, middle and bottom value, gathered from the first 25
  // points of the diamond.
  uint8_t window[4][6][3] = {};
  const bool oddCentre = (y & 1) != 0;
  for (int32_t k = 0; k < 25; ++k) {
    const int32_t dx = gBrushDiamond[k].dx, dy = gBrushDiamond[k].dy;
    const int32_t px = x + dx, py = y + dy;
    if (!InBrushGrid(px, py)) continue;
    // One read of the point gives its layer, both codes there and the mask.
    const BrushPoint p = PointInGrid(px, py);
    const int32_t L = (p.codes >> 24) & 3;
    // Equal codes mean a single terrain, which counts as fully matched whatever mask is stored.
    const int32_t m = Field(p.codes, L, 0) == Field(p.codes, L, 3) ? 255 : (p.masks >> (8 * L)) & 0xFF;
    const int32_t config = kBrushConfiguration[m];
    const bool oddOffset = (dy & 1) != 0;
    // t makes the sum a multiple of 32, so the division is exact for negative offsets too, and the
    // result is the cell row that SetBrushCode paints first for the point. An odd centre with dy =
    // 1 gives (16 + 48) / 32 = 2.
    const int32_t t = oddCentre ? (oddOffset ? 48 : 32) : (oddOffset ? 16 : 32);
    const int32_t column = dx + 2, row = (16 * dy + t) / 32;
    for (int32_t j = 0; j < 2; ++j) {
      const int32_t c = column + j;
      if (c < 0 || c >= 6) continue;
      if ((py & 1) == 0) {
        if (row >= 0 && row < 4) window[row][c][1] = kBrushMiddleValue[config][j];
      } else {
        for (int32_t r = 0; r < 2; ++r) {
          if (row + r < 0 || row + r >= 4) continue;
          window[row + r][c][r == 0 ? 2 : 0] = kBrushCornerValue[config][r][j];
        }
      }
    }
  }
  const int32_t left = x - 8, top = y / 2 - 4;
  for (int32_t row = 0; row < 4; ++row)
    for (int32_t column = 0; column < 6; ++column) {
      if (!kBrushResolvedCells[oddCentre][row][column]) continue;
      const int32_t cx = left + column, cy = top + row;
      if (!MapInBounds(cx, cy)) continue;
      const uint8_t* s = window[row][column];
      const uint32_t piece = static_cast<uint32_t>(BrushPieceOf(s[0], s[1], s[2]));
      const uint32_t variant = static_cast<uint32_t>(BrushVariantNext() % 2);
      uint32_t& w = gMapTerrain[MapCellIndex(cx, cy)];
      // The mask clears bits 18 to 25 for the piece and the variant; the codes in bits 0 to 17
      // must stay, as DeriveBrushPointsFromCells reads them back.
      w = (w & ~(0xFFu << 18)) | piece << 18 | variant << 24;
    }
}

void BrushMap::DrawBrushOutline(int32_t x, int32_t y, int32_t d) { DrawBrushOutlineTo(ScreenSurface(), x, y, d); }

void BrushMap::DrawBrushOutlineTo(const BlitSurface& target, int32_t x, int32_t y, int32_t d) {
  // Drawing the outline also chooses the layer: painting afterwards works on the layer of the
  // point under the brush.
  gBrushLayer = PointLayer(x, y);
  const BrushPointPos pixel = BrushPointToPixel(x, y);
  const int32_t px = pixel.x - gMapHeaderBlock.viewX, py = pixel.y - gMapHeaderBlock.viewY;
  const int32_t top = py - 16 * d, right = px + 32 * d, bottom = py + 16 * d, left = px - 32 * d;
  DrawClippedLineTo(target, px, top, right, py, kOutlineColour, 2);
  DrawClippedLineTo(target, right, py, px, bottom, kOutlineColour, 2);
  DrawClippedLineTo(target, px, bottom, left, py, kOutlineColour, 2);
  DrawClippedLineTo(target, left, py, px, top, kOutlineColour, 2);
}

void BrushMap::DeriveBrushPointsFromCells() {
  // At least one cell is assumed, so that the clamps below never get an upper bound under 0.
  const int32_t mapW = std::clamp(gMapProperties.width, 1, MAP_MAX_CELLS);
  const int32_t mapH = std::clamp(gMapProperties.height, 1, MAP_MAX_CELLS);
  for (int32_t y = 0; y < m_gridHeight && y < BRUSH_TABLE_ROWS; ++y)
    for (int32_t x = 0; x < m_gridWidth && x < BRUSH_TABLE_COLUMNS; ++x) {
      // The cell the point writes through to first, and the corner row there.
      const int32_t m = y / 2;
      int32_t cy = m - 3, row = (y & 1) ? 2 : 1;
      // Here the first cell would lie above the map, so the top row of the next one is read: y = 5
      // gives m = 2, and cy goes from -1 to 0.
      if ((y & 1) && cy < 0) cy = m - 2, row = 0;
      const int32_t cx = std::clamp(x - 6, 0, mapW - 1);
      cy = std::clamp(cy, 0, mapH - 1);
      const uint32_t w = gMapTerrain[MapCellIndex(cx, cy)];
      const int32_t layer = std::min(TerrainHeight(w), 3);
      const uint32_t base = (w >> (6 * row)) & 7, cover = (w >> (6 * row + 3)) & 7;
      BrushPoint p{};
      for (int32_t l = 0; l < 4; ++l)
        p.codes |= (l == layer ? (base | cover << 3) : (BRUSH_TERRAIN_TALL_GRASS | BRUSH_TERRAIN_TALL_GRASS << 3))
                   << (6 * l);
      p.codes |= static_cast<uint32_t>(layer) << 24;
      p.masks = 0xFFFFFFFFu;
      StorePoint(x, y, p);
    }
  // Matching reads the neighbours' codes, so it waits for a second pass, when all points are
  // stored. MatchMask works on gBrushLayer, which is switched to each point's own layer and put
  // back at the end.
  const int32_t saved = gBrushLayer;
  for (int32_t y = 0; y < m_gridHeight && y < BRUSH_TABLE_ROWS; ++y)
    for (int32_t x = 0; x < m_gridWidth && x < BRUSH_TABLE_COLUMNS; ++x) {
      gBrushLayer = PointLayer(x, y);
      SetMask(x, y, gBrushLayer, MatchMask(x, y));
    }
  gBrushLayer = saved;
}
