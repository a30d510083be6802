/*
 * Loads, saves, resets and checks gAiState, the one block that all the computer players share. The
 * bytes go from an archive member straight into the block and back, so the record layout in the
 * header is also the saved format. Loading does not judge the values: AiStateCheck is a separate
 * step, and it takes the block as a parameter, so it can look at a copy as well. AiResetPlayer
 * rewrites one player's entries and leaves the other players alone.
 */
#include "scripting/ai_state/ai_state.h"

#include <cstring>
#include <memory>

#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"

AiState gAiState;

namespace {

constexpr uint32_t kSaveGrowthStep = 1;
constexpr uint8_t kSaveMethodZlib = 2;

bool InRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

bool UnitRef(uint32_t unit) { return unit == 0 || UnitOffsetValid(unit); }

std::string At(const char* name, int p) { return std::string(name) + "[" + std::to_string(p) + "]"; }
std::string At(const char* name, int p, int i) { return At(name, p) + "[" + std::to_string(i) + "]"; }

}  // namespace

void AiStateClear() { std::memset(&gAiState, 0, sizeof gAiState); }

bool AiStateLoad(std::string_view containerPath, uint32_t index) {
  // Cleared before anything can fail: a missing or oversized member leaves zeros rather than the
  // previous game's plans, and a short one gets a zero tail.
  AiStateClear();
  const std::unique_ptr<uint8_t[]> member = ArchiveLoadEntryAlloc(containerPath, index, 0);
  if (!member) return false;
  // The returned pointer carries no length, so it is taken from the entry the shared reader holds
  // after the load; keep other archive reads from coming between the two.
  const uint32_t size = gArchiveReader.Entry().unpackedSize;
  if (size > AI_STATE_SIZE) return false;
  std::memcpy(&gAiState, member.get(), size);
  return true;
}

bool AiStateSave(std::string_view containerPath) {
  return ArchiveAddEntry(containerPath, "AI", &gAiState, AI_STATE_SIZE, kSaveGrowthStep, kSaveMethodZlib);
}

void AiResetPlayer(int p) {
  if (p < 0 || p >= AI_PLAYER_COUNT) return;
  AiState& s = gAiState;
  // Start locations must be set before the reset, since a later change does not reach the two
  // points copied from here.
  const StartLocation start = gPlayerSlots.startLocations[p];
  s.disabled[p] = 0;
  s.gatherPriority[p] = 10;
  s.gatherPriority2[p] = 70;
  s.noBuilderBery[p] = 0;
  s.baseCount[p] = -1;
  std::memset(s.resourceCells[p], 0, sizeof s.resourceCells[p]);
  std::memset(s.resourceTotal[p], 0, sizeof s.resourceTotal[p]);
  std::memset(s.resourceLeft[p], 0, sizeof s.resourceLeft[p]);
  s.newBaseBery[p] = 10;
  s.unitMakePriority[p] = 10;
  s.unitMakePriority2[p] = 70;
  s.analysedBase[p] = -1;
  s.anchorDistance[p] = 0;
  s.facing[p] = 0;
  // Only x is written; y keeps its old value, as it does in the task slots below.
  s.anchor[p].x = -1;
  s.noSupply[p] = 0;
  s.noSupplyByUnit[p] = 125;
  s.reserved720[p] = 0;
  s.unitByEnemy[p] = 0;
  std::memset(s.makeTargets[p], 0, sizeof s.makeTargets[p]);
  std::memset(s.extraTargets[p], 0, sizeof s.extraTargets[p]);
  s.enemyTarget[p] = 0;
  s.waveCount[p] = 0;
  s.lastWaveCount[p] = -1;
  s.attackState[p] = 1;
  s.lastAttackTick[p] = 0;
  s.attackInterval[p] = 0;
  s.attackCounter[p] = 0;
  s.attackWinable[p] = 120;
  s.attackByEnemy[p] = 0;
  s.attackBack[p] = 120;
  s.attackUnit[p] = -1;
  s.attackUnitPs[p] = 100;
  s.exceptTriggerTeam[p] = 0;
  s.reserved3780[p] = 0;
  std::memset(s.groups[p], 0, sizeof s.groups[p]);
  s.attackMove[p] = 70;
  s.movePoint[p] = AiPoint{start.x, start.y};
  s.hunt[p] = 20;
  s.huntFound[p] = 0;
  s.defensePos[p] = 20;
  s.defensePoints[p].first = AiPoint{start.x, start.y};
  for (AiPoint& slot : s.taskSlots[p]) slot.x = -1;
  s.defenseTower[p] = 20;
  s.upgradePriority[p] = 10;
  s.upgradePriority2[p] = 70;
  s.upgradeLimit[p] = 20;
  s.upgradeBery[p] = -1;
  s.upgradeExp[p] = -1;
  s.upgradeDetect[p] = -1;
  std::memset(s.upgradeRequests[p], 0, sizeof s.upgradeRequests[p]);
  s.island[p] = 0;
  s.runCount[p] = 0;
}

// Stops at the first bad field, player by player. In each failing return the assignment to `field`
// runs first and the comma then yields false; when everything passes, `field` keeps what it held.
bool AiStateCheck(const AiState& s, std::string& field) {
  for (int p = 0; p < AI_PLAYER_COUNT; ++p) {
    // A count, not an index, so AI_BASES itself is allowed: 6 passes and 7 does not.
    if (!InRange(s.baseCount[p], -1, AI_BASES)) return field = At("baseCount", p), false;
    if (!InRange(s.enemy[p], 0, AI_PLAYER_COUNT - 1)) return field = At("enemy", p), false;
    if (!InRange(s.facing[p], 0, 8)) return field = At("facing", p), false;
    if (!UnitRef(s.enemyTarget[p])) return field = At("enemyTarget", p), false;
    for (int b = 0; b < AI_BASES; ++b)
      if (!UnitRef(s.bases[p][b])) return field = At("bases", p, b), false;
    for (int g = 0; g < AI_GROUPS; ++g) {
      const AiGroup& group = s.groups[p][g];
      const std::string name = At("groups", p, g);
      if (!InRange(group.kind, 0, AI_GROUP_KINDS - 1)) return field = name + ".kind", false;
      if (!InRange(group.linked, 0, AI_GROUPS - 1)) return field = name + ".linked", false;
      if (!InRange(group.base, 0, AI_BASES - 1)) return field = name + ".base", false;
      if (!UnitRef(group.unit)) return field = name + ".unit", false;
    }
  }
  return true;
}
