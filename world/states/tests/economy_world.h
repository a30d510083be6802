// The walking world with what workers and transports need: a finished main
// building of owner 0, resource objects on the map, a worker type with a
// harvest time, the remote worker type, and a step of the whole world.
#pragma once

#include "world/map/resource_cells.h"
#include "world/movement/tests/walk_world.h"
#include "world/update/world_update.h"

class EconomyWorld : public WalkWorld {
 protected:
  static constexpr uint32_t kMainBuilding = 96, kRemote = REMOTE_WORKER_TYPE;
  static constexpr int32_t kHarvestTicks = 10;

  void SetUp() override {
    WalkWorld::SetUp();
    gUnitTypes[kWalker].aniLength[4] = kHarvestTicks;
    SetWalker(kRemote, MOVE_CLASS_LAND, 3);
    gUnitTypes[kRemote].groundRange = 200;
    gUnitTypes[kRemote].attackPoints[0] = 5;
    UnitTypeRecord& home = gUnitTypes[kMainBuilding];
    home.moveType = MOVE_CLASS_BUILDING;
    home.unitKind = UNIT_KIND_BUILDING;
    home.gridWidth = home.gridHeight = 2;
    const int32_t box[4] = {0, 0, 64, 64};
    std::memcpy(home.collisionRect, box, sizeof box);
    std::memcpy(home.selectRect, box, sizeof box);
  }

  static uint32_t& Objects(int32_t cx, int32_t cy) { return gMapObjects[MapCellIndex(cx, cy)]; }
  static uint32_t Resource(int32_t amount) {
    return (OBJECT_KIND_RESOURCE << 8) | (static_cast<uint32_t>(amount) << OBJECT_AMOUNT_SHIFT);
  }
  static int32_t AmountAt(int32_t cx, int32_t cy) { return ObjectAmount(Objects(cx, cy)); }
  static uint32_t State(uint32_t unit) { return UnitAt(unit).state & STATE_CODE_MASK; }
  static void Step() {
    gMapHeaderBlock.tick += 1;
    UnitListsRebuild();
    WorldUpdate();
  }
  // Steps the world until the unit is in `state`; false after `limit` steps.
  static bool StepUntil(uint32_t unit, uint32_t state, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (State(unit) == state) return true;
      Step();
    }
    return State(unit) == state;
  }
};
