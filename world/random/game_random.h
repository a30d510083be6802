// The world's two generators. GameRandom is synchronised: every random
// decision that changes the world draws from it, in a fixed order, and its
// state is saved with the header block and checked between players.
// LocalRandom serves presentation only. Both store their bound in the block
// first and draw with the stored value; all arithmetic wraps at 32 bits.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"
#include "world/state/map_header_block.h"

namespace game_random {

// Read at byte offsets: entry k starts at byte k.
inline constexpr uint8_t kMixBytes[19] = {0x21, 0xA3, 0x75, 0xA0, 0x3C, 0x32, 0x04, 0xB3, 0x59, 0x20,
                                          0x3A, 0xC4, 0x45, 0xF7, 0xD4, 0xD3, 0x96, 0x99, 0x99};

}  // namespace game_random

// Entry k of the mixing table: the little-endian word at byte k of its
// 19-byte sequence.
inline uint32_t RandomMixWord(uint32_t k) { return plat::ReadLE<uint32_t>(game_random::kMixBytes + k); }

namespace game_random {

// One step on seed: returns the remainder and leaves the new seed.
inline uint32_t Step(uint32_t& seed, uint32_t value, uint32_t bound) {
  const uint32_t q = value / bound, r = value % bound;
  seed += q;
  seed ^= RandomMixWord(q >> 28) + 1;
  return r;
}

}  // namespace game_random

// A value in [0, bound); bound 0 returns 0 and changes nothing.
uint32_t GameRandom(uint32_t bound);
// Inline, so that a caller's constant bound divides by multiplying (the bolt
// jitter draws it twice a segment, every frame).
inline uint32_t LocalRandom(uint32_t bound) {
  LocalRandomState& s = gMapHeaderBlock.localRandom;
  s.bound = bound;
  if (bound == 0) return 0;
  uint32_t seed = s.seed;
  const uint32_t r = game_random::Step(seed, seed, bound);
  s.seed = seed;
  return r;
}
