/*
 * Moves overlapping units apart. GroundSeparate and AirSeparate skip idle units and share
 * PushAway, which finds the first overlapping unit in one list and tries a single one-pixel step
 * away from it; they differ in the list and in the test for the new position. OverlapToStepAside
 * moves nothing itself: it only sets the state and target.
 */
#include "world/movement/separation.h"

#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/map/cell_queries.h"
#include "world/orders/state_numbers.h"
#include "world/orders/state_tables.h"
#include "world/random/game_random.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/sorted_unit_list.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr StepVector kSteps[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
constexpr int kGroundList = 2, kSkyList = 3, kStandingList = 1;

bool InsideMap(int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < gMapProperties.width * MAP_CELL_PIXELS && y < gMapProperties.height * MAP_CELL_PIXELS;
}

// The cell test of a push: the class's terrain bits, no object, no footprint.
bool PushCellAllows(int32_t moveClass, int32_t x, int32_t y) {
  // The indexes are not checked here, so InsideMap must have accepted the point first.
  const int c = MapCellIndex(x >> 5, y >> 5);
  const uint32_t terrain = gMapTerrain[c];
  bool ground;
  if (moveClass == MOVE_CLASS_WATER) ground = terrain & TERRAIN_WATER_PASSABLE;
  else if (moveClass == MOVE_CLASS_FLY) ground = terrain & (TERRAIN_GROUND_PASSABLE | TERRAIN_WATER_PASSABLE);
  else ground = terrain & TERRAIN_GROUND_PASSABLE;
  return ground && ObjectKind(gMapObjects[c]) == 0 && !(gFogGrid1[c] & FOG_FOOTPRINT);
}

// A refused push is dropped without trying another direction. The caller's test runs only for
// points inside the map.
template <class Allows>
void PushAway(uint32_t unit, int list, Allows allows) {
  const uint32_t other = FirstUnitInBox(gUnitLists[list], unit);
  if (other == 0) return;
  UnitRecord& u = UnitAt(unit);
  const UnitRecord& o = UnitAt(other);
  uint32_t d = static_cast<uint32_t>(DirectionTo(unit, {o.x, o.y}));
  // Without a random direction, two units on the same point would have no way to part. The draw is
  // spent even if the push is then refused.
  if (d == 0) d = GameRandom(8) + 1;
  // Direction 1 (up) turns into 5 (down), and 5 back into 1. A diagonal push moves one pixel on
  // both axes.
  const StepVector s = DirectionStep(OppositeDirection(d));
  const int32_t x = u.x + s.x, y = u.y + s.y;
  if (!InsideMap(x, y) || !allows(x, y)) return;
  u.x = x;
  u.y = y;
}

}  // namespace

StepVector DirectionStep(uint32_t direction) {
  // Direction 0 wraps to a huge unsigned value and so gets the zero step.
  return direction - 1 < 8 ? kSteps[direction - 1] : StepVector{0, 0};
}

void GroundSeparate(uint32_t unit) {
  if (UnitOrderFlags(unit) & STATE_FLAG_IDLE) return;
  const int32_t moveClass = gUnitTypes[UnitAt(unit).type].moveType;
  PushAway(unit, kGroundList, [&](int32_t x, int32_t y) { return PushCellAllows(moveClass, x, y); });
}

void AirSeparate(uint32_t unit) {
  if (UnitOrderFlags(unit) & STATE_FLAG_IDLE) return;
  PushAway(unit, kSkyList, [](int32_t, int32_t) { return true; });
}

bool OverlapToStepAside(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const int32_t moveClass = gUnitTypes[u.type].moveType;
  if (moveClass == MOVE_CLASS_SKY || moveClass == MOVE_CLASS_BUILDING) return false;
  constexpr uint32_t kBusyLife = LIFE_EFFECT_5 | LIFE_EFFECT_6 | LIFE_OUT_OF_WORLD | LIFE_EFFECT_17 | LIFE_EFFECT_27;
  if ((u.state & STATE_KILL_REQUEST) || (u.life & kBusyLife)) return false;
  const uint32_t other = FirstUnitInBox(gUnitLists[kStandingList], unit);
  if (other == 0) return false;
  const uint32_t otherState = UnitAt(other).state;
  // If the other unit is already making room, this one stays, so the two do not both leave. Only
  // the first overlapping unit is looked at.
  if (otherState == STATE_STEP_ASIDE || otherState == STATE_STEPPING) return false;
  u.state = STATE_STEP_ASIDE;
  // Replaces whatever target the unit had.
  u.target = other;
  return true;
}
