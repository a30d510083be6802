/*
 * Keeps the editor's unit selection and the trigger block's teams and locations. The selection is
 * a flag bit in each unit record; teams are filled from it and can set it again, holding pool
 * numbers (record offset / UNIT_RECORD_SIZE) with 0 for an empty place. Locations are rectangles
 * stored by two corners in whatever order they were set, which GetLocationRect puts right for hit
 * tests. Creating and deleting must keep teamCount and locationCount in step with the inUse marks.
 */
#include "landwright/editor/app/map_selection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/cp949/cp949.h"
#include "scripting/triggers/trigger_block.h"
#include "world/effects/magic_kinds.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_create.h"

namespace {

bool Selected(uint32_t u) { return (UnitAt(u).selection & UNIT_EDITOR_SELECTED) != 0; }

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < TRIGGER_LOCATIONS; }

// Stops at the first NUL and keeps at most 31 bytes, so the zero fill always leaves a terminator.
// The name must not point into the field itself, which is wiped before the copy.
void StoreName(char (&field)[32], std::string_view name) {
  const std::string_view kept = plat::cp949::CutToBytes(name.substr(0, name.find('\0')), sizeof field - 1);
  std::memset(field, 0, sizeof field);
  std::memcpy(field, kept.data(), kept.size());
}

// The selected live units in list order, the first 64 kept.
void FillTeamFromSelection(TriggerTeam& team) {
  // The places past memberCount must be 0, since other code walks the whole array and takes 0 as
  // empty.
  std::fill(std::begin(team.members), std::end(team.members), 0);
  int32_t n = 0;
  ForEachLiveUnit([&](uint32_t u) {
    if (Selected(u) && n < TEAM_SLOTS) team.members[n++] = static_cast<int32_t>(u / UNIT_RECORD_SIZE);
  });
  team.memberCount = n;
}

}  // namespace

