// The small world the computer players' fuzzers run in: open ground of
// 32 x 32 cells, two computer players of tribes 0 and 1 with a main
// building and a fighter each, and the direction tables built.
#pragma once

#include <cstring>

#include "scripting/ai/ai_hooks.h"
#include "scripting/ai_script/ai_script.h"
#include "scripting/ai_state/ai_state.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/path/path_search.h"
#include "world/services/direction_tables.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"

inline void AiFuzzWorld() {
  constexpr uint32_t kHeight = 2u << 26;
  EmptyWorld(32, 32);
  gMapHeaderBlock.gameRandom.seed = 99;
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) gMapTerrain[i] = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE | kHeight;
  gSpawnHeight = kHeight;
  gCurrentBuilder = 0;
  gWorldEditorBuild = false;
  PathInit(32, 32);
  DirectionTablesBuild(gDirectionTable16, gDirectionTable8);
  AiScriptsReset();
  AiHooksReset();
  for (int32_t t : {0, 1, 7, 17, 18}) {
    UnitTypeRecord& r = gUnitTypes[t];
    r.version = 100;
    r.hp = 40, r.op = 5, r.dp = 2;
    r.commandFlags = 0x20;
    r.moveType = MOVE_CLASS_LAND;
  }
  for (int32_t t : {96, 112}) {
    UnitTypeRecord& r = gUnitTypes[t];
    r.version = 100;
    r.unitKind = UNIT_KIND_BUILDING;
    r.moveType = MOVE_CLASS_BUILDING;
    r.gridWidth = r.gridHeight = 3;
    r.hp = 500;
  }
  for (int p = 0; p < 2; ++p) {
    gPlayerSlots.types[p] = 1;
    gPlayerSlots.tribes[p] = p;
    gPlayerSlots.allianceMask[p] = 1u << p;
    gPlayerSlots.startLocations[p] = StartLocation{(4 + 20 * p) * 32, 4 * 32};
    UnitCreate(96 + 16 * p, p, (4 + 20 * p) * 32, 4 * 32);
    UnitCreate(1 + 17 * p, p, (4 + 20 * p) * 32, 12 * 32);
  }
}
