/*
 * Draws from one process-wide minstd_rand, which repeats the same sequence each run unless seeded
 * differently.
 */
#include "game/media/presentation_random.h"

#include <random>

namespace {
std::minstd_rand gGenerator;
}  // namespace

void PresentationRandomSeed(uint32_t seed) { gGenerator.seed(seed); }

uint32_t PresentationRandom(uint32_t bound) {
  if (bound == 0) return 0;
  return static_cast<uint32_t>(gGenerator() % bound);
}
