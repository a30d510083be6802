/*
 * Finds ground for the computer players in two ways. AiPlaceBuilding spirals out from a start cell
 * chosen by the building's class and tests each cell for blocking and for paths left open.
 * AiFindBaseSite groups the map's resources into gAiClusters, marks those already claimed, then
 * searches around the best remaining ones for a main building's footprint. Path results come back
 * through the shared gPathSearch, so they must be read before the next search. Positions are
 * AiPoint in both cells and pixels; building sites and search starts are pixels, while clusters
 * and base sites are cells.
 */
#include "scripting/ai/ai_sites.h"

#include <algorithm>
#include <vector>

#include "scripting/ai/ai_analysis.h"
#include "scripting/ai/ai_tribes.h"
#include "scripting/ai/ai_unit_checks.h"
#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/map/cell_queries.h"
#include "world/map/map_layers.h"
#include "world/map/resource_cells.h"
#include "world/path/path_search.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

// One table serves all players: each AiFindBaseSite call refills it, so its contents hold only for
// the player searched last. Entries from used upward are leftovers.
AiClusterTable gAiClusters;

namespace {

// Multiplied by four legs a turn, this lets a placement walk go on while fewer than 120 legs are
// done.
constexpr int32_t kPlaceTurns = 30;
constexpr int32_t kPathBuilding = 106;  // never blocks a path
constexpr int32_t kNearRally = 1024;
constexpr int32_t kClusterReach = 18;
constexpr int32_t kBaseSiteTries = 3;
constexpr int32_t kBaseSiteLegs = 64;
// Bit in a cluster's flags, set when a main building stands near it or when a site search around
// it failed; NextCluster skips both alike.
constexpr uint32_t kClusterTaken = 1;
constexpr uint32_t kObjectBlocker = 1u << 30;

// Placement classes of the building types 96-169, in type order.
constexpr int8_t kPlacementClass[] = {
    0, 5, 1, 4, 2, 2, 2, 2, 3, 3, 4, 3, 3, 5, 5, 5,  // 96-111
    0, 5, 1, 4, 2, 2, 2, 2, 3, 3, 3, 2, 3, 5, 5, 5,  // 112-127
    0, 5, 1, 4, 2, 3, 3, 2, 3, 3, 3, 5, 5, 5, 5, 5,  // 128-143
    0, 5, 1, 4, 2, 2, 2, 2, 3, 3, 3, 3, 5, 5, 5, 5,  // 144-159
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5,                    // 160-169
};
// AiPlacementClass indexes the table by type minus FIRST_BUILDING_TYPE, so a new building type
// must get an entry here too.
static_assert(sizeof(kPlacementClass) == UNIT_TYPE_COUNT - FIRST_BUILDING_TYPE);

AiPoint CellOf(const UnitRecord& u) { return AiPoint{u.x / MAP_CELL_PIXELS, u.y / MAP_CELL_PIXELS}; }

int32_t PixelDistance(const UnitRecord& u, AiPoint pixels) { return ApproxDistance(u.x - pixels.x, u.y - pixels.y); }

// The exit cell of a building of type t standing at pixel point (x, y).
AiPoint ExitCell(int32_t x, int32_t y, const UnitTypeRecord& t) { return AiPoint{(x + t.exitX) / MAP_CELL_PIXELS, (y + t.exitY) / MAP_CELL_PIXELS}; }

// The paths from `from` to `to` (cells) for `unit` run through; false when a
// point is off the map, the goal was replaced or not reached.
bool PathOpen(uint32_t unit, AiPoint from, AiPoint to) {
  // Both ends are checked before the cells are handed to PathFind.
  if (!MapInBounds(from.x, from.y) || !MapInBounds(to.x, to.y)) return false;
  PathFind(unit, PathCell{from.x, from.y}, PathCell{to.x, to.y});
  return gPathSearch.reached && !gPathSearch.goalReplaced;
}

// Trains anything that walks, swims or flies low, or makes items.
bool ProducesWalkers(const UnitTypeRecord& t) {
  if (t.itemCount > 0) return true;
  // The count is capped at 16, so a larger one does not lead to reading further entries of
  // producibleTypes.
  const uint32_t n = t.producibleCount < 16 ? t.producibleCount : 16;
  for (uint32_t i = 0; i < n; ++i) {
    const int32_t made = t.producibleTypes[i];
    if (!AiValidType(made)) continue;
    const int32_t move = gUnitTypes[made].moveType;
    // One product that needs ground, water or low air to leave is enough; buildings and high
    // flyers do not need an open exit path.
    if (move != MOVE_CLASS_BUILDING && move != MOVE_CLASS_SKY) return true;
  }
  return false;
}

bool IsLaterBase(int p, uint32_t u) {
  // Starts at 1, so base 0 is not exempt: PathsKept still tests its exit while it skips those of
  // the later bases.
  for (int i = 1; i < gAiState.baseCount[p] && i < AI_BASES; ++i)
    if (gAiState.bases[p][i] == u) return true;
  return false;
}

// Expects the candidate's footprint to be stamped into gFogGrid1 already, as AiPlacementKeepsPaths
// does, so the searches treat the building as standing. It settles the rally point first, then
// tests the new building's exit, then the exits of the player's existing producers. The site is in
// pixels.
bool PathsKept(int p, uint32_t unit, int32_t type, AiPoint site) {
  AiState& s = gAiState;
  if (type == kPathBuilding) return true;
  AiPoint& rally = s.rallyPoint[p];
  // A rally point under a footprint cannot be a goal, so it moves to the goal the search from the
  // newest base settled on. rally is a reference into gAiState, so the move outlasts this check.
  if (MapInBounds(rally.x, rally.y) && (gFogGrid1[MapCellIndex(rally.x, rally.y)] & FOG_FOOTPRINT) != 0) {
    const int32_t bases = s.baseCount[p] < AI_BASES ? s.baseCount[p] : AI_BASES;
    // Without a valid newest base there is nowhere to search from, and the candidate is refused.
    if (bases <= 0 || !UnitOffsetValid(s.bases[p][bases - 1])) return false;
    const AiPoint from = CellOf(UnitAt(s.bases[p][bases - 1]));
    if (!MapInBounds(from.x, from.y)) return false;
    PathFind(unit, PathCell{from.x, from.y}, PathCell{rally.x, rally.y});
    rally = AiPoint{gPathSearch.goal.x, gPathSearch.goal.y};
  }
  const UnitTypeRecord& t = gUnitTypes[type];
  // Any product or item makes the new building need an open exit, a wider test than
  // ProducesWalkers applies to the standing ones.
  if ((t.producibleCount > 0 || t.itemCount > 0) && !PathOpen(unit, ExitCell(site.x, site.y, t), rally)) return false;
  // Live units form a list linked by pool offsets, in which 0 marks the end.
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    // The type is validated here because the next step uses it as an index into gUnitTypes.
    if (r.owner != static_cast<uint32_t>(p) || !AiValidType(static_cast<int32_t>(r.type)) || IsLaterBase(p, u)) continue;
    const UnitTypeRecord& rt = gUnitTypes[r.type];
    if (rt.unitKind != UNIT_KIND_BUILDING || !ProducesWalkers(rt)) continue;
    const AiPoint exit = ExitCell(r.x, r.y, rt);
    if (ApproxDistance(exit.x - rally.x, exit.y - rally.y) < kNearRally && !PathOpen(unit, exit, rally)) return false;
  }
  return true;
}

