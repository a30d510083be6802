/*
 * Defines the three fog grids and zeroes them together, leaving every cell unexplored and unseen.
 */
#include "world/fog/fog_grids.h"

#include <cstring>

uint32_t gFogGrid1[MAP_LAYER_WORDS];
uint32_t gFogGrid2[MAP_LAYER_WORDS];
uint32_t gFogGrid3[MAP_LAYER_WORDS];

void FogGridsClear() {
  std::memset(gFogGrid1, 0, sizeof gFogGrid1);
  std::memset(gFogGrid2, 0, sizeof gFogGrid2);
  std::memset(gFogGrid3, 0, sizeof gFogGrid3);
}
