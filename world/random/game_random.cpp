/*
 * Draws a value below the bound from the stored seed plus the tick; a zero bound leaves the seed
 * alone.
 */
#include "world/random/game_random.h"

#include "platform/records/packed.h"
#include "world/state/map_header_block.h"

uint32_t GameRandom(uint32_t bound) {
  GameRandomState& s = gMapHeaderBlock.gameRandom;
  s.bound = bound;
  if (s.bound == 0) return 0;
  uint32_t seed = s.seed;
  const uint32_t r = game_random::Step(seed, seed + gMapHeaderBlock.tick, s.bound);
  s.seed = seed;
  s.draws = s.draws + 1;
  return r;
}
