/*
 * Checks the state tables at compile time and answers queries about a unit's current state. The
 * rows below state the flags and groups a second time as ranges, and the static_assert rebuilds
 * each state's entry from them, so an edit to only one side stops the build. The three query
 * functions mask or look up the state word and need a valid unit offset.
 */
#include "world/orders/state_tables.h"

#include <initializer_list>

#include "world/units/unit_pool.h"

namespace {

// The tables above, told again as the rows of states that carry each flag
// and form each group; the two must agree for every state.
struct Range {
  // Both ends are included.
  uint32_t first, last;
};

struct Row {
  uint32_t value;
  std::initializer_list<Range> states;
};

// Rows may overlap and their values are combined: state 3 lies in the rows 0x2 and 0x4, so its
// flags must be 0x6.
constexpr Row kFlagRows[] = {
    {0x1, {{1, 1}}},
    {0x2, {{2, 3},   {6, 6},   {10, 10},  {14, 14},  {18, 18},  {20, 23},  {30, 30},  {33, 34},
           {37, 37}, {42, 42}, {44, 44},  {49, 50},  {55, 56},  {62, 62},  {67, 67},  {72, 73},
           {85, 85}, {92, 92}, {97, 97},  {102, 102}, {106, 106}, {117, 117}, {127, 127}, {137, 137}}},
    {0x4, {{3, 4}, {28, 34}, {57, 58}, {100, 102}, {106, 106}}},
    {0x8, {{60, 69}}},
    {0x10, {{5, 6}, {8, 10}}},
    {0x20, {{40, 45}, {83, 88}}},
    {0x40, {{78, 78}, {81, 81}, {131, 131}}},
    {0x80, {{95, 97}}},
    {0x100, {{53, 59}}},
};

// Ranges must not overlap here, because a state has one group and a later row would overwrite an
// earlier one. States in no row, such as 110, have group 0.
constexpr Row kGroupRows[] = {
    {1, {{1, 6}}},   {2, {{8, 10}}},          {3, {{12, 14}}},  {4, {{16, 18}}},
    {5, {{20, 23}}}, {6, {{28, 34}}},         {7, {{35, 37}, {90, 92}}},
    {8, {{40, 45}, {83, 88}}},                {9, {{48, 51}}},  {10, {{53, 58}}},
    {11, {{60, 63}}}, {12, {{65, 67}}},       {13, {{69, 69}}}, {14, {{72, 73}}},
    {15, {{77, 78}}}, {16, {{80, 81}}},       {17, {{95, 97}}}, {18, {{100, 102}}},
};

constexpr bool Holds(const Row& row, uint32_t state) {
  for (const Range& r : row.states)
    if (state >= r.first && state <= r.last) return true;
  return false;
}

constexpr bool TablesMatchRows() {
  for (uint32_t s = 0; s < STATE_COUNT; ++s) {
    uint32_t flags = 0, group = 0;
    for (const Row& row : kFlagRows)
      if (Holds(row, s)) flags |= row.value;
    for (const Row& row : kGroupRows)
      if (Holds(row, s)) group = row.value;
    if (StateFlagTable[s] != flags || StateGroupTable[s] != group) return false;
  }
  return true;
}
static_assert(TablesMatchRows(), "a state's flags or group differ from the rows that define them");

}  // namespace

uint32_t UnitOrderCode(uint32_t unit) { return UnitAt(unit).state & STATE_CODE_MASK; }
uint32_t UnitOrderFlags(uint32_t unit) { return StateFlagsOf(UnitAt(unit).state); }
uint32_t UnitOrderGroup(uint32_t unit) { return StateGroupOf(UnitAt(unit).state); }