// Rotates among the class's start cells by the number of this type already owned, which spreads
// repeats out: with n 3, class 1 takes entry 1 and class 2 takes entry 0. n must not be negative,
// or the remainder would index before the array.
AiPoint PlacementStart(int p, int32_t cls, int32_t n) {
  const AiState& s = gAiState;
  switch (cls) {
    case 1: return s.placeClass1[p][n % 2];
    case 2: return s.placeClass2[p][n % 3];
    case 3: return s.placeClass3[p][n % 2];
    case 4: return s.placeClass4[p][n % 3];
    default: return s.placeClass5[p];
  }
}

// The player's live unit of `type` nearest the pixel point; 0 for none.
uint32_t NearestOfType(int p, int32_t type, AiPoint pixels) {
  uint32_t best = 0;
  int32_t bestDistance = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != static_cast<uint32_t>(p) || r.type != static_cast<uint32_t>(type)) continue;
    const int32_t d = PixelDistance(r, pixels);
    // The first match is taken whatever its distance; after that the strict comparison keeps the
    // earlier unit on a tie.
    if (best == 0 || d < bestDistance) {
      best = u;
      bestDistance = d;
    }
  }
  return best;
}

AiPoint LastBaseCell(int p) {
  const int32_t n = gAiState.baseCount[p] < AI_BASES ? gAiState.baseCount[p] : AI_BASES;
  // The negative x tells AiClusterAdd that there is no base to measure from.
  if (n <= 0 || !UnitOffsetValid(gAiState.bases[p][n - 1])) return AiPoint{-1, -1};
  return CellOf(UnitAt(gAiState.bases[p][n - 1]));
}

