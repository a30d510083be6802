/*
 * Finds units near a unit or a point by keeping live units sorted by x and scanning just the
 * matching stretch. A rebuild refills the four lists from the live chain; a query then looks up
 * its unit's index, or searches from the middle for a point, widens to the x range and filters the
 * rest into the list's own results. A list holds one query at a time, as starting another
 * overwrites the results and flag the previous one was being read from. The radius queries share
 * list 0, so they cannot be nested.
 */
#include "world/units/sorted_unit_list.h"

#include "world/orders/state_tables.h"
#include "world/state/map_header_block.h"
#include "world/state/quick_sort.h"
#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

SortedUnitList gUnitLists[UNIT_LIST_COUNT];

namespace {

constexpr int32_t kClassBuilding = 1;
constexpr int32_t kClassSky = 3;

SortedUnitList& AllUnits() { return gUnitLists[0]; }

int32_t MoveClass(const UnitRecord& r) { return gUnitTypes[r.type].moveType; }

bool OnGround(const UnitRecord& r) {
  const int32_t c = MoveClass(r);
  return c != kClassBuilding && c != kClassSky;
}

bool InL1(const UnitRecord& r) {
  const uint32_t group = StateGroupOf(r.state);
  return OnGround(r) && group != STATE_GROUP_GATHER && group != STATE_GROUP_STEP_ASIDE;
}

// Compares the whole state word with idle, not just its code: 0x40000001 is the idle code 1 with a
// higher bit set, so it counts as not idle and joins the list.
bool InL2(const UnitRecord& r) {
  return OnGround(r) && r.state != STATE_IDLE && StateGroupOf(r.state) != STATE_GROUP_GATHER;
}

bool InL3(const UnitRecord& r) { return MoveClass(r) == kClassSky; }

// Refills one list from the live chain and ends any reading of its last query. The number of
// passes matters for equal keys, because the sort is not stable: one pass turns the pair b, a into
// a, b and a second turns it back.
template <class Member>
void Rebuild(SortedUnitList& list, Member member, int passes) {
  list.count = 0;
  list.iterating = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (member(r)) list.items[list.count++] = {r.x, u};
  }
  for (int pass = 0; pass < passes; ++pass)
    QuickSort(list.items, 0, list.count - 1, [](const SortedUnitEntry& e) { return e.key; });
  // indexOf keeps its old values here, so a query has to test count before it looks a unit up.
  if (list.count == 0) return;
  // Cleared as a whole first, since the next loop writes just the units now listed and one that
  // left would keep a stale index.
  for (int32_t& index : list.indexOf) index = -1;
  for (int32_t i = 0; i < list.count; ++i) list.indexOf[UnitSlot(list.items[i].unit)] = i;
}

// The entries around k whose keys lie in [low, high].
void RangeAround(const SortedUnitList& list, int32_t k, int32_t low, int32_t high, int32_t& lo, int32_t& hi) {
  // Entry k stays in the range whatever its key, so a unit that moved since the rebuild is still
  // part of its own stretch.
  lo = hi = k;
  while (lo > 0 && list.items[lo - 1].key >= low) --lo;
  while (hi < list.count - 1 && list.items[hi + 1].key <= high) ++hi;
}

// Gathers the units of lo..hi within r of (cx, cy) in list order.
void Collect(SortedUnitList& list, int32_t lo, int32_t hi, int32_t cx, int32_t cy, int32_t r) {
  for (int32_t i = lo; i <= hi; ++i) {
    const uint32_t u = list.items[i].unit;
    const UnitRecord& unit = UnitAt(u);
    // Both limits are inclusive: with r 100 around y 1000, 1100 passes and 1101 is dropped before
    // a distance is computed.
    if (unit.y < cy - r || unit.y > cy + r) continue;
    const int32_t d = UnitDistance(cx, cy, unit.x, unit.y);
    if (d <= r) list.results[list.resultCount++] = {d, u};
  }
}

void SortResults(SortedUnitList& list) {
  QuickSort(list.results, 0, list.resultCount - 1, [](const UnitQueryResult& e) { return e.distance; });
}

// The query reads its entries from the first: the nearest unit.
uint32_t StartReading(SortedUnitList& list) {
  list.iterating = 1;
  list.cursor = 0;
  list.lastDistance = list.results[0].distance;
  return list.results[0].unit;
}

// Runs before the early returns of the queries, so that after one that finds nothing
// NextUnitInRadius gives 0 instead of reading on in old results. The cursor and lastDistance keep
// their old values.
void StartQuery(SortedUnitList& list) {
  list.iterating = 0;
  list.resultCount = 0;
}

