#include <algorithm>

#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/fog/unit_visibility.h"
#include "world/map/map_layers.h"
#include "world/state/map_properties_block.h"
#include "world/targeting/unit_centre.h"
#include "world/targeting/unit_sight_range.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kFirstBuildingType = 96;
constexpr int32_t kMoveClassSky = 3;
constexpr int32_t kTopHeight = 7;
constexpr uint32_t kStateHold = 1u << 30;

// Marks one pass. Rays run along rows and columns of the grids: a straight
// ray keeps its minor offset from the centre fixed while the major offset
// grows, so its distance grows by one a cell and needs no recomputing.
template <bool kLocal>
class SightMarker {
 public:
  SightMarker(const FogSight& s, int32_t width, int32_t height)
      : cx_(s.cellX), cy_(s.cellY), radius_(s.radius), height_(s.height), width_(width), rows_(height),
        mask1_(s.mask1), mask3_(s.mask3), explored_(s.mask1 & FOG_EXPLORED) {}

  void Run() {
    Ray(cx_, cy_, 0, -1, 0, 0);
    Diagonal(1, -1);
    Ray(cx_, cy_, 1, 0, 0, 0);
    Diagonal(1, 1);
    Ray(cx_, cy_, 0, 1, 0, 0);
    Diagonal(-1, 1);
    Ray(cx_, cy_, -1, 0, 0, 0);
    Diagonal(-1, -1);
  }

 private:
  // One cell at distance d: false when the ray stops here.
  bool Cell(int32_t i, int32_t d) const {
    if (TerrainHeight(gMapTerrain[i]) > height_) return false;
    if (d >= radius_) {
      gFogGrid1[i] |= explored_;
      return false;
    }
    gFogGrid3[i] |= mask3_;
    gFogGrid1[i] |= mask1_;
    if constexpr (kLocal) {
      gMapSeenObjects[i] = gMapObjects[i];
      gFogGrid2[i] = (gFogGrid1[i] & ~FOG_DETECTION) | (gFogGrid2[i] & FOG_DETECTION);
    }
    return true;
  }

  // From cell (x, y), inside the map, onward by (sx, sy) to the map's edge;
  // d is the distance of the first cell.
  void Ray(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t major, int32_t minor) const {
    int32_t cells = sx > 0 ? width_ - x : sx < 0 ? x + 1 : sy > 0 ? rows_ - y : y + 1;
    const int32_t stride = sx + sy * MAP_MAX_CELLS;
    int32_t i = MapCellIndex(x, y);
    for (int32_t d = major + (minor >> 1); cells > 0; --cells, i += stride, ++d)
      if (!Cell(i, d)) return;
  }

  // From the centre along a diagonal: each diagonal cell marked visible
  // first sends straight rays from the two cells beside the next diagonal
  // cell (on along the column, then along the row), then moves to it.
  void Diagonal(int32_t sx, int32_t sy) const {
    int32_t x = cx_, y = cy_;
    for (int32_t k = 0; Cell(MapCellIndex(x, y), k + (k >> 1)); ++k) {
      const int32_t nx = x + sx, ny = y + sy;
      if (!Inside(nx, ny)) return;
      if (Inside(nx, ny + sy)) Ray(nx, ny + sy, 0, sy, k + 2, k + 1);
      if (Inside(nx + sx, ny)) Ray(nx + sx, ny, sx, 0, k + 2, k + 1);
      x = nx;
      y = ny;
    }
  }

  bool Inside(int32_t x, int32_t y) const {
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(width_) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(rows_);
  }

  int32_t cx_, cy_, radius_, height_, width_, rows_;
  uint32_t mask1_, mask3_, explored_;
};

bool IsBuilding(const UnitRecord& r) { return r.type >= kFirstBuildingType; }

// The cell sight spreads from: a unit's own cell, a building's the centre of
// its selection box.
MapPoint SightCentre(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  if (!IsBuilding(r)) return {r.cellX, r.cellY};
  const MapPoint c = UnitCentre(unit);
  return {c.x >> 5, c.y >> 5};
}

int32_t ViewerHeight(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  if (r.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) && gUnitTypes[r.type].moveType == kMoveClassSky) return kTopHeight;
  const int32_t i = UnitCellIndex(unit);
  return i < 0 ? 0 : TerrainHeight(gMapTerrain[i]);
}

uint32_t LocalSightBits(uint32_t owner) { return SharesVisionWithLocal(owner) ? FOG_VISIBLE | FOG_EXPLORED : 0; }

void MarkAround(uint32_t unit, int32_t radius, int32_t height, uint32_t mask1, uint32_t mask3) {
  const MapPoint c = SightCentre(unit);
  FogMarkSight({c.x, c.y, radius, height, mask1, mask3});
}

}  // namespace

void FogMarkSight(const FogSight& sight) {
  const int32_t width = std::clamp(gMapProperties.width, 0, MAP_MAX_CELLS);
  const int32_t height = std::clamp(gMapProperties.height, 0, MAP_MAX_CELLS);
  if (static_cast<uint32_t>(sight.cellX) >= static_cast<uint32_t>(width) ||
      static_cast<uint32_t>(sight.cellY) >= static_cast<uint32_t>(height))
    return;
  if (sight.mask1 & FOG_VISIBLE) {
    SightMarker<true>(sight, width, height).Run();
  } else {
    SightMarker<false>(sight, width, height).Run();
  }
}

void FogMarkUnitSight(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  const int32_t radius = IsBuilding(r) && r.bag[0] == 1 ? 5 : UnitSightRange(unit) / 32;
  MarkAround(unit, radius, ViewerHeight(unit), UnitDetectionMask(unit) | LocalSightBits(r.owner),
             UnitVisionMasks(unit));
}

void FogRevealAround(uint32_t unit, uint32_t other) {
  MarkAround(unit, 2, kTopHeight, LocalSightBits(UnitAt(other).owner), UnitVisionMasks(other));
}

void FogMarkDyingUnit(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  int32_t radius = 5;
  if (r.state & kStateHold) {
    if (r.holdElapsed >= r.holdTicks / 2) return;
    if (r.holdElapsed >= r.holdTicks / 4) radius = 2;
  }
  MarkAround(unit, radius, ViewerHeight(unit), LocalSightBits(r.owner), UnitVisionMasks(unit));
}