void NewCluster(AiCluster& c, AiPoint cell, int32_t amount, int32_t level) {
  // Clearing the whole entry first matters when a full table reuses a slot: old points and flags
  // must not carry over.
  c = AiCluster{};
  c.amount = amount;
  c.x = cell.x;
  c.y = cell.y;
  c.level = level;
  c.count = 1;
  c.points[0] = cell;
}

// The base-site search's start: base 0, else the player's first builder; false for none.
bool BaseSiteStart(int p, AiPoint* start) {
  const AiState& s = gAiState;
  // The start is given in pixels, unlike LastBaseCell, because NextCluster passes it to the path
  // probe as it is.
  if (s.baseCount[p] > 0 && UnitOffsetValid(s.bases[p][0])) {
    const UnitRecord& b = UnitAt(s.bases[p][0]);
    *start = AiPoint{b.x, b.y};
    return true;
  }
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != static_cast<uint32_t>(p)) continue;
    // Accepts any tribe's builder type the player owns, and takes the first in list order, not the
    // nearest.
    for (int32_t t : AI_BUILDER_TYPES)
      if (r.type == static_cast<uint32_t>(t)) {
        *start = AiPoint{r.x, r.y};
        return true;
      }
  }
  return false;
}

// The left cell of a resource: its kind, and not the right cell.
bool ResourceLeftCell(uint32_t word) {
  // Masking the kind and the right-cell bit together lets one comparison test both. Taking only
  // the left cell keeps a resource from being added twice.
  constexpr uint32_t kBits = (7u << 8) | OBJECT_RIGHT_CELL;
  // Ties the shift by 8 to ObjectKind, so a change of the cell layout stops the build here.
  static_assert(ObjectKind(OBJECT_KIND_RESOURCE << 8) == OBJECT_KIND_RESOURCE);
  return (word & kBits) == static_cast<uint32_t>(OBJECT_KIND_RESOURCE) << 8;
}

// Groups the map's resource cells, rows from the top, into the cluster table.
// Most cells hold none, so a row is looked at eight cells at a time and only
// a block holding one is walked cell by cell, in order.
void ScanClusters(int p) {
  constexpr int32_t kBlock = 8;
  gAiClusters.used = 0;
  // The width is limited to MAP_MAX_CELLS, as the rows are in the loop below.
  const int32_t width = std::min(gMapProperties.width, MAP_MAX_CELLS);
  for (int32_t y = 0; y < gMapProperties.height && y < MAP_MAX_CELLS; ++y) {
    const uint32_t* row = &gMapObjects[MapCellIndex(0, y)];
    for (int32_t x0 = 0; x0 < width; x0 += kBlock) {
      const int32_t x1 = std::min(x0 + kBlock, width);
      bool any = false;
      if (x1 - x0 == kBlock) {
        // The results are combined without an early exit, which keeps the loop at a fixed eight
        // steps.
        for (int32_t i = 0; i < kBlock; ++i) any |= ResourceLeftCell(row[x0 + i]);
      } else {
        // A short block at the row's end skips the quick test: at width 100, cells 96 to 99 are
        // walked directly.
        any = true;
      }
      if (!any) continue;
      // Order matters, since cluster centres shift with each cell added. A false from AiClusterAdd
      // ends the whole scan, not just the row.
      for (int32_t x = x0; x < x1; ++x)
        if (ResourceLeftCell(row[x]) && !AiClusterAdd(p, AiPoint{x, y})) return;
    }
  }
}

