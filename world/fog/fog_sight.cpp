#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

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

// One pass as the markers take it: the centre, radius and viewer's height
// (as terrain height bits), the map's size in cells and the masks.
class SightPass {
 public:
  SightPass(const FogSight& s, int32_t width, int32_t height)
      : cx_(s.cellX), cy_(s.cellY), radius_(s.radius), width_(width), rows_(height),
        heightBits_(static_cast<uint32_t>(std::clamp(s.height, 0, 7)) << 26), mask1_(s.mask1), mask3_(s.mask3),
        explored_(s.mask1 & FOG_EXPLORED) {}

 protected:
  // Whether the cell's ground is no higher than the viewer's.
  static bool Below(int32_t i, uint32_t heightBits) { return (gMapTerrain[i] & kHeightBits) <= heightBits; }
  bool Inside(int32_t x, int32_t y) const {
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(width_) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(rows_);
  }

  int32_t cx_, cy_, radius_, width_, rows_;
  uint32_t heightBits_, mask1_, mask3_, explored_;
};

// Marks one pass along its rays, over any ground. Rays run along rows and
// columns of the grids: a straight ray keeps its minor offset from the centre
// fixed while the major offset grows, so its distance grows by one a cell and
// needs no recomputing.
template <Marks kMarks>
class SightMarker : SightPass {
 public:
  using SightPass::SightPass;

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

};

// Runs of cells are worked kLanes words at a time.
constexpr size_t kLanes = 4;
using Words = uint32_t __attribute__((vector_size(kLanes * sizeof(uint32_t))));
using Ints = int32_t __attribute__((vector_size(kLanes * sizeof(int32_t))));

