// What the panel reads of the world and the local player: the live units,
// who the local player is and whether it sees every player's panel.
#pragma once

#include <cstdint>

#include "game/render/local_player.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

// The local player observes or watches a replay: it sees the panels of
// every player's units.
bool PanelSeesAll();

// Runs fn(unit) for each unit of the list starting at `head`, in list
// order; a broken list (a bad offset or a cycle) ends the walk.
template <typename Fn>
void ForEachUnitFrom(uint32_t head, Fn fn) {
  uint32_t u = head;
  for (uint32_t steps = 0; u != 0 && steps < UNIT_POOL_SLOTS && UnitOffsetValid(u); ++steps) {
    const uint32_t next = UnitAt(u).next;
    fn(u);
    u = next;
  }
}
template <typename Fn>
void ForEachLiveUnit(Fn fn) {
  ForEachUnitFrom(gMapHeaderBlock.unitLive, fn);
}

inline constexpr uint32_t UNIT_SELECTED = 0x80;
inline uint32_t UnitStateNumber(const UnitRecord& r) { return r.state & 0xFFFFFF; }
// States of a building that trains (80, 81), researches (77, 78) or makes an item (130, 131).
inline bool BuildingProduces(const UnitRecord& r) {
  const uint32_t s = UnitStateNumber(r);
  return s == 80 || s == 81 || s == 77 || s == 78 || s == 130 || s == 131;
}

// What button 429-435 shows of a unit: for 429 the item standing for the
// carried amount (1 up to 100, 2 up to 500, 3 up to 1000, 4 above; 0 for
// none), for 430-435 the item of the weapon, armour and four item slots.
inline int32_t CarriedAmountItem(int32_t amount) {
  return amount <= 0 ? 0 : amount <= 100 ? 1 : amount <= 500 ? 2 : amount <= 1000 ? 3 : 4;
}
inline int32_t EquipmentItem(const UnitRecord& r, uint32_t id) {
  switch (id) {
    case 429: return CarriedAmountItem(r.progress);
    case 430: return r.weaponItem;
    case 431: return r.armourItem;
    case 432: case 433: case 434: case 435: return r.bag[id - 432];
    default: return 0;
  }
}
