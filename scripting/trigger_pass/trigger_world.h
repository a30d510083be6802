// How triggers read their parameters and the world: teams, locations,
// players and units named by numbers that come from a map, each checked
// before use.
#pragma once

#include <cstdint>
#include <cstring>

#include "scripting/triggers/trigger_block.h"
#include "world/records/unit_type_record.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

inline constexpr int32_t TRIGGER_NO_PLAYER = 20;  // slot type of an empty player slot
inline constexpr int32_t TRIGGER_UPGRADES = 64;

// i32 parameter i of an action's parameter area.
inline int32_t ActionParam(const TriggerAction& a, int i) {
  int32_t v;
  std::memcpy(&v, a.params + 4 * i, 4);
  return v;
}

inline TriggerTeam* TeamAt(int32_t t) {
  return t >= 0 && t < TRIGGER_TEAMS ? &gTriggerBlock.teams[t] : nullptr;
}
inline TriggerLocation* LocationAt(int32_t l) {
  return l >= 0 && l < TRIGGER_LOCATIONS ? &gTriggerBlock.locations[l] : nullptr;
}
inline TriggerRecord* TriggerAt(int32_t t) {
  return t >= 0 && t < TRIGGER_COUNT ? &gTriggerBlock.triggers[t] : nullptr;
}
inline bool PlayerValid(int32_t p) { return p >= 0 && p < PLAYER_COUNT; }
inline bool PlayerEmpty(int32_t p) { return gPlayerSlots.types[p] == TRIGGER_NO_PLAYER; }
// A player number that names an occupied slot.
inline bool PlayerPresent(int32_t p) { return PlayerValid(p) && !PlayerEmpty(p); }
// An owner number of the slot table (players 0-7 and the neutral owners
// 8-19), whose rows hold resources and a slot type.
inline bool OwnerSlotValid(int32_t p) { return p >= 0 && p < PLAYER_SETUP_SLOTS; }
// An owner whose slot is not empty: neutral owners create units too.
inline bool OwnerPresent(int32_t p) { return OwnerSlotValid(p) && gPlayerSlots.types[p] != TRIGGER_NO_PLAYER; }
inline bool UnitTypeValid(int32_t t) { return t >= 0 && t < UNIT_TYPE_COUNT; }

// The pool offset of a team's member number; 0 for an empty slot or a
// number outside the pool.
inline uint32_t MemberUnit(int32_t number) {
  return number > 0 && number < static_cast<int32_t>(UNIT_POOL_SLOTS) ? static_cast<uint32_t>(number) * UNIT_RECORD_SIZE
                                                                      : 0;
}
inline bool UnitLiving(uint32_t unit) { return (UnitAt(unit).life & LIFE_DEAD) == 0; }
inline bool UnitInside(uint32_t unit) { return (UnitAt(unit).life & LIFE_OUT_OF_WORLD) != 0; }

// The team's first member (slot 0) when it names a unit, else 0.
inline uint32_t FirstMember(const TriggerTeam& t) { return MemberUnit(t.members[0]); }

// Calls f(unit) for every member slot that names a unit.
template <class F>
void ForMembers(const TriggerTeam& t, F f) {
  for (int32_t m : t.members)
    if (uint32_t u = MemberUnit(m)) f(u);
}

// Calls f(unit) for every unit of the live list, reading `next` first.
template <class F>
void ForLiveUnits(F f) {
  for (uint32_t u = gMapHeaderBlock.unitLive; UnitOffsetValid(u);) {
    const uint32_t next = UnitAt(u).next;
    f(u);
    u = next;
  }
}

// Edges included.
inline bool PointInLocation(const TriggerLocation& l, int32_t x, int32_t y) {
  return l.left <= x && x <= l.right && l.top <= y && y <= l.bottom;
}
inline bool UnitInLocation(const TriggerLocation& l, uint32_t unit) {
  return PointInLocation(l, UnitAt(unit).x, UnitAt(unit).y);
}
// The unit's box, its position plus the type's four box offsets (left, top,
// right, bottom), lies strictly inside the location.
inline bool UnitBoxInLocation(const TriggerLocation& l, uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  if (u.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return false;
  const UnitTypeRecord& t = gUnitTypes[u.type];
  return l.left < u.x + t.selectRect[0] && u.x + t.selectRect[2] < l.right && l.top < u.y + t.selectRect[1] &&
         u.y + t.selectRect[3] < l.bottom;
}
inline void LocationCentre(const TriggerLocation& l, int32_t& x, int32_t& y) {
  x = (l.left + l.right) / 2;
  y = (l.top + l.bottom) / 2;
}