// A new query's units within r of a unit, in list order; false when there is
// none.
bool GatherAround(SortedUnitList& list, uint32_t unit, int32_t r) {
  StartQuery(list);
  if (list.count == 0 || unit == 0) return false;
  const int32_t k = list.indexOf[UnitSlot(unit)];
  if (k < 0) return false;
  // The centre is the unit's present position, while k and the keys date from the rebuild.
  const int32_t cx = UnitAt(unit).x, cy = UnitAt(unit).y;
  int32_t lo, hi;
  RangeAround(list, k, cx - r, cx + r, lo, hi);
  Collect(list, lo, hi, cx, cy, r);
  return list.resultCount != 0;
}

}  // namespace

SortedUnitList::SortedUnitList() {
  for (int32_t& index : indexOf) index = -1;
}

void UnitListsRebuild() {
  Rebuild(gUnitLists[0], [](const UnitRecord&) { return true; }, 2);
  Rebuild(gUnitLists[1], InL1, 1);
  Rebuild(gUnitLists[2], InL2, 1);
  Rebuild(gUnitLists[3], InL3, 1);
}

int32_t UnitDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return ApproxDistance(x2 - x1, y2 - y1); }

uint32_t UnitsInRadius(uint32_t unit, int32_t radius) {
  SortedUnitList& list = AllUnits();
  if (!GatherAround(list, unit, radius)) return 0;
  SortResults(list);
  return StartReading(list);
}

uint32_t UnitsInRadiusOfPoint(int32_t x, int32_t y, int32_t radius) {
  SortedUnitList& list = AllUnits();
  StartQuery(list);
  if (list.count == 0) return 0;
  const int32_t low = x - radius, high = x + radius;
  // A point has no index to start from, so the search walks from the middle entry. With keys 100,
  // 200, 300, 400 and the range 250 to 350 it starts at index 2 and steps down to 1; hi then runs
  // to 3, and entries 1 and 2 are collected.
  int32_t lo = list.count / 2;
  if (list.items[lo].key < low) {
    while (lo < list.count - 1 && list.items[lo].key < low) ++lo;
  } else {
    // May stop one entry below the range; the distance filter drops it.
    while (lo > 0 && list.items[lo].key >= low) --lo;
  }
  // Ends one past the last entry in range. If the entry at lo is already above the range, hi
  // equals lo and Collect gets an empty stretch.
  int32_t hi = lo;
  while (hi < list.count && list.items[hi].key <= high) ++hi;
  Collect(list, lo, hi - 1, x, y, radius);
  if (list.resultCount == 0) return 0;
  SortResults(list);
  return StartReading(list);
}

int32_t UnitsInRadiusGather(uint32_t unit, int32_t radius) {
  SortedUnitList& list = AllUnits();
  if (!GatherAround(list, unit, radius)) return 0;
  // As a walk to the end of the sorted entries leaves it: past the last, the
  // largest distance read last.
  list.iterating = 1;
  list.cursor = list.resultCount;
  list.lastDistance = list.results[0].distance;
  for (int32_t i = 1; i < list.resultCount; ++i)
    if (list.results[i].distance > list.lastDistance) list.lastDistance = list.results[i].distance;
  return list.resultCount;
}

const UnitQueryResult* UnitQueryResults() { return AllUnits().results; }

void UnitQueryResultsSort() {
  SortedUnitList& list = AllUnits();
  if (list.resultCount > 0) SortResults(list);
}

uint32_t NextUnitInRadius() {
  SortedUnitList& list = AllUnits();
  // Moves before testing, because the query itself has already handed out result 0.
  list.cursor += 1;
  if (!list.iterating || list.cursor >= list.resultCount) return 0;
  list.lastDistance = list.results[list.cursor].distance;
  return list.results[list.cursor].unit;
}

int32_t UnitQueryDistance() { return AllUnits().lastDistance; }

// Width and height count from the unit's position, not from the left or top edge: at (1000, 1000)
// the box -10, -20, 16, 24 covers x 990 to 1016 and y 980 to 1023. Matches stay in x order with
// distance 0, and lastDistance is left alone.
uint32_t FirstUnitInBox(SortedUnitList& list, uint32_t unit) {
  StartQuery(list);
  if (list.count == 0 || unit == 0) return 0;
  const int32_t k = list.indexOf[UnitSlot(unit)];
  if (k < 0) return 0;
  const UnitRecord& r = UnitAt(unit);
  const UnitTypeRecord& type = gUnitTypes[r.type];
  const int32_t l = type.collisionRect[0], t = type.collisionRect[1];
  const int32_t w = type.collisionRect[2], h = type.collisionRect[3];
  int32_t lo, hi;
  RangeAround(list, k, r.x + l, r.x + w, lo, hi);
  for (int32_t i = lo; i <= hi; ++i) {
    const uint32_t u = list.items[i].unit;
    const int32_t y = UnitAt(u).y;
    if (u != unit && y >= r.y + t && y < r.y + h) list.results[list.resultCount++] = {0, u};
  }
  if (list.resultCount == 0) return 0;
  list.iterating = 1;
  list.cursor = 0;
  return list.results[0].unit;
}