void MarkClaimedClusters() {
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    // The owner is not looked at, so a main building of any player, this one included, claims the
    // clusters near it.
    if (!IsMainBuildingType(static_cast<int32_t>(r.type))) continue;
    const AiPoint cell = CellOf(r);
    if (!MapInBounds(cell.x, cell.y)) continue;
    const int32_t level = TerrainHeight(gMapTerrain[MapCellIndex(cell.x, cell.y)]);
    for (int i = 0; i < gAiClusters.used; ++i) {
      AiCluster& c = gAiClusters.clusters[i];
      // Level must match as well as distance: a main building on other ground height leaves the
      // cluster free.
      if (c.level == level && ApproxDistance(c.x - cell.x, c.y - cell.y) <= kClusterReach) c.flags |= kClusterTaken;
    }
  }
}

// The untaken cluster to try next: the cheapest reached by a path probe,
// else the nearest; -1 for none.
int32_t NextCluster(AiPoint start) {
  int32_t best = -1, bestCost = 0;
  for (int i = 0; i < gAiClusters.used; ++i) {
    const AiCluster& c = gAiClusters.clusters[i];
    if (c.flags & kClusterTaken) continue;
    const AiPoint centre{c.x * MAP_CELL_PIXELS, c.y * MAP_CELL_PIXELS};
    // reached and length belong to the probe just made; the next pass overwrites them.
    if (!AiPathProbe(start, centre) || !gPathSearch.reached) continue;
    // Adds the straight distance in cells to the path length, so 20 cells apart with a path of 26
    // costs 46 and a long detour counts against a near cluster.
    const int32_t cost = ApproxDistance(start.x - centre.x, start.y - centre.y) / MAP_CELL_PIXELS + gPathSearch.length;
    if (best < 0 || cost < bestCost) {
      best = i;
      bestCost = cost;
    }
  }
  if (best >= 0) return best;
  // Here best is still -1, so the first untaken cluster resets bestCost; these pixel distances are
  // never compared with the costs above.
  for (int i = 0; i < gAiClusters.used; ++i) {
    const AiCluster& c = gAiClusters.clusters[i];
    if (c.flags & kClusterTaken) continue;
    const int32_t d = ApproxDistance(start.x - c.x * MAP_CELL_PIXELS, start.y - c.y * MAP_CELL_PIXELS);
    if (best < 0 || d < bestCost) {
      best = i;
      bestCost = d;
    }
  }
  return best;
}

}  // namespace

int32_t AiPlacementClass(int32_t type) {
  // Class 0 means not placeable. The table also holds 0 for types 96, 112, 128 and 144, so
  // AiPlaceBuilding refuses those as well.
  if (type < FIRST_BUILDING_TYPE || type >= UNIT_TYPE_COUNT) return 0;
  return kPlacementClass[type - FIRST_BUILDING_TYPE];
}

// Stamps the footprint into the fog grid for the length of the test, lets PathsKept search around
// it, and puts the grid back before returning. No return may be added between the stamping and the
// restore.
bool AiPlacementKeepsPaths(int p, uint32_t unit, int32_t type, AiPoint site) {
  if (!AiValidPlayer(p) || !AiValidType(type)) return false;
  const UnitTypeRecord& t = gUnitTypes[type];
  struct Kept {
    int index;
    uint32_t word;
  };
  // Whole words are saved because a cell may already carry FOG_FOOTPRINT; clearing the bit
  // afterwards would erase that mark.
  std::vector<Kept> kept;
  const AiPoint corner{site.x / MAP_CELL_PIXELS, site.y / MAP_CELL_PIXELS};
  for (int32_t y = corner.y; y < corner.y + t.gridHeight; ++y)
    for (int32_t x = corner.x; x < corner.x + t.gridWidth; ++x) {
      if (!MapInBounds(x, y)) continue;
      const int i = MapCellIndex(x, y);
      kept.push_back(Kept{i, gFogGrid1[i]});
      gFogGrid1[i] |= FOG_FOOTPRINT;
    }
  const bool kept_open = PathsKept(p, unit, type, site);
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) gFogGrid1[it->index] = it->word;
  return kept_open;
}

