#include <algorithm>

#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/fog/unit_visibility.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/state/map_properties_block.h"
#include "world/targeting/unit_centre.h"
#include "world/targeting/unit_sight_range.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kTopHeight = 7;
constexpr uint32_t kHeightBits = 7u << 26;

// What a pass writes: the third grid only (no detection and nothing for the
// local player: most units), the first grid too, or also the local player's
// memory.
enum class Marks { Seeing, Grids, Memory };

// Marks one pass. Rays run along rows and columns of the grids: a straight
// ray keeps its minor offset from the centre fixed while the major offset
// grows, so its distance grows by one a cell and needs no recomputing.
template <Marks kMarks>
class SightMarker {
 public:
  SightMarker(const FogSight& s, int32_t width, int32_t height)
      : cx_(s.cellX), cy_(s.cellY), radius_(s.radius), width_(width), rows_(height),
        heightBits_(static_cast<uint32_t>(std::clamp(s.height, 0, 7)) << 26), mask1_(s.mask1), mask3_(s.mask3),
        explored_(s.mask1 & FOG_EXPLORED) {}

  void Run() {
    Ray<0, -1>(cx_, cy_, 0, 0);
    Diagonal<1, -1>();
    Ray<1, 0>(cx_, cy_, 0, 0);
    Diagonal<1, 1>();
    Ray<0, 1>(cx_, cy_, 0, 0);
    Diagonal<-1, 1>();
    Ray<-1, 0>(cx_, cy_, 0, 0);
    Diagonal<-1, -1>();
  }

 private:
  // Whether the cell's ground is no higher than the viewer's.
  static bool Below(int32_t i, uint32_t heightBits) { return (gMapTerrain[i] & kHeightBits) <= heightBits; }

  // Marks one cell below the radius. The masks come in as values: the grids
  // are words like the marker's own, so reading them through `this` would be
  // repeated after every store.
  static void Mark(int32_t i, uint32_t mask1, uint32_t mask3) {
    gFogGrid3[i] |= mask3;
    if constexpr (kMarks == Marks::Seeing) return;
    const uint32_t word = gFogGrid1[i] | mask1;
    gFogGrid1[i] = word;
    if constexpr (kMarks == Marks::Memory) {
      gMapSeenObjects[i] = gMapObjects[i];
      gFogGrid2[i] = (word & ~FOG_DETECTION) | (gFogGrid2[i] & FOG_DETECTION);
    }
  }

  // From cell (x, y), inside the map, onward by (sx, sy) to the map's edge.
  // Along a row or column the distance grows by one a cell from major +
  // minor / 2: cells below the radius are marked until ground higher than the
  // viewer's stops the ray; the first cell at the radius is explored only.
  template <int32_t kSx, int32_t kSy>
  void Ray(int32_t x, int32_t y, int32_t major, int32_t minor) const {
    const int32_t cells = kSx > 0 ? width_ - x : kSx < 0 ? x + 1 : kSy > 0 ? rows_ - y : y + 1;
    const int32_t below = std::clamp(radius_ - (major + (minor >> 1)), 0, cells);
    constexpr int32_t stride = kSx + kSy * MAP_MAX_CELLS;
    const uint32_t heightBits = heightBits_, mask1 = mask1_, mask3 = mask3_;
    int32_t i = MapCellIndex(x, y);
    if constexpr (kMarks == Marks::Memory) {
      for (int32_t n = 0; n < below; ++n, i += stride) {
        if (!Below(i, heightBits)) return;
        Mark(i, mask1, mask3);
      }
      if (below < cells && Below(i, heightBits)) gFogGrid1[i] |= explored_;
    } else {
      // Plain ORs: past the first higher cell the masks become 0 and the
      // stores change nothing, which spares a branch a cell.
      uint32_t open = ~0u;
      for (int32_t n = 0; n < below; ++n, i += stride) {
        open &= 0u - static_cast<uint32_t>(Below(i, heightBits));
        Mark(i, mask1 & open, mask3 & open);
      }
      if (kMarks == Marks::Grids && below < cells && (open & (0u - static_cast<uint32_t>(Below(i, heightBits)))))
        gFogGrid1[i] |= explored_;
    }
  }

  // From the centre along a diagonal: each diagonal cell marked visible
  // first sends straight rays from the two cells beside the next diagonal
  // cell (on along the column, then along the row), then moves to it.
  template <int32_t sx, int32_t sy>
  void Diagonal() const {
    int32_t x = cx_, y = cy_;
    for (int32_t k = 0;; ++k) {
      const int32_t i = MapCellIndex(x, y);
      if (!Below(i, heightBits_)) return;
      if (k + (k >> 1) >= radius_) {
        gFogGrid1[i] |= explored_;
        return;
      }
      Mark(i, mask1_, mask3_);
      const int32_t nx = x + sx, ny = y + sy;
      if (!Inside(nx, ny)) return;
      if (Inside(nx, ny + sy)) Ray<0, sy>(nx, ny + sy, k + 2, k + 1);
      if (Inside(nx + sx, ny)) Ray<sx, 0>(nx + sx, ny, k + 2, k + 1);
      x = nx;
      y = ny;
    }
  }

  bool Inside(int32_t x, int32_t y) const {
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(width_) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(rows_);
  }

  int32_t cx_, cy_, radius_, width_, rows_;
  uint32_t heightBits_, mask1_, mask3_, explored_;
};

bool IsBuilding(const UnitRecord& r) { return r.type >= static_cast<uint32_t>(FIRST_BUILDING_TYPE); }

// The cell sight spreads from: a unit's own cell, a building's the centre of
// its selection box.
MapPoint SightCentre(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  if (!IsBuilding(r)) return {r.cellX >> 5, r.cellY >> 5};  // cellX, cellY: the cell's pixel origin
  const MapPoint c = UnitCentre(unit);
  return {c.x >> 5, c.y >> 5};
}

int32_t ViewerHeight(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  if (r.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) && gUnitTypes[r.type].moveType == MOVE_CLASS_SKY) return kTopHeight;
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
    SightMarker<Marks::Memory>(sight, width, height).Run();
  } else if (sight.mask1 != 0) {
    SightMarker<Marks::Grids>(sight, width, height).Run();
  } else {
    SightMarker<Marks::Seeing>(sight, width, height).Run();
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
  if (r.state & STATE_HOLD_RUNS) {
    if (r.holdElapsed >= r.holdTicks / 2) return;
    if (r.holdElapsed >= r.holdTicks / 4) radius = 2;
  }
  MarkAround(unit, radius, ViewerHeight(unit), LocalSightBits(r.owner), UnitVisionMasks(unit));
}
