// The world as tests start from it: a fresh header block, unit pool and
// map-object pool, empty map layers and fog grids, players with nothing set,
// no unit types, and a map of the given size in cells.
#pragma once

#include <cstring>

#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/map_objects/map_object_pool.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

inline void EmptyWorld(int32_t width, int32_t height) {
  MapHeaderBlockReset();
  UnitPoolFresh();
  MapObjectPoolFresh();
  MapLayersClear();
  FogGridsClear();
  PlayerSlotsReset();
  std::memset(gUnitTypes, 0, sizeof gUnitTypes);
  gMapProperties = {};
  gMapProperties.width = width;
  gMapProperties.height = height;
}
