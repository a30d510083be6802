// Four lists of live units sorted by x, rebuilt once per simulation step, and
// the radius and box queries that narrow to an x range by the sort order and
// filter the rest. Keys are the x positions at the rebuild; the y and
// distance filters read current positions, so a unit that moved since the
// rebuild is found by its old x. Units created during a tick are in no list
// until the next rebuild, and removed ones may still be listed.
#pragma once

#include <cstdint>

struct SortedUnitEntry {
  int32_t key;  // x at the rebuild
  uint32_t unit;
};

struct UnitQueryResult {
  int32_t distance;
  uint32_t unit;
};

class SortedUnitList {
 public:
  static constexpr int32_t capacity = 2048;

  SortedUnitList();

  int32_t count = 0;
  SortedUnitEntry items[capacity];
  int32_t indexOf[capacity];  // by pool slot: index in items, -1 when absent
  int32_t resultCount = 0;
  UnitQueryResult results[capacity];
  int32_t iterating = 0;  // 1 after a query that found something
  int32_t cursor = 0;     // index of the result returned last
  int32_t lastDistance = 0;  // distance of the unit a radius query returned last
};

// L0 every live unit; L1 units that are neither buildings nor Sky units and
// not gathering or stepping aside; L2 the same classes, not idle and not
// gathering; L3 Sky units. All collected in live-list order.
inline constexpr int UNIT_LIST_COUNT = 4;
extern SortedUnitList gUnitLists[UNIT_LIST_COUNT];

void UnitListsRebuild();

// On L0: the nearest unit within radius of a unit (itself first, at distance
// 0) or of a point, and the next ones, nearest first; 0 when there is none.
uint32_t UnitsInRadius(uint32_t unit, int32_t radius);
uint32_t UnitsInRadiusOfPoint(int32_t x, int32_t y, int32_t radius);
uint32_t NextUnitInRadius();
// The distance of the unit the last of these three returned.
int32_t UnitQueryDistance();
// The same radius query around a unit gathered without its nearest-first
// order, for a caller whose choice needs that order only between candidates
// at equal distances: the count of units found; their entries in
// UnitQueryResults(); the query then stands as after its last unit was read.
// UnitQueryResultsSort() puts the entries into the order UnitsInRadius gives.
int32_t UnitsInRadiusGather(uint32_t unit, int32_t radius);
const UnitQueryResult* UnitQueryResults();
void UnitQueryResultsSort();

// On L1, L2 or L3: the first other unit whose key lies in [x + l, x + w] and
// whose y lies in [y + t, y + h), with (l, t, w, h) the unit's type collision
// box; 0 when there is none or the unit is not on the list.
uint32_t FirstUnitInBox(SortedUnitList& list, uint32_t unit);

int32_t UnitDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
