/*
 * Supplies the splitmix64 generator and the base record for walking unit types. The generator's
 * whole future follows from its 64-bit state, so saving that one number is enough to continue a
 * run.
 */
#include "world/runner/scenario_run.h"

#include <cstring>

#include "world/types/unit_types.h"

namespace {

constexpr int32_t kDirections[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

}  // namespace

uint64_t ScenarioRandom::Next() {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t ScenarioRandom::Below(uint32_t bound) {
  // A bound of 0 returns without a draw and leaves the state where it was.
  return bound == 0 ? 0 : static_cast<uint32_t>(Next() % bound);
}

void ScenarioWalkerType(int32_t type, int32_t moveClass, int32_t speed, int32_t cycle, int32_t half) {
  UnitTypeRecord& t = gUnitTypes[type];
  t.version = UNIT_TYPE_VERSION;
  t.moveType = moveClass;
  t.hp = 60 + static_cast<uint32_t>(type) * 5;
  t.op = 6, t.dp = 2, t.mp = 40, t.vp = 1;
  t.foodUsed = 1;
  t.buildTime = 200;
  t.berryCost = 50, t.waterCost = 10;
  t.sight = 160;
  t.commandFlags = 0x13;  // takes stop, move and follow requests
  t.selfHeal = 1;
  t.aniLength[0] = 24;     // idle
  t.aniLength[1] = cycle;  // walk
  t.frameCount[1] = cycle;
  const int32_t box[4] = {-half, -half, 2 * half, 2 * half};
  std::memcpy(t.collisionRect, box, sizeof box);
  std::memcpy(t.selectRect, box, sizeof box);
  // All 64 frames are filled, whatever the cycle. At speed 3 the even frames move 4 and the odd
  // ones 3; diagonals move that far on both axes.
  for (int d = 0; d < 8; ++d)
    for (int f = 0; f < 64; ++f) {
      // Frames alternate between a long and a short stride.
      const int32_t s = speed + (f % 2 == 0 ? 1 : 0);
      t.moveStride[d][f][0] = kDirections[d][0] * s;
      t.moveStride[d][f][1] = kDirections[d][1] * s;
    }
}