// Returns the site's pixel corner, or (-1, -1) when a precondition fails or no unblocked cell
// turns up. The cheap checks on cost, builder and class come before any search.
AiPoint AiPlaceBuilding(int p, int32_t type) {
  AiPoint site{-1, -1};
  const AiTribe* tribe = AiTribeOf(p);
  if (!AiValidPlayer(p) || !tribe || !AiValidType(type)) return site;
  const UnitTypeRecord& t = gUnitTypes[type];
  if (static_cast<int64_t>(gPlayerSlots.resourceA[p]) < t.berryCost) return site;
  if (gMapHeaderBlock.typeCount[p][tribe->builder] <= 0) return site;
  const int32_t cls = AiPlacementClass(type);
  if (cls == 0) return site;
  const AiPoint anchor = gAiState.anchor[p];
  // The builder nearest the anchor stands in as the unit for which blocking and paths are tested.
  const uint32_t test = NearestOfType(p, tribe->builder, AiPoint{anchor.x * MAP_CELL_PIXELS, anchor.y * MAP_CELL_PIXELS});
  if (test == 0) return site;
  // Clamped below at 0 because PlacementStart uses it in a remainder as an index.
  const int32_t n = gMapHeaderBlock.typeCount[p][type];
  AiSpiralWalk(
      PlacementStart(p, cls, n < 0 ? 0 : n),
      [&](AiPoint c) {
        const AiPoint pixels{c.x * MAP_CELL_PIXELS, c.y * MAP_CELL_PIXELS};
        // In this callback true means walk on and false means stop.
        if (BuildSiteBlocked(test, type, MapPoint{pixels.x, pixels.y}) != 0) return true;
        // Stored before the path test, so if no candidate keeps the paths open, the last unblocked
        // one is what the function returns.
        site = pixels;
        return !AiPlacementKeepsPaths(p, test, type, site);
      },
      [](int32_t legs) { return legs < 4 * kPlaceTurns; });
  return site;
}

// Joins the cell to a cluster, opens a new one, or replaces one when the table is full. Returns
// false only if the table is full and the player has no base to judge by.
bool AiClusterAdd(int p, AiPoint cell) {
  const uint32_t word = gMapObjects[MapCellIndex(cell.x, cell.y)];
  const int32_t amount = ObjectAmount(word);
  const int32_t level = TerrainHeight(gMapTerrain[MapCellIndex(cell.x, cell.y)]);
  AiClusterTable& table = gAiClusters;
  // Newest first, since a row scan usually continues the cluster it touched last; the first that
  // fits wins, even if another is nearer.
  for (int i = table.used - 1; i >= 0; --i) {
    AiCluster& c = table.clusters[i];
    // The reach is a square around the current centre: with the centre at x 40, a cell at 58 can
    // join and one at 59 cannot. A cluster whose point list is full takes no more.
    if (c.level != level || c.x - cell.x > kClusterReach || cell.x - c.x > kClusterReach ||
        c.y - cell.y > kClusterReach || cell.y - c.y > kClusterReach || c.count >= AI_CLUSTER_POINTS)
      continue;
    c.amount += amount;
    // Moves the centre halfway to the new cell, rounding toward zero: 10 with a cell at 15 becomes
    // 12. It is a drifting estimate, not the mean of the points.
    c.x += (cell.x - c.x) / 2;
    c.y += (cell.y - c.y) / 2;
    c.points[c.count++] = cell;
    return true;
  }
  if (table.used < AI_CLUSTERS) {
    NewCluster(table.clusters[table.used++], cell, amount, level);
    return true;
  }
  // A full table gives up the cluster farthest from the newest base, with all its points, to make
  // room for this cell.
  const AiPoint base = LastBaseCell(p);
  if (base.x < 0) return false;
  int32_t far = 0, farDistance = -1;
  for (int i = 0; i < AI_CLUSTERS; ++i) {
    const AiCluster& c = table.clusters[i];
    const int32_t d = ApproxDistance(c.x - base.x, c.y - base.y);
    if (d > farDistance) {
      far = i;
      farDistance = d;
    }
  }
  NewCluster(table.clusters[far], cell, amount, level);
  return true;
}

