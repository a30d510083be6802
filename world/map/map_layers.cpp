/*
 * Holds the storage of the four cell layers and zeroes each one whole, cells beyond the current
 * map's size included.
 */
#include "world/map/map_layers.h"

#include <cstring>

uint32_t gMapTerrain[MAP_LAYER_WORDS];
uint32_t gMapBrushes[MAP_LAYER_WORDS];
uint32_t gMapObjects[MAP_LAYER_WORDS];
uint32_t gMapSeenObjects[MAP_LAYER_WORDS];

void MapLayersClear() {
  std::memset(gMapTerrain, 0, sizeof gMapTerrain);
  std::memset(gMapBrushes, 0, sizeof gMapBrushes);
  std::memset(gMapObjects, 0, sizeof gMapObjects);
  std::memset(gMapSeenObjects, 0, sizeof gMapSeenObjects);
}