template <class W>
W Load(const uint32_t* p) {
  W w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
template <class W>
void Store(uint32_t* p, const W& w) {
  std::memcpy(p, &w, sizeof w);
}

// Sight over ground nowhere higher than the viewer's: no ray stops early, so
// the cells marked are those of the disc below the radius that lie on the
// map (every cell of a ray lies between the centre and the ray's far end),
// one run of cells about the centre's column in each row. Marking the runs
// row by row walks the grids in order with nothing to test per cell. The
// cells explored only are each ray's first cell at the radius.
template <Marks kMarks>
class OpenSightMarker : SightPass {
 public:
  // Radii up to this take the runs (sight ranges of up to 2,048 pixels);
  // larger ones walk the rays.
  static constexpr int32_t kMaxRadius = 64;

  using SightPass::SightPass;

  // False, with nothing marked, when some cell of the disc on the map is
  // higher than the viewer or the radius is out of the runs' range.
  bool Run() const {
    if (radius_ < 1 || radius_ > kMaxRadius) return false;
    Span runs[2 * kMaxRadius - 1];
    const int32_t y0 = std::max(cy_ - radius_ + 1, 0), y1 = std::min(cy_ + radius_ - 1, rows_ - 1);
    int32_t n = 0;
    for (int32_t y = y0; y <= y1; ++y) runs[n++] = RowRun(y);
    if (heightBits_ != kHeightBits && AnyHigherGround(runs, n)) return false;
    for (int32_t k = 0; k < n; ++k) MarkRun(runs[k]);
    if (explored_ != 0) ExploreRim();
    return true;
  }

 private:
  // A row's cells of the disc on the map: the word of the first and how many.
  struct Span {
    size_t first, count;
  };

  // The largest column offset whose cell in the row `dy` away from the centre
  // (0 <= dy < radius) lies below the radius by max + min / 2: past the
  // diagonal, dx + dy / 2 < radius; up to it, dy + dx / 2 < radius.
  int32_t HalfWidth(int32_t dy) const {
    const int32_t beyond = radius_ - dy / 2 - 1;
    return beyond > dy ? beyond : std::min(dy, 2 * (radius_ - dy) - 1);
  }

  Span RowRun(int32_t y) const {
    const int32_t half = HalfWidth(std::abs(y - cy_));
    const int32_t first = std::max(cx_ - half, 0), last = std::min(cx_ + half, width_ - 1);
    return {static_cast<size_t>(MapCellIndex(first, y)), static_cast<size_t>(last - first + 1)};
  }

  // Runs are read and marked kLanes cells at a time, the last lanes of a run
  // ending at its end and overlapping the ones before when its length is no
  // multiple of kLanes; runs shorter than that go cell by cell.
  bool AnyHigherGround(const Span* runs, int32_t n) const {
    const int32_t top = static_cast<int32_t>(heightBits_);
    Ints higher = {};
    for (int32_t r = 0; r < n; ++r) {
      const uint32_t* terrain = gMapTerrain + runs[r].first;
      const size_t count = runs[r].count;
      if (count < kLanes) {
        for (size_t k = 0; k < count; ++k) higher[0] |= static_cast<int32_t>(terrain[k] & kHeightBits) > top;
        continue;
      }
      const auto lanes = [&](size_t k) { higher |= (Load<Ints>(terrain + k) & static_cast<int32_t>(kHeightBits)) > top; };
      for (size_t k = 0; k + kLanes < count; k += kLanes) lanes(k);
      lanes(count - kLanes);
    }
    int32_t any = 0;
    for (size_t lane = 0; lane < kLanes; ++lane) any |= higher[lane];
    return any != 0;
  }

  // Overlapping lanes are marked twice: the marks are ORs and copies, which
  // give a word the same value whether they start from it marked or not. The
  // last lanes are read before the others are written, so that no read waits
  // on a write it only partly overlaps.
  void MarkRun(const Span& run) const {
    if (run.count < kLanes) {
      for (size_t i = run.first; i < run.first + run.count; ++i) Put(i, Marked<uint32_t>(i));
      return;
    }
    const size_t last = run.first + run.count - kLanes;
    const Cell<Words> lastCells = Marked<Words>(last);
    for (size_t i = run.first; i < last; i += kLanes) Put(i, Marked<Words>(i));
    Put(last, lastCells);
  }

  // The words of one cell, or of kLanes cells, as marking leaves them.
  template <class W>
  struct Cell {
    W grid3, grid1, grid2, seen;
  };

  template <class W>
  Cell<W> Marked(size_t i) const {
    Cell<W> c{};
    c.grid3 = Load<W>(gFogGrid3 + i) | mask3_;
    if constexpr (kMarks != Marks::Seeing) c.grid1 = Load<W>(gFogGrid1 + i) | mask1_;
    if constexpr (kMarks == Marks::Memory) {
      c.seen = Load<W>(gMapObjects + i);
      c.grid2 = (c.grid1 & ~FOG_DETECTION) | (Load<W>(gFogGrid2 + i) & FOG_DETECTION);
    }
    return c;
  }

  template <class W>
  static void Put(size_t i, const Cell<W>& c) {
    Store(gFogGrid3 + i, c.grid3);
    if constexpr (kMarks != Marks::Seeing) Store(gFogGrid1 + i, c.grid1);
    if constexpr (kMarks == Marks::Memory) {
      Store(gMapSeenObjects + i, c.seen);
      Store(gFogGrid2 + i, c.grid2);
    }
  }

  // The first cell at the radius of every ray: on the four axes, on the four
  // diagonals, and on the column and row rays that start beside each diagonal
  // cell below the radius, at offsets (k + 1, k + 2) and (k + 2, k + 1).
  void ExploreRim() const {
    const int32_t r = radius_;
    Explore(0, -r);
    Explore(r, 0);
    Explore(0, r);
    Explore(-r, 0);
    int32_t last = 0;  // the first diagonal step at the radius
    while (last + last / 2 < r) ++last;
    for (const auto& [sx, sy] : {std::pair{1, -1}, std::pair{1, 1}, std::pair{-1, 1}, std::pair{-1, -1}}) {
      Explore(sx * last, sy * last);
      for (int32_t k = 0; k < last; ++k) {
        const int32_t minor = k + 1, major = std::max(k + 2, r - minor / 2);
        Explore(sx * minor, sy * major);
        Explore(sx * major, sy * minor);
      }
    }
  }

  void Explore(int32_t dx, int32_t dy) const {
    const int32_t x = cx_ + dx, y = cy_ + dy;
    if (!Inside(x, y)) return;
    const int32_t i = MapCellIndex(x, y);
    if (Below(i, heightBits_)) gFogGrid1[i] |= explored_;
  }
};

template <Marks kMarks>
void MarkSight(const FogSight& s, int32_t width, int32_t height) {
  if (!OpenSightMarker<kMarks>(s, width, height).Run()) SightMarker<kMarks>(s, width, height).Run();
}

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

// A building that holds its sight short (first bag word 1) sees 5 cells.
int32_t SightRadius(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  return IsBuilding(r) && r.bag[0] == 1 ? 5 : UnitSightRange(unit) / 32;
}

}  // namespace

void FogMarkSight(const FogSight& sight) {
  const int32_t width = std::clamp(gMapProperties.width, 0, MAP_MAX_CELLS);
  const int32_t height = std::clamp(gMapProperties.height, 0, MAP_MAX_CELLS);
  if (static_cast<uint32_t>(sight.cellX) >= static_cast<uint32_t>(width) ||
      static_cast<uint32_t>(sight.cellY) >= static_cast<uint32_t>(height))
    return;
  if (sight.mask1 & FOG_VISIBLE) {
    MarkSight<Marks::Memory>(sight, width, height);
  } else if (sight.mask1 != 0) {
    MarkSight<Marks::Grids>(sight, width, height);
  } else {
    MarkSight<Marks::Seeing>(sight, width, height);
  }
}

void FogMarkUnitSight(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  MarkAround(unit, SightRadius(unit), ViewerHeight(unit), UnitDetectionMask(unit) | LocalSightBits(r.owner),
             UnitVisionMasks(unit));
}

void FogMarkUnitSightAs(uint32_t unit, uint32_t mask1) {
  MarkAround(unit, SightRadius(unit), ViewerHeight(unit), mask1, 0);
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
