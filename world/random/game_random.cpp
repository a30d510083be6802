#include "world/random/game_random.h"

#include "platform/records/packed.h"
#include "world/state/map_header_block.h"

namespace {

// Read at byte offsets: entry k starts at byte k.
constexpr uint8_t kMixBytes[19] = {0x21, 0xA3, 0x75, 0xA0, 0x3C, 0x32, 0x04, 0xB3, 0x59, 0x20,
                                   0x3A, 0xC4, 0x45, 0xF7, 0xD4, 0xD3, 0x96, 0x99, 0x99};

// One step on seed: returns the remainder and leaves the new seed.
uint32_t Step(uint32_t& seed, uint32_t value, uint32_t bound) {
  const uint32_t q = value / bound, r = value % bound;
  seed += q;
  seed ^= RandomMixWord(q >> 28) + 1;
  return r;
}

}  // namespace

uint32_t RandomMixWord(uint32_t k) { return plat::ReadLE<uint32_t>(kMixBytes + k); }

uint32_t GameRandom(uint32_t bound) {
  GameRandomState& s = gMapHeaderBlock.gameRandom;
  s.bound = bound;
  if (s.bound == 0) return 0;
  uint32_t seed = s.seed;
  const uint32_t r = Step(seed, seed + gMapHeaderBlock.tick, s.bound);
  s.seed = seed;
  s.draws = s.draws + 1;
  return r;
}

uint32_t LocalRandom(uint32_t bound) {
  LocalRandomState& s = gMapHeaderBlock.localRandom;
  s.bound = bound;
  if (s.bound == 0) return 0;
  uint32_t seed = s.seed;
  const uint32_t r = Step(seed, seed, s.bound);
  s.seed = seed;
  return r;
}
