/*
 * Works out where a computer player should anchor, build, defend and rally on the way from its
 * newest base to its enemy, and writes the answers to gAiState. AiAnalyseMap drives it: a
 * temporary unit searches a path from the enemy to the base, spiral walks measure open ground for
 * the building points, and a second search gives the rally point. Path results live in the shared
 * gPathSearch, which the next search overwrites, so whatever reads a path has to run before
 * another search starts. The spot searches also share one memo of placement checks,
 * gBuildCellMemo.
 */
#include "scripting/ai/ai_analysis.h"

#include <algorithm>
#include <iterator>

#include "scripting/ai/ai_targets.h"
#include "world/map/cell_passable.h"
#include "world/map/cell_queries.h"
#include "world/map/map_layers.h"
#include "world/path/path_search.h"
#include "world/services/direction_tables.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_create.h"

// Entry 0 is no step at all, so a walk along facing 0 stays on its starting cell.
const AiPoint gAiFacingStep[9] = {{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// Row 1 (up) as an example: 8 and 2 lie an eighth of a turn away, 7 and 3 a quarter, 6 and 4 three
// eighths.
const int32_t gAiFacingRows[9][7] = {
    {1, 1, 1, 1, 1, 1, 1}, {6, 4, 3, 7, 8, 2, 1}, {7, 5, 4, 8, 1, 3, 2}, {8, 6, 5, 1, 2, 4, 3},
    {1, 7, 6, 2, 3, 5, 4}, {2, 8, 7, 3, 4, 6, 5}, {3, 1, 8, 4, 5, 7, 6}, {4, 2, 1, 5, 6, 8, 7},
    {5, 3, 2, 6, 7, 1, 8},
};

AiAnalysisCounts gAiAnalysisCounts;

namespace {

constexpr int32_t kSearchType = 7;  // the temporary searching unit's type
constexpr int32_t kFirstMainBuilding = 96;
constexpr int32_t kSpotSteps = 15;
constexpr int32_t kDefenceOpenness = 80;
constexpr int32_t kRallyCells = 35;

// A facing outside 0-8 counts as 0 and gives back `from`. Facing 3 for 4 cells takes (10, 10) to
// (14, 10).
AiPoint Along(AiPoint from, int32_t facing, int32_t cells) {
  const AiPoint step = gAiFacingStep[facing >= 0 && facing <= 8 ? facing : 0];
  return AiPoint{from.x + cells * step.x, from.y + cells * step.y};
}

PathCell Cell(AiPoint p) { return PathCell{p.x, p.y}; }
AiPoint Point(PathCell c) { return AiPoint{c.x, c.y}; }

// Both users of PathFind here go through this function, which keeps the count right. The result is
// left in gPathSearch, replacing that of the search before.
void Search(uint32_t unit, AiPoint start, AiPoint goal) {
  ++gAiAnalysisCounts.pathSearches;
  PathFind(unit, Cell(start), Cell(goal));
}

// The temporary searching unit: made for owner 0 and retyped to the first
// builder type while it searches; its creation's two draws belong to the game.
uint32_t MakeSearcher(int32_t x, int32_t y) {
  const uint32_t unit = UnitCreate(kSearchType, 0, x, y);
  if (unit != 0) {
    ++gAiAnalysisCounts.temporaryUnits;
    UnitAt(unit).type = 0;
  }
  return unit;
}

// Gives the searcher its type back, takes back the score its creation gave
// owner 0, and removes it.
void DropSearcher(uint32_t unit) {
  // A failed MakeSearcher gives 0, so callers can pass its result on without testing it.
  if (unit == 0) return;
  // The type goes back before UnitRemove, so the removal sees the type the unit was created with
  // and not type 0.
  UnitAt(unit).type = kSearchType;
  const UnitTypeRecord& t = gUnitTypes[kSearchType];
  gMapHeaderBlock.unitScore[0] -= t.berryCost + t.waterCost;
  UnitRemove(unit);
}

uint32_t FirstLandUnit() {
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const uint32_t type = UnitAt(u).type;
    if (type < static_cast<uint32_t>(UNIT_TYPE_COUNT) && gUnitTypes[type].moveType == MOVE_CLASS_LAND) return u;
  }
  return 0;
}

// True for a path that was found but is not a straight one; the anchor and the defence point take
// path cells only in this case.
bool Flooded() { return gPathSearch.reached && !gPathSearch.straight; }

}  // namespace

// Looks at a window of ten cells that ends just before the percentage. With a length of 60 and 50
// percent, k is 30 and the cells are 20 to 29. On a tie the lower index wins, and `out` keeps its
// old value when the result is false.
bool AiOpenPathCell(int32_t percent, AiPoint& out) {
  const int32_t k = gPathSearch.length * percent / 100;
  const int32_t s = k > 9 ? k - 10 : 0;
  int32_t best = 0;
  for (int32_t i = s; i < s + 10 && i < gPathSearch.length; ++i) {
    if (i < 0) continue;
    const AiPoint cell = Point(gPathSearch.path[i]);
    const int32_t open = AiOpenness(cell, kDefenceOpenness);
    if (open > best) {
      best = open;
      out = cell;
    }
  }
  return best > 0;
}

// The walk stops at the first cell that is impassable or off the map, so a blocked cell just right
// of the start gives 0. The limit is tested after every fourth leg, so a limit of 80 caps the
// result at 80. The bounds test has to stay first, since it guards the index into the terrain.
int32_t AiOpenness(AiPoint cell, int32_t limit) {
  return AiSpiralWalk(
      cell,
      [](AiPoint c) { return MapInBounds(c.x, c.y) && (gMapTerrain[MapCellIndex(c.x, c.y)] & TERRAIN_GROUND_PASSABLE) != 0; },
      [limit](int32_t legs) { return legs < limit; });
}

namespace {

// The placement answers of one spot search. Its spirals start a cell apart
// and cover mostly the same cells, and the map does not change meanwhile, so
// each cell is checked once; a stamp per cell tells this search's answers
// from older ones.
struct BuildCellMemo {
  // An answer in `open` counts only where its stamp equals `current`. AiSpotSearch raises
  // `current` before its first lookup, so the initial zeros match no search.
  uint32_t stamp[MAP_LAYER_WORDS] = {};
  bool open[MAP_LAYER_WORDS] = {};
  uint32_t current = 0;
  // The last cell the walks asked about and whether its check was skipped:
  // the check leaves the builder and the height level probed behind.
  AiPoint last{};
  bool lastSkipped = false;
};

BuildCellMemo gBuildCellMemo;

// Without a memo the check runs for each cell on the map that is asked about. A cell off the map
// is refused before it can be used as an index, and it leaves `last` alone because no check
// belongs to it.
bool BuildCellOpen(AiPoint c, uint32_t unit, int32_t type, BuildCellMemo* memo) {
  const auto check = [&] {
    return BuildSiteBlocked(unit, type, MapPoint{c.x * MAP_CELL_PIXELS, c.y * MAP_CELL_PIXELS}) == 0;
  };
  if (!MapInBounds(c.x, c.y)) return false;
  if (memo == nullptr) return check();
  const int i = MapCellIndex(c.x, c.y);
  memo->last = c;
  // Has to be read before the stamp is written below; afterwards the two would be equal for any
  // cell.
  memo->lastSkipped = memo->stamp[i] == memo->current;
  if (!memo->lastSkipped) {
    memo->stamp[i] = memo->current;
    memo->open[i] = check();
  }
  return memo->open[i];
}

int32_t BuildOpenness(AiPoint cell, uint32_t unit, int32_t type, BuildCellMemo* memo) {
  // A cell off the map ends the walk too, so the walk always ends.
  return AiSpiralWalk(
      cell, [unit, type, memo](AiPoint c) { return BuildCellOpen(c, unit, type, memo); }, [](int32_t) { return true; });
}

}  // namespace

int32_t AiBuildOpenness(AiPoint cell, uint32_t unit, int32_t type) { return BuildOpenness(cell, unit, type, nullptr); }

AiSpot AiSpotSearch(AiPoint start, int32_t facing, uint32_t unit) {
  BuildCellMemo& memo = gBuildCellMemo;
  // When the counter wraps to 0, stamps from long ago could match again, so they are cleared.
  // Counting restarts at 1 because 0 is what a cleared stamp holds.
  if (++memo.current == 0) {
    std::fill(std::begin(memo.stamp), std::end(memo.stamp), 0u);
    memo.current = 1;
  }
  memo.lastSkipped = false;
  AiSpot spot;
  // The start cell is no candidate, as k begins at 1. The strict comparison keeps the nearest of
  // equally open cells.
  for (int32_t k = 1; k <= kSpotSteps; ++k) {
    const AiPoint cell = Along(start, facing, k);
    const int32_t open = BuildOpenness(cell, unit, kFirstMainBuilding, &memo);
    if (open > spot.openness) spot = AiSpot{cell, open};
  }
  // Leave behind what the last check would have.
  if (memo.lastSkipped)
    BuildSiteBlocked(unit, kFirstMainBuilding, MapPoint{memo.last.x * MAP_CELL_PIXELS, memo.last.y * MAP_CELL_PIXELS});
  return spot;
}

bool AiPathProbe(AiPoint start, AiPoint goal) {
  const uint32_t temporary = MakeSearcher(10, 10);
  const uint32_t unit = temporary != 0 ? temporary : FirstLandUnit();
  if (unit == 0) {
    // Clearing the outputs keeps a later reader, such as AiDefencePoint, from taking an older path
    // for this one.
    gPathSearch.reached = false;
    gPathSearch.straight = false;
    gPathSearch.goalReplaced = false;
    gPathSearch.length = 0;
    return false;
  }
  Search(unit, AiPoint{start.x / MAP_CELL_PIXELS, start.y / MAP_CELL_PIXELS},
         AiPoint{goal.x / MAP_CELL_PIXELS, goal.y / MAP_CELL_PIXELS});
  // Passes `temporary`, not `unit`: a live unit borrowed for the search must not be removed.
  DropSearcher(temporary);
  return true;
}

// Reads the path still held in gPathSearch, so it must run before any further search. The old
// point stays when no open cell is found. `p` is used as an index without a check, so the caller
// has to pass a valid player.
void AiDefencePoint(int p) {
  if (gAiState.enemyTarget[p] == 0 || !Flooded()) return;
  AiPoint cell{};
  if (AiOpenPathCell(gAiState.defensePos[p], cell))
    gAiState.defensePoints[p].first = AiPoint{cell.x * MAP_CELL_PIXELS, cell.y * MAP_CELL_PIXELS};
}

bool AiAnalyseMap(int p) {
  if (p < 0 || p >= AI_PLAYER_COUNT) return false;
  AiState& s = gAiState;
  // Runs ahead of the target and base tests, so the hunt is looked for even when the analysis then
  // returns false.
  AiFindHunt(p);
  uint32_t target = 0;
  if (AiFindEnemyTarget(p))
    target = s.enemyTarget[p];
  else
    target = AiFindEnemyUnit(p);
  if (!UnitOffsetValid(target)) return false;
  const int32_t b = s.baseCount[p] - 1;
  if (b < 0 || b >= AI_BASES || !UnitOffsetValid(s.bases[p][b])) return false;
  const UnitRecord& base = UnitAt(s.bases[p][b]);
  const UnitRecord& goal = UnitAt(target);

  const int32_t width = gMapProperties.width, height = gMapProperties.height;
  // From here on there must be no early return, as DropSearcher at the end removes this unit.
  const uint32_t temporary = MakeSearcher(width / 2 * MAP_CELL_PIXELS, height / 2 * MAP_CELL_PIXELS);
  const UnitTypeRecord* baseType = base.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? &gUnitTypes[base.type] : nullptr;
  // The cell at the middle of the base: a grid width of 4 adds 2 cells. A type outside the table
  // adds nothing.
  const AiPoint m{base.x / MAP_CELL_PIXELS + (baseType ? baseType->gridWidth / 2 : 0),
                  base.y / MAP_CELL_PIXELS + (baseType ? baseType->gridHeight / 2 : 0)};
  const AiPoint targetCell{goal.x / MAP_CELL_PIXELS, goal.y / MAP_CELL_PIXELS};

  // Anchor and facing.
  s.analysedBase[p] = b;
  // Grows with each analysis that gets this far, so repeated calls push the anchor outward: 10
  // becomes 15, then 20.
  s.anchorDistance[p] += 5;
  bool flooded = false;
  if (temporary != 0) {
    // Searched from the enemy to the base, which puts the base's end at index 0. The loop below
    // therefore walks outward and takes the first cell far enough from the base.
    Search(temporary, targetCell, m);
    flooded = Flooded();
    if (flooded) {
      // The fallback when no cell is far enough: the last one, at the enemy's end.
      AiPoint anchor = Point(gPathSearch.path[gPathSearch.length > 0 ? gPathSearch.length - 1 : 0]);
      for (int32_t i = 0; i < gPathSearch.length; ++i) {
        const AiPoint c = Point(gPathSearch.path[i]);
        if (ApproxDistance(c.x - m.x, c.y - m.y) >= s.anchorDistance[p]) {
          anchor = c;
          break;
        }
      }
      s.anchor[p] = anchor;
      s.facing[p] = VectorToFacing(m.x, m.y, anchor.x, anchor.y);
    } else {
      // A straight path also comes through this branch, but the island mark is set only when the
      // target was not reached. Nothing here clears it again.
      if (!gPathSearch.reached) s.island[p] = 1;
      s.facing[p] = VectorToFacing(m.x, m.y, targetCell.x, targetCell.y);
      s.anchor[p] = Along(m, s.facing[p], s.anchorDistance[p]);
    }
  } else {
    s.facing[p] = VectorToFacing(m.x, m.y, width / 2, height / 2);
    s.anchor[p] = Along(m, s.facing[p], s.anchorDistance[p]);
  }
  // The spot searches below search no path: the flooded path's outputs
  // stay readable for the defence point.

  // Placement points.
  const int32_t f = s.facing[p] >= 0 && s.facing[p] <= 8 ? s.facing[p] : 0;
  const int32_t(&r)[7] = gAiFacingRows[f];
  // Without a temporary unit, the unit of the latest path search stands in for the placement
  // checks.
  const uint32_t tester = temporary != 0 ? temporary : gPathSearch.unit;
  const AiPoint anchor = s.anchor[p];
  // The fallbacks are stored first, so a search that finds no spot leaves the anchor here, and the
  // base's middle for class 2.
  s.placeClass1[p][0] = s.placeClass1[p][1] = anchor;
  if (const AiSpot spot = AiSpotSearch(m, r[2], tester); spot.openness > 0) s.placeClass1[p][0] = spot.cell;
  if (const AiSpot spot = AiSpotSearch(m, r[3], tester); spot.openness > 0) s.placeClass1[p][1] = spot.cell;
  const int32_t class2Facings[3] = {r[6], r[5], r[4]};
  for (int i = 0; i < 3; ++i) {
    s.placeClass2[p][i] = m;
    if (const AiSpot spot = AiSpotSearch(m, class2Facings[i], tester); spot.openness > 0) s.placeClass2[p][i] = spot.cell;
  }
  s.placeClass3[p][0] = s.placeClass1[p][0];
  s.placeClass3[p][1] = s.placeClass1[p][1];
  s.placeClass4[p][0] = Along(m, r[0], 4);
  // With facing 1 and m at (20, 20), four cells along facing 4 give (24, 24), and seven along
  // facing 7 give (17, 24). Facing 8 leaves out the second leg.
  s.placeClass4[p][1] = f == 8 ? Along(m, r[1], 4) : Along(Along(m, r[1], 4), r[3], 7);
  s.placeClass4[p][2] = m;
  s.placeClass5[p] = anchor;
  // Must stay ahead of the rally search, which overwrites the path it reads.
  if (temporary != 0 && flooded) AiDefencePoint(p);

  // Rally point: 34 steps from the base along a long path, else the goal.
  const uint32_t searcher = temporary != 0 ? temporary : gPathSearch.unit;
  if (UnitOffsetValid(searcher) && (UnitAt(searcher).life & LIFE_IN_PLAY) != 0) {
    Search(searcher, AiPoint{base.x / MAP_CELL_PIXELS, base.y / MAP_CELL_PIXELS}, targetCell);
    // This search starts at the base, so the base's end has the highest index: with a length of
    // 50, index 15 lies 34 steps before index 49.
    s.rallyPoint[p] = gPathSearch.length > kRallyCells ? Point(gPathSearch.path[gPathSearch.length - kRallyCells])
                                                       : Point(gPathSearch.goal);
  }
  DropSearcher(temporary);
  return true;
}
