/*
 * Assigns, selects and cycles unit groups by walking the live-unit list and reading or rewriting
 * the group bits in each unit's selection word. The passes share ForLiveUnits, whose visitor
 * returns false to stop early. GroupKey and GroupCycle both select through GroupSelect, and a
 * quick repeat of a group key goes on to GroupCentre.
 */
#include "game/input/control_groups.h"

#include <algorithm>
#include <climits>

#include "game/input/layout_calls.h"
#include "game/input/outside_calls.h"
#include "game/input/selection_calls.h"
#include "game/interface/input_state.h"
#include "platform/clock/clock.h"
#include "w95_lib/input/input_state.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kGroupCount = 15;

template <typename Visit>
void ForLiveUnits(Visit visit) {
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0;) {
    if (!UnitOffsetValid(u)) return;
    UnitRecord& r = UnitAt(u);
    // Read before the visit, so the walk continues along the old link whatever the visitor does to
    // the record.
    const uint32_t next = r.next;
    if (!visit(u, r)) return;
    u = next;
  }
}

uint32_t GroupOf(const UnitRecord& r) { return r.selection & SELECTION_GROUP; }
bool Selected(const UnitRecord& r) { return (r.selection & SELECTION_SELECTED) != 0; }

bool OwnPrimary() {
  const uint32_t primary = gInputSelectionCalls.primaryUnit();
  return primary != 0 && UnitOffsetValid(primary) && UnitAt(primary).owner == gPlayerSlots.userPlayer;
}

}  // namespace

void GroupSelect(uint32_t group) {
  InputSelectionCalls& s = gInputSelectionCalls;
  s.panelListReset();
  s.selectionClear();
  s.pickStateClear();
  int32_t taken = 0;
  int64_t best = INT64_MIN;
  ForLiveUnits([&](uint32_t u, UnitRecord& r) {
    if (GroupOf(r) != group || (r.life & LIFE_OUT_OF_WORLD) != 0) return true;
    s.selectionAdd(u);
    const int64_t score = s.primaryScore(u);
    // Strictly greater, so on equal scores the unit met first stays primary.
    if (score > best) {
      best = score;
      s.setPrimaryUnit(u);
    }
    // The 14th unit ends the walk, so units further down the list are not weighed as primary
    // either.
    return ++taken < GROUP_SELECT_LIMIT;
  });
  const uint32_t primary = s.primaryUnit();
  if (primary != 0) gInputOutsideCalls.playUnitSelectSound(primary);
}

void GroupCycle() {
  uint32_t exists = 0;  // bit g: group g is in use
  uint32_t low = UINT32_MAX, high = 0;
  ForLiveUnits([&](uint32_t, UnitRecord& r) {
    const uint32_t g = GroupOf(r);
    if (g == 0 || r.owner != gPlayerSlots.userPlayer) return true;
    exists |= 1u << g;
    if (Selected(r)) {
      low = std::min(low, g);
      high = std::max(high, g);
    }
    return true;
  });
  if (exists == 0) return;
  // True when the selected own units that have a group all share one; selected units without a
  // group do not count. A mixed or empty selection falls through to the smallest group.
  if (low != UINT32_MAX && low == high) {
    for (uint32_t step = 1; step < kGroupCount; ++step) {
      // Wraps within 1 to 15: from group 14, step 1 gives 15 and step 2 gives 1. Steps 1 to 14
      // reach every other group once.
      const uint32_t g = (low - 1 + step) % kGroupCount + 1;
      if (exists & (1u << g)) {
        GroupSelect(g);
        return;
      }
    }
    return;  // the selection's group is the only one
  }
  for (uint32_t g = 1; g <= kGroupCount; ++g) {
    if (exists & (1u << g)) {
      GroupSelect(g);
      return;
    }
  }
}

void GroupCentre() {
  int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
  bool any = false;
  ForLiveUnits([&](uint32_t, UnitRecord& r) {
    if (!Selected(r)) return true;
    any = true;
    minX = std::min(minX, r.x);
    maxX = std::max(maxX, r.x);
    minY = std::min(minY, r.y);
    maxY = std::max(maxY, r.y);
    return true;
  });
  // Adding half the width to the minimum avoids summing two large coordinates. Without a selected
  // unit the limits still hold their start values, hence the test.
  if (any) gInputLayoutCalls.viewCentreOn(minX + (maxX - minX) / 2, minY + (maxY - minY) / 2);
}

void GroupKey(uint32_t group) {
  if (InputKeyDown(kScanCtrl)) {
    if (!OwnPrimary()) return;
    // The old members are released first; after the second pass this would strip the units just
    // assigned. A selected unit that was in another group moves out of it.
    ForLiveUnits([&](uint32_t, UnitRecord& r) {
      if (GroupOf(r) == group) r.selection &= ~SELECTION_GROUP;
      return true;
    });
    ForLiveUnits([&](uint32_t, UnitRecord& r) {
      if (Selected(r)) r.selection = (r.selection & ~SELECTION_GROUP) | group;
      return true;
    });
    return;
  }
  GroupSelect(group);
  if (gInputSelectionCalls.primaryUnit() == 0) return;
  const uint32_t now = plat::ActiveClock().Now();
  // The unsigned difference stays right when the clock wraps: 100 minus 0xFFFFFF9C is 200. The
  // time is stored after centring too, so a quick third press centres again.
  if (group == gLastGroupKey && now - gLastGroupTime <= GROUP_DOUBLE_PRESS_MS) GroupCentre();
  gLastGroupKey = group;
  gLastGroupTime = now;
}
