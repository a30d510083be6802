// The terrain brush: a lattice of brush points on the cells' corners and the
// midpoints of their vertical edges, each keeping per height level a base
// and a cover terrain and a mask of the neighbours that share its cover.
// Painting spreads a terrain to the neighbours through the transition
// tables, recomputes their masks and chooses every nearby cell's transition
// piece; the codes go through to the terrain layer of the map.
//
// The lattice lives in gBrushTable (the map member "BRUSH"): 528 rows of 264
// eight-byte records. A grid wider than 264 points (maps of 256 cells) keeps
// its points from x = 264 on outside the grid, so that no point aliases the
// first record of the next row.
#pragma once

#include <cstdint>
#include <vector>

#include "landwright/editor/mapdata/brush_map_tables.h"
#include "w95_lib/blit/blit_surface.h"

class HillBrushMap;

inline constexpr int32_t BRUSH_TABLE_COLUMNS = 264;
inline constexpr int32_t BRUSH_TABLE_ROWS = 528;

// One point of the lattice as the table stores it.
struct BrushPoint {
  // Per level L: base code in bits 6L..6L+2, cover code in bits 6L+3..6L+5;
  // the point's own level in bits 24-25.
  uint32_t codes;
  // Byte L: the neighbour mask of level L (255 = uniform).
  uint32_t masks;
};
static_assert(sizeof(BrushPoint) == 8);

struct BrushPointPos {
  int32_t x;
  int32_t y;
};

// The brush's tables of diamond offsets, shared with the hill brush.
extern std::array<BrushStep, BRUSH_DIAMOND_SIZE> gBrushDiamond;

// Not polymorphic: nothing derives from it, and a class with a virtual
// member has its dynamic type checked at every member use under the
// undefined-behaviour sanitizer, which a stroke makes millions of.
class BrushMap {
 public:
  BrushMap();
  ~BrushMap();

  // The hill brush that raises ground under a stroke that reaches a lower
  // level; without one, such strokes paint as they are.
  void LinkHill(HillBrushMap* hill) { m_hill = hill; }

  void SetBrushGridSize(int32_t width, int32_t height);
  // Sizes the grid and gives every point levels 1-3 of tall grass and level 0
  // of the map's base terrain, all uniform, at level 0; the cells follow.
  void ResetBrushMap(int32_t width, int32_t height);
  // The grid size for a map of w x h cells.
  static BrushPointPos GridSizeFor(int32_t width, int32_t height);

  static BrushPointPos PixelToBrushPoint(int32_t px, int32_t py);
  static BrushPointPos BrushPointToPixel(int32_t x, int32_t y) { return {32 * x - 160, 16 * y - 80}; }

  // Paints terrain code 0-6 with a brush of size d (3, 5, 7 ...) on the
  // current level gBrushLayer.
  void PaintBrush(int32_t x, int32_t y, int32_t code, int32_t d);
  // Makes the point's level current and draws the brush's diamond, white and
  // two pixels thick, into the target at the view's scroll position.
  void DrawBrushOutline(int32_t x, int32_t y, int32_t d);
  void DrawBrushOutlineTo(const BlitSurface& target, int32_t x, int32_t y, int32_t d);

  void RaiseBrushPointLayer(int32_t x, int32_t y);
  void LowerBrushPointLayer(int32_t x, int32_t y);

  // Inside the grid and inside the table: one unsigned compare a side
  // against the grid's size cut to the table's (strokes ask it of every
  // neighbour of every point they touch).
  bool InBrushGrid(int32_t x, int32_t y) const {
    return static_cast<uint32_t>(x) < m_inWidth && static_cast<uint32_t>(y) < m_inHeight;
  }
  int32_t BaseCode(int32_t x, int32_t y, int32_t layer) const;
  int32_t CoverCode(int32_t x, int32_t y, int32_t layer) const;
  int32_t Mask(int32_t x, int32_t y, int32_t layer) const;
  int32_t PointLayer(int32_t x, int32_t y) const;
  void SetPointLayer(int32_t x, int32_t y, int32_t layer);
  void SetMask(int32_t x, int32_t y, int32_t layer, int32_t mask);
  // Writes the base (which 0) or cover (which 1) code of level gBrushLayer;
  // when that is the point's own level, also into the cells it touches.
  void SetBrushCode(int32_t x, int32_t y, int32_t which, int32_t code);
  // Chooses the transition piece and a fresh variant of the cells around the
  // point from the masks of the 25 nearest points.
  void ResolveBrushTransitions(int32_t x, int32_t y);

  int32_t BaseTerrain() const { return m_baseTerrain; }
  void SetBaseTerrain(int32_t code) { m_baseTerrain = code; }
  // The default height of a new map (0-3).
  int32_t BaseLevel() const { return m_baseLevel; }
  void SetBaseLevel(int32_t level) { m_baseLevel = level; }
  int32_t GridWidth() const { return m_gridWidth; }
  int32_t GridHeight() const { return m_gridHeight; }

  // Fills the lattice from the map's cells when the map carried no usable
  // brush table: every point takes the level of its first cell on the map
  // (at most 3) and, on that level, the codes it writes through to. Every
  // point's mask is the match of its neighbours as they stand, a uniform
  // point's too: a mask left full beside other ground would count as changed
  // at the first mask update that reaches it and carry that click's re-tiling
  // across the whole patch.
  void DeriveBrushPointsFromCells();

  // Layout of the fields as the object keeps them.
  int32_t m_offsets[8][2];
  int32_t m_parent[12];
  int32_t m_baseTable[12][12];
  int32_t m_coverTable[12][12];
  int32_t m_baseTerrain;
  int32_t m_baseLevel;
  int32_t m_unused[2];
  int32_t m_gridWidth;
  int32_t m_gridHeight;

 private:
  BrushPoint Point(int32_t x, int32_t y) const;
  // A point known to be in the grid.
  BrushPoint PointInGrid(int32_t x, int32_t y) const;
  void StorePoint(int32_t x, int32_t y, const BrushPoint& p);
  void PaintPoint(int32_t x, int32_t y, int32_t code);
  void ChainFix(int32_t x, int32_t y, int32_t code, int32_t direction);
  void MaskUpdate(int32_t x, int32_t y);
  int32_t MatchMask(int32_t x, int32_t y) const;

  // The grid's size cut to the table's, 0 for a negative size.
  uint32_t m_inWidth = 0, m_inHeight = 0;
  HillBrushMap* m_hill = nullptr;
  // Work lists of the spreading steps, kept between strokes.
  struct ChainFrame {
    int32_t x, y, code, direction, next;
  };
  struct MaskFrame {
    int32_t x, y, next;
  };
  std::vector<ChainFrame> m_chainWork;
  std::vector<MaskFrame> m_maskWork;
};
