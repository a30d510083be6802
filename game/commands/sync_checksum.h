// The synchronisation checksum: once a tick each machine sums a few words of
// every live unit and every active effect, adds the synchronised generator's
// seed, and issues the sums as its synchronisation record (code 16). Every
// word read is shared state that every machine computes alike; the sums wrap
// at 32 bits, and one call walks each list at most once without allocating
// (the live units' slots are kept between ticks in which no unit moves
// between the lists).
#pragma once

#include <cstdint>

struct SyncSums {
  uint32_t checksum;  // position sum + unit sum + the generator's seed
  uint32_t units;     // per live unit: its facing word, its pool offset and 1
  uint32_t positions; // per live unit: x and y
  uint32_t effects;   // per active effect: x, y and its pool offset
};

// The sums of the world as it stands.
SyncSums SyncSumsCompute();

// Issues the local synchronisation record {tick, checksum, unit sum,
// position sum, effect sum}.
void SyncChecksum();
