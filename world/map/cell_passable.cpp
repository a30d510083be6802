/*
 * Judges cells by a unit's movement rule; pixels become 32-pixel cells through unsigned shifts, so
 * -1 turns into 134,217,727 and fails the bounds test.
 */
#include "world/map/cell_passable.h"

#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

int32_t UnitMoveClass(uint32_t unit) { return gUnitTypes[UnitAt(unit).type].moveType; }

CellPassRule CellPassRuleForUnit(uint32_t unit) { return {UnitMoveClass(unit), (UnitAt(unit).moveFlags & 1) != 0}; }

bool CellPassableForUnit(uint32_t unit, MapPoint p) {
  return CellPassable(CellPassRuleForUnit(unit), static_cast<uint32_t>(p.x) >> 5, static_cast<uint32_t>(p.y) >> 5);
}
