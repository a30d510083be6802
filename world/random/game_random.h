// The world's two generators. GameRandom is synchronised: every random
// decision that changes the world draws from it, in a fixed order, and its
// state is saved with the header block and checked between players.
// LocalRandom serves presentation only. Both store their bound in the block
// first and draw with the stored value; all arithmetic wraps at 32 bits.
#pragma once

#include <cstdint>

// Entry k of the mixing table: the little-endian word at byte k of its
// 19-byte sequence.
uint32_t RandomMixWord(uint32_t k);

// A value in [0, bound); bound 0 returns 0 and changes nothing.
uint32_t GameRandom(uint32_t bound);
uint32_t LocalRandom(uint32_t bound);
