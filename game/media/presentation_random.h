// The generator of the music's and the voices' choices: local to this
// machine, never the world's synchronised generator, so that a choice of
// music or an evicted voice cannot disturb the simulation. Tests seed it.
#pragma once

#include <cstdint>

void PresentationRandomSeed(uint32_t seed);
// A value in [0, bound); 0 for a bound of 0.
uint32_t PresentationRandom(uint32_t bound);
