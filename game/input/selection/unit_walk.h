// Walks over the world's lists that never leave the pools: a walk stops at a
// link that names no record and after a pool's length of steps.
#pragma once

#include <cstdint>

#include "world/map_objects/map_object_pool.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

// Calls f(unit) for each unit of the list from `head`; f returns true to stop.
template <typename F>
uint32_t WalkUnits(uint32_t head, F f) {
  uint32_t unit = head;
  for (uint32_t steps = 0; steps < UNIT_POOL_SLOTS && UnitOffsetValid(unit); ++steps) {
    const uint32_t next = UnitAt(unit).next;
    if (f(unit)) return unit;
    unit = next;
  }
  return 0;
}
template <typename F>
uint32_t WalkLive(F f) { return WalkUnits(gMapHeaderBlock.unitLive, f); }

template <typename F>
uint32_t WalkMapObjects(F f) {
  uint32_t object = gMapHeaderBlock.mapObjectActive;
  for (uint32_t steps = 0; steps < MAP_OBJECT_SLOTS && MapObjectOffsetValid(object); ++steps) {
    if (f(object)) return object;
    object = MapObjectAt(object).next;
  }
  return 0;
}
