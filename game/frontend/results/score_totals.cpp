/*
 * Sums a player's five score values from a header block and clears those values in the game's own
 * block. The other statistics, such as unitTally and unitsKilled, are neither summed nor cleared.
 */
#include "game/frontend/results/score_totals.h"

#include <cstring>

int32_t PlayerScoreTotalOf(const MapHeaderBlock& h, uint32_t p) {
  if (p >= static_cast<uint32_t>(PLAYER_COUNT)) return 0;
  // Added as unsigned because signed overflow is undefined; INT32_MAX plus 1 comes out as
  // INT32_MIN.
  const uint32_t sum = static_cast<uint32_t>(h.unitScore[p]) + static_cast<uint32_t>(h.buildingScore[p]) +
                       static_cast<uint32_t>(h.triggerScore[p]) + static_cast<uint32_t>(h.scoreCounter[p]) +
                       static_cast<uint32_t>(h.resourcesGathered[p]);
  return static_cast<int32_t>(sum);
}

int32_t PlayerScoreTotal(uint32_t p) { return PlayerScoreTotalOf(gMapHeaderBlock, p); }

void PlayerStatsClear() {
  MapHeaderBlock& h = gMapHeaderBlock;
  std::memset(h.unitScore, 0, sizeof h.unitScore);
  std::memset(h.buildingScore, 0, sizeof h.buildingScore);
  std::memset(h.reserved1614, 0, sizeof h.reserved1614);  // the two arrays nothing reads
  std::memset(h.triggerScore, 0, sizeof h.triggerScore);
  std::memset(h.scoreCounter, 0, sizeof h.scoreCounter);
  std::memset(h.resourcesGathered, 0, sizeof h.resourcesGathered);
}