namespace {

constexpr int32_t kResourceMargin = 4;  // no resource in the 9 x 9 square around a footprint cell

// The footprint's own cells: on the map, at the level, passable buildable
// ground with no object and no blocker.
bool FootprintFits(AiPoint corner, int32_t level, int32_t width, int32_t height) {
  constexpr uint32_t kBuildGround = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE;
  for (int32_t y = corner.y; y < corner.y + height; ++y)
    for (int32_t x = corner.x; x < corner.x + width; ++x) {
      if (!MapInBounds(x, y)) return false;
      const int i = MapCellIndex(x, y);
      // Comparing with the full mask demands both bits; testing for nonzero would let ground
      // through that has only one.
      if (TerrainHeight(gMapTerrain[i]) != level || (gMapTerrain[i] & kBuildGround) != kBuildGround) return false;
      if (ObjectKind(gMapObjects[i]) != 0 || (gMapObjects[i] & kObjectBlocker) != 0) return false;
    }
  return true;
}

bool IsResourceCell(int32_t x, int32_t y) {
  return MapInBounds(x, y) && ObjectKind(gMapObjects[MapCellIndex(x, y)]) == OBJECT_KIND_RESOURCE;
}

// The squares around the footprint's cells together cover the footprint
// widened by the margin on every side (an empty footprint has none).
bool MarginClearScan(AiPoint corner, int32_t width, int32_t height) {
  // Scans one widened rectangle instead of a square per cell: a 3 x 2 footprint at (10, 10) reads
  // x 6 to 16 and y 6 to 15.
  if (width <= 0 || height <= 0) return true;
  for (int32_t y = corner.y - kResourceMargin; y < corner.y + height + kResourceMargin; ++y)
    for (int32_t x = corner.x - kResourceMargin; x < corner.x + width + kResourceMargin; ++x)
      if (IsResourceCell(x, y)) return false;
  return true;
}

// Resource cells counted once over a window of the map, so a site search
// answers each candidate's margin from four sums instead of a scan. Cells
// off the map count nothing, as in the scan; the window may reach past the
// map's edges.
class ResourceWindow {
 public:
  ResourceWindow(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
      : x0_(x0), y0_(y0), width_(std::max(x1 - x0, 0)), height_(std::max(y1 - y0, 0)) {
    // One extra row and column stay zero, so rectangles touching the window's top or left edge
    // need no special case.
    sums_.assign(static_cast<size_t>(width_ + 1) * (height_ + 1), 0);
    for (int32_t y = 0; y < height_; ++y) {
      int32_t row = 0;
      for (int32_t x = 0; x < width_; ++x) {
        row += IsResourceCell(x0_ + x, y0_ + y) ? 1 : 0;
        // Each entry counts the resources above and to the left of it: the total of the rows above
        // plus this row's running count.
        At(x + 1, y + 1) = At(x + 1, y) + row;
      }
    }
  }

  // The margin of the footprint at `corner` holds no resource; a margin
  // outside the window is scanned.
  bool MarginClear(AiPoint corner, int32_t width, int32_t height) const {
    if (width <= 0 || height <= 0) return true;
    // Converts the widened footprint to window coordinates, with bx and by one past its last cell.
    const int32_t ax = corner.x - kResourceMargin - x0_, ay = corner.y - kResourceMargin - y0_;
    const int32_t bx = ax + width + 2 * kResourceMargin, by = ay + height + 2 * kResourceMargin;
    // The sums cover only the window, so a margin reaching beyond it falls back to the direct
    // scan, which gives the same answer.
    if (ax < 0 || ay < 0 || bx > width_ || by > height_) return MarginClearScan(corner, width, height);
    // Takes off the parts left of and above the rectangle and adds back the corner removed twice:
    // sums of 5, 2, 4 and 1 give 5 - 2 - 4 + 1 = 0, a clear margin.
    return At(bx, by) - At(ax, by) - At(bx, ay) + At(ax, ay) == 0;
  }

 private:
  // The row stride is width_ + 1 because of the extra zero column.
  int32_t& At(int32_t x, int32_t y) { return sums_[static_cast<size_t>(y) * (width_ + 1) + x]; }
  int32_t At(int32_t x, int32_t y) const { return sums_[static_cast<size_t>(y) * (width_ + 1) + x]; }

  int32_t x0_, y0_, width_, height_;
  std::vector<int32_t> sums_;
};

}  // namespace

// Checks a single corner without building a window; AiSiteSearch applies the same two conditions
// to each candidate.
bool AiSiteFits(AiPoint corner, int32_t level, int32_t width, int32_t height) {
  return FootprintFits(corner, level, width, height) && MarginClearScan(corner, width, height);
}

// Walks every leg and keeps the fitting corner whose footprint middle lies nearest the centre.
// site is written only when one is found, so its value means nothing after a false.
bool AiSiteSearch(int32_t type, AiPoint centre, int32_t level, int32_t legs, AiPoint* site) {
  if (!AiValidType(type)) return false;
  const UnitTypeRecord& t = gUnitTypes[type];
  // The spiral's legs grow by one every second leg, so its corners stay
  // within legs / 2 + 1 cells of the centre; the window takes the
  // footprints and margins of all of them.
  const int32_t reach = std::clamp(legs, 0, 2 * MAP_MAX_CELLS) / 2 + 2 + kResourceMargin;
  const int32_t w = std::clamp(t.gridWidth, 0, MAP_MAX_CELLS), h = std::clamp(t.gridHeight, 0, MAP_MAX_CELLS);
  // For 64 legs the reach is 32 + 2 + 4 = 38 cells each way, with the footprint's size added on
  // the far sides because a corner is its top left cell.
  const ResourceWindow resources(centre.x - reach, centre.y - reach, centre.x + reach + w, centre.y + reach + h);
  bool found = false;
  int32_t best = 0;
  int32_t walked = 0;
  AiSpiralWalk(
      centre,
      [&](AiPoint c) {
        // The cell test runs first and stops at the first bad cell; the margin is looked up only
        // for footprints that fit.
        if (FootprintFits(c, level, t.gridWidth, t.gridHeight) && resources.MarginClear(c, t.gridWidth, t.gridHeight)) {
          const int32_t d = ApproxDistance(centre.x - (c.x + t.gridWidth / 2), centre.y - (c.y + t.gridHeight / 2));
          if (!found || d < best) {
            found = true;
            best = d;
            *site = c;
          }
        }
        // Always walks on, since an earlier fit need not be the nearest by footprint middle.
        return true;
      },
      [&](int32_t done) {
        walked = done;
        return walked < legs;
      });
  return found;
}

bool AiFindBaseSite(int p, AiPoint* site) {
  if (!AiValidPlayer(p)) return false;
  const AiTribe* tribe = AiTribeOf(p);
  // Rebuilding the table also clears the taken flags of earlier calls, so claimed clusters must be
  // marked after this and before NextCluster.
  ScanClusters(p);
  if (gAiClusters.used == 0 || !tribe) return false;
  MarkClaimedClusters();
  AiPoint start{};
  if (!BaseSiteStart(p, &start)) return false;
  for (int attempt = 0; attempt < kBaseSiteTries; ++attempt) {
    const int32_t i = NextCluster(start);
    if (i < 0) return false;
    AiCluster& c = gAiClusters.clusters[i];
    AiPoint sum{0, 0};
    // Uses the true mean of the points, since the cluster's own x and y depend on the order of the
    // scan. count is at least 1 from NewCluster, so the division holds.
    for (int k = 0; k < c.count; ++k) sum = AiPoint{sum.x + c.points[k].x, sum.y + c.points[k].y};
    const AiPoint centre{sum.x / c.count, sum.y / c.count};
    // The site must lie at the cluster's own terrain level, so a near spot on higher or lower
    // ground does not count.
    if (AiSiteSearch(tribe->mainBuilding, centre, c.level, kBaseSiteLegs, site)) return true;
    // Without this mark NextCluster would pick the same cluster again at the next attempt.
    c.flags |= kClusterTaken;
  }
  return false;
}