MapRect Normalised(const MapRect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

// Without add, the flag is cleared before the type test, so a unit of unknown type is deselected
// too. Edges are inclusive, so a click, a rectangle of no size, still selects the unit under it.
void SelectUnitsIn(const MapRect& rect, bool add) {
  const MapRect r = Normalised(rect);
  ForEachLiveUnit([&](uint32_t u) {
    UnitRecord& unit = UnitAt(u);
    if (!add) unit.selection &= ~UNIT_EDITOR_SELECTED;
    if (unit.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return;
    const UnitTypeRecord& t = gUnitTypes[unit.type];
    const int32_t l = unit.x + t.selectRect[0], tp = unit.y + t.selectRect[1];
    const int32_t rt = l + t.selectRect[2], b = tp + t.selectRect[3];
    if (l <= r.right && rt >= r.left && tp <= r.bottom && b >= r.top) unit.selection |= UNIT_EDITOR_SELECTED;
  });
}

int32_t SelectedUnitCount() {
  int32_t n = 0;
  ForEachLiveUnit([&](uint32_t u) { n += Selected(u) ? 1 : 0; });
  return n;
}

// teamPosition counts along the teams in use and is not a slot; TriggerNthUsedTeam translates it,
// and its answer is range-checked before it indexes the block.
bool SetTeamFromSelection(int32_t teamPosition) {
  if (TriggerCountUsedTeams(TRIGGER_TEAMS) == 0) return false;
  const int32_t slot = TriggerNthUsedTeam(teamPosition);
  if (slot < 0 || slot >= TRIGGER_TEAMS) return false;
  TriggerTeam& team = gTriggerBlock.teams[slot];
  FillTeamFromSelection(team);
  return true;
}

namespace {

bool ValidTeam(int32_t slot) { return slot >= 0 && slot < TRIGGER_TEAMS; }

}  // namespace

// The slot must be a free one: the count goes up without a look at inUse.
bool CreateTeamFromSelection(int32_t slot, std::string_view name) {
  if (!ValidTeam(slot) || static_cast<int32_t>(gTriggerBlock.teamCount) >= TRIGGER_TEAMS) return false;
  TriggerTeam& team = gTriggerBlock.teams[slot];
  team.inUse = 1;
  StoreName(team.name, name);
  FillTeamFromSelection(team);
  ++gTriggerBlock.teamCount;
  return true;
}

void RenameTeam(int32_t slot, std::string_view name) {
  if (ValidTeam(slot)) StoreName(gTriggerBlock.teams[slot].name, name);
}

// The inUse test keeps a second delete from lowering the count again. Name and members stay in the
// slot.
void DeleteTeam(int32_t slot) {
  if (!ValidTeam(slot) || !gTriggerBlock.teams[slot].inUse) return;
  gTriggerBlock.teams[slot].inUse = 0;
  if (gTriggerBlock.teamCount > 0) --gTriggerBlock.teamCount;
}

// The old selection is dropped even when the call then fails, while x and y are set only on
// success. They receive the members' mean position, summed in 64 bits so that large coordinates
// cannot overflow.
bool SelectTeamUnits(int32_t slot, int32_t& x, int32_t& y) {
  ForEachLiveUnit([](uint32_t u) { UnitAt(u).selection &= ~UNIT_EDITOR_SELECTED; });
  if (!ValidTeam(slot)) return false;
  const TriggerTeam& team = gTriggerBlock.teams[slot];
  if (team.memberCount <= 0) return false;
  int64_t sumX = 0, sumY = 0;
  for (const int32_t member : team.members) {
    // A team from a map or trigger file may name any number: only numbers
    // of the unit pool name a unit, as in the game's trigger pass.
    if (member <= 0 || member >= static_cast<int32_t>(UNIT_POOL_SLOTS)) continue;
    UnitRecord& unit = UnitAt(static_cast<uint32_t>(member) * UNIT_RECORD_SIZE);
    unit.selection |= UNIT_EDITOR_SELECTED;
    sumX += unit.x;
    sumY += unit.y;
  }
  x = static_cast<int32_t>(sumX / team.memberCount);
  y = static_cast<int32_t>(sumY / team.memberCount);
  return true;
}

// Without this a later unit in the same pool slot would count as a team member. The loop goes on
// after a match, so a number listed twice is cleared twice and counted down twice. Gaps stay where
// they arise; the members are not moved up.
void RemoveUnitAndTeamSlots(uint32_t unit) {
  const int32_t number = static_cast<int32_t>(unit / UNIT_RECORD_SIZE);
  UnitRemove(unit);
  for (TriggerTeam& team : gTriggerBlock.teams) {
    if (!team.inUse) continue;
    for (int32_t& member : team.members) {
      if (member != number) continue;
      member = 0;
      --team.memberCount;
    }
  }
}

void DeleteSelectedUnits() {
  ForEachLiveUnit([](uint32_t u) {
    if (Selected(u)) RemoveUnitAndTeamSlots(u);
  });
}

// An invalid slot gives an all-zero rectangle.
MapRect GetLocationRect(int32_t slot) {
  if (!ValidSlot(slot)) return {};
  const TriggerLocation& l = gTriggerBlock.locations[slot];
  return Normalised({l.left, l.top, l.right, l.bottom});
}

// The corners are stored as given, so dragging corner 2 up or left past corner 1 is allowed;
// neither setter swaps them.
void SetLocationCorner1(int32_t slot, int32_t x, int32_t y) {
  if (!ValidSlot(slot)) return;
  gTriggerBlock.locations[slot].left = x;
  gTriggerBlock.locations[slot].top = y;
}

void SetLocationCorner2(int32_t slot, int32_t x, int32_t y) {
  if (!ValidSlot(slot)) return;
  gTriggerBlock.locations[slot].right = x;
  gTriggerBlock.locations[slot].bottom = y;
}

// Edges count as inside, and where locations overlap the lowest slot wins.
int32_t LocationAt(int32_t x, int32_t y) {
  for (int32_t s = 0; s < TRIGGER_LOCATIONS; ++s) {
    if (!gTriggerBlock.locations[s].inUse) continue;
    const MapRect r = GetLocationRect(s);
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return s;
  }
  return -1;
}

// Uses the corners as stored, so a location with left 64 and right 32 contains no point here,
// though LocationAt finds it.
int32_t LocationStrictlyAt(int32_t x, int32_t y) {
  for (int32_t s = 0; s < TRIGGER_LOCATIONS; ++s) {
    const TriggerLocation& l = gTriggerBlock.locations[s];
    if (l.inUse && l.left < x && x < l.right && l.top < y && y < l.bottom) return s;
  }
  return -1;
}

// Returns the new slot, or -1 when all are taken. The box is 32 pixels each way from (gx, gy), and
// slot 0 with prefix "Area" is named "Area 1".
int32_t CreateLocation(int32_t gx, int32_t gy, std::string_view prefix) {
  if (static_cast<int32_t>(gTriggerBlock.locationCount) >= TRIGGER_LOCATIONS) return -1;
  const int32_t slot = TriggerFirstFreeLocation();
  if (!ValidSlot(slot)) return -1;
  ++gTriggerBlock.locationCount;
  TriggerLocation& l = gTriggerBlock.locations[slot];
  l.inUse = 1;
  SetLocationCorner1(slot, gx, gy);
  SetLocationCorner2(slot, gx + 32, gy + 32);
  char number[16];
  std::snprintf(number, sizeof number, " %d", slot + 1);
  // The prefix is cut at its NUL first; otherwise StoreName would stop there and lose the number.
  RenameLocation(slot, std::string(prefix.substr(0, prefix.find('\0'))) + number);
  return slot;
}

void RenameLocation(int32_t slot, std::string_view name) {
  if (ValidSlot(slot)) StoreName(gTriggerBlock.locations[slot].name, name);
}

// Both corners move by the same amount, so the size and the corner order are kept. Nothing holds
// the result to the map.
void MoveLocation(int32_t slot, int32_t dx, int32_t dy) {
  if (!ValidSlot(slot)) return;
  TriggerLocation& l = gTriggerBlock.locations[slot];
  l.left += dx;
  l.right += dx;
  l.top += dy;
  l.bottom += dy;
}

// False for a slot already free, so the count falls once per location.
bool DeleteLocation(int32_t slot) {
  if (!ValidSlot(slot) || !gTriggerBlock.locations[slot].inUse) return false;
  gTriggerBlock.locations[slot].inUse = 0;
  if (gTriggerBlock.locationCount > 0) --gTriggerBlock.locationCount;
  return true;
}

// Corners are tested before edges, because a point near a corner is also near two edges and would
// otherwise get a one-way cursor. In a box narrower than two margins a point can be near both
// sides; the NWSE test comes first and wins.
LocationHover HoverLocation(int32_t x, int32_t y) {
  const int32_t slot = LocationAt(x, y);
  if (slot < 0) return {LocationCursor::Arrow, 2};
  const MapRect r = GetLocationRect(slot);
  const int32_t m = LOCATION_CURSOR_MARGIN;
  const bool nearLeft = x <= r.left + m, nearRight = x >= r.right - m;
  const bool nearTop = y <= r.top + m, nearBottom = y >= r.bottom - m;
  if ((nearLeft && nearTop) || (nearRight && nearBottom)) return {LocationCursor::SizeNWSE, 0};
  if ((nearLeft && nearBottom) || (nearRight && nearTop)) return {LocationCursor::SizeNESW, 0};
  if (nearTop || nearBottom) return {LocationCursor::SizeNS, 0};
  if (nearLeft || nearRight) return {LocationCursor::SizeWE, 0};
  return {LocationCursor::SizeAll, 1};
}
