/*
 * Prepares header blocks: a new map's block is zeroed whole before its few non-zero fields are
 * set, so reserved bytes start at 0.
 */
#include "world/state/map_header_block.h"

#include <cstring>

MapHeaderBlock gMapHeaderBlock;

void MapHeaderBlockNewMap(MapHeaderBlock& block) {
  std::memset(&block, 0, sizeof block);
  std::memcpy(block.magic, "VORN", 4);
  block.version = MAP_HEADER_VERSION;
  block.unitFree = 464;
  block.localRandom.seed = 1;
  block.localRandom.bound = 5;
}

void MapHeaderBlockReset() { std::memset(&gMapHeaderBlock, 0, sizeof gMapHeaderBlock); }
