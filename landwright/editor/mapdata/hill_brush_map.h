// The hill brush: a lattice of hill points two cells apart, each with a
// level 0-3, that writes cliff edge pieces as stacked codes into the cells of
// its 8 x 7 footprint (the brush code layer) together with their heights.
// Raising or lowering a point moves its four terrain brush points to the new
// level, repaints them, and spreads to neighbouring points so that no level
// is skipped. Ramps are 6 x 8-cell blocks that join a level to the one below
// along a straight cliff.
//
// The lattice is kept whole in gHillLattice (132 x 262 points, enough for the
// largest map). The map member "HILL_BRUSH" (gHillBrushTable) holds only the
// 66 x 132 points it has room for, row by row; the rest are derived from the
// cells when a map is loaded.
#pragma once

#include <cstdint>

#include "w95_lib/blit/blit_surface.h"

class BrushMap;

inline constexpr int32_t HILL_LATTICE_COLUMNS = 132, HILL_LATTICE_ROWS = 262;
inline constexpr int32_t HILL_TABLE_COLUMNS = 66, HILL_TABLE_ROWS = 132;

// A hill point's record: bits 0-1 its level, bits 2-3 the variant drawn when
// it was last raised.
using HillPoint = uint32_t;
static_assert(sizeof(HillPoint) == 4);
inline constexpr int32_t HillPointLevel(HillPoint p) { return static_cast<int32_t>(p & 3); }
inline constexpr int32_t HillPointVariant(HillPoint p) { return static_cast<int32_t>((p >> 2) & 3); }

extern HillPoint gHillLattice[HILL_LATTICE_ROWS][HILL_LATTICE_COLUMNS];

struct HillPointPos {
  int32_t x;
  int32_t y;
};

// Not polymorphic: nothing derives from it, and a class with a virtual
// member has its dynamic type checked at every member use under the
// undefined-behaviour sanitizer, which a stroke makes millions of.
class HillBrushMap {
 public:
  HillBrushMap();
  ~HillBrushMap();

  // The terrain brush whose points follow the hill points' levels.
  void LinkBrush(BrushMap* brush) { m_brush = brush; }

  void SetHillGridSize(int32_t width, int32_t height);
  // Sizes the grid and sets every point's level to 0 (variants stay).
  void ResetHillMap(int32_t width, int32_t height);
  static HillPointPos GridSizeFor(int32_t width, int32_t height);

  // The point's record, or null outside the grid.
  HillPoint* HillPointAt(int32_t x, int32_t y);
  static HillPointPos PixelToHillPoint(int32_t px, int32_t py);
  static HillPointPos HillPointToPixel(int32_t x, int32_t y) { return {64 * x - 128, 32 * y - 64}; }

  // Raises the point to `level`; with `force` also when it already stands
  // there or higher (then it is lowered one step, or its edges redrawn).
  void SetHillLevel(int32_t x, int32_t y, int32_t level, bool force);
  // Lowers the point one level, and its neighbours as far as needed.
  void LowerHillPoint(int32_t x, int32_t y);
  void PaintHillLevel(int32_t x, int32_t y, int32_t level, int32_t d, bool force);
  void LowerHillArea(int32_t x, int32_t y, int32_t d);
  // Steps the area one level at a time from the point's level to `level`.
  void SetHillLevelTo(int32_t x, int32_t y, int32_t level, int32_t d);

  // The ramp kind (1 or 2) that fits with its block's top-left cell at the
  // pixel, or 0.
  int32_t RampFits(int32_t px, int32_t py);
  void PlaceRamp(int32_t px, int32_t py);
  void DrawRampPreview(int32_t px, int32_t py);
  void DrawRampPreviewTo(const BlitSurface& target, int32_t px, int32_t py);
  void RemoveRamp(int32_t cx, int32_t cy);
  // The top-left cell of a ramp in the point's footprint, or (-1, -1).
  HillPointPos FindRamp(int32_t x, int32_t y);
  void DrawHillOutline(int32_t x, int32_t y, int32_t d);
  void DrawHillOutlineTo(const BlitSurface& target, int32_t x, int32_t y, int32_t d);

  int32_t GridWidth() const { return m_gridWidth; }
  int32_t GridHeight() const { return m_gridHeight; }

  // The map member's 66 x 132 points, row by row, to and from the lattice.
  static void StoreHillTable();
  void LoadHillTable();
  // Sets the levels of the points the member cannot hold (or, with `all`,
  // of every point) from the cells: the level, at most 3, of the cell at the
  // footprint's centre, clamped into the map.
  void DeriveHillPointsFromCells(bool all);

  int32_t m_gridWidth;
  int32_t m_gridHeight;

 private:
  struct Frame;
  enum StepResult { kContinue, kCall, kDone, kReplace };
  void Run(const Frame& first);
  StepResult StepRampFirst(Frame& f, Frame& child);
  StepResult StepRaise(Frame& f, Frame& child);
  StepResult StepLower(Frame& f, Frame& child);
  void PaintBrushPoints(int32_t x, int32_t y, int32_t code, int32_t layerStep);
  void PlaceFootprint(int32_t x, int32_t y, int32_t level, int32_t c, int32_t variant);
  void RemoveFootprint(int32_t x, int32_t y, int32_t n);
  bool RampCheck(int32_t px, int32_t py, int32_t mirror);

  BrushMap* m_brush = nullptr;
  int64_t m_steps = 0;
  int32_t m_depth = 0;
};
