/*
 * Walks the live-unit list, which starts at gMapHeaderBlock.unitLive and ends at offset 0, to
 * measure a player's own force and to choose what it attacks or hunts. The chosen target and hunt
 * point go into the player's entries of gAiState, while the force and the enemy unit are returned.
 * Threats come the other way: AiReportAttack filters a hit by its victim and AiAddThreat stores
 * the attacker's position in the victim owner's task slots. The player number is range-checked
 * before it indexes gAiState.
 */
#include "scripting/ai/ai_targets.h"

#include "scripting/ai/ai_hooks.h"
#include "scripting/ai/ai_unit_checks.h"
#include "scripting/ai_state/ai_state.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kMoveBuilding = 1;
constexpr int32_t kKindCharacter = 0;

// Null for a type number outside the table, so callers test the result before reading it.
const UnitTypeRecord* TypeOf(const UnitRecord& u) {
  return u.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? &gUnitTypes[u.type] : nullptr;
}

bool IsAttackUnit(uint32_t unit, bool exceptTeams) {
  const UnitTypeRecord* t = TypeOf(UnitAt(unit));
  if (!t || t->unitKind != kKindCharacter || (t->commandFlags & AI_COMMAND_BUILDABLE) != 0) return false;
  // One matching bit is enough in either mask: a type with magic flag 0x0200 and no Attack command
  // still counts, since 0x7242 contains 0x0200.
  if ((t->commandFlags & AI_COMMAND_ATTACK) == 0 && (t->magicFlags & AI_ATTACKING_MAGIC) == 0) return false;
  return !exceptTeams || AiTriggerTeamOfUnit(unit) < 0;
}

// Indexes gAiState by p unchecked, so callers put AiValidPlayer first in the same condition.
bool EnemyAllied(int p) { return PlayerCountsAllied(static_cast<uint32_t>(p), static_cast<uint32_t>(gAiState.enemy[p])); }

}  // namespace

AiForce AiCountAttackUnits(int p) {
  AiForce force;
  if (!AiValidPlayer(p)) return force;
  const bool except = gAiState.exceptTriggerTeam[p] != 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != static_cast<uint32_t>(p) || !IsAttackUnit(u, except)) continue;
    ++force.count;
    force.strength += r.hp + r.op + r.dp;
  }
  return force;
}

bool AiFindEnemyTarget(int p) {
  if (!AiValidPlayer(p) || EnemyAllied(p)) return false;
  const uint32_t enemy = static_cast<uint32_t>(gAiState.enemy[p]);
  // The first ordinary building is only a fallback. The walk goes on past it, because a main
  // building later in the list takes precedence. With neither found, enemyTarget keeps its former
  // value.
  uint32_t building = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != enemy) continue;
    if (IsMainBuildingType(static_cast<int32_t>(r.type))) {
      gAiState.enemyTarget[p] = u;
      return true;
    }
    const UnitTypeRecord* t = TypeOf(r);
    if (building == 0 && t && t->moveType == kMoveBuilding) building = u;
  }
  if (building == 0) return false;
  gAiState.enemyTarget[p] = building;
  return true;
}

uint32_t AiFindEnemyUnit(int p) {
  if (!AiValidPlayer(p) || EnemyAllied(p)) return 0;
  const uint32_t enemy = static_cast<uint32_t>(gAiState.enemy[p]);
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    const UnitTypeRecord* t = TypeOf(r);
    if (r.owner == enemy && t && t->moveType != kMoveBuilding && (r.life & LIFE_OUT_OF_WORLD) == 0) return u;
  }
  return 0;
}

void AiFindHunt(int p) {
  if (!AiValidPlayer(p)) return;
  const uint32_t base = gAiState.bases[p][0];
  if (gAiState.baseCount[p] < 1 || !UnitOffsetValid(base)) return;
  const UnitRecord& b = UnitAt(base);
  uint32_t best = 0;
  int32_t bestDistance = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    // Owner 8 is the neutral side; types from FIRST_BUILDING_TYPE up are buildings and are passed
    // over.
    if (r.owner != 8 || r.type >= static_cast<uint32_t>(FIRST_BUILDING_TYPE)) continue;
    const int32_t d = ApproxDistance(r.x - b.x, r.y - b.y);
    if (best == 0 || d < bestDistance) {
      best = u;
      bestDistance = d;
    }
  }
  gAiState.huntFound[p] = best != 0;
  // huntPoint keeps its old position when nothing is found, so huntFound has to be read first.
  if (best != 0) gAiState.huntPoint[p].point = AiPoint{UnitAt(best).x, UnitAt(best).y};
}

void AiAddThreat(int p, uint32_t attacker) {
  if (!AiValidPlayer(p) || !UnitOffsetValid(attacker)) return;
  const UnitRecord& a = UnitAt(attacker);
  AiPoint(&slots)[AI_TASK_SLOTS] = gAiState.taskSlots[p];
  // An x of -1 marks a free slot. All slots are searched for a near threat before a free one is
  // taken, otherwise one moving attacker could fill several. A slot at x 1000 follows an attacker
  // now at x 1100 on the same row, as 100 is below 256. With no near and no free slot the threat
  // is dropped.
  for (AiPoint& slot : slots)
    if (slot.x != -1 && ApproxDistance(slot.x - a.x, slot.y - a.y) < AI_THREAT_RANGE) {
      slot = AiPoint{a.x, a.y};
      return;
    }
  for (AiPoint& slot : slots)
    if (slot.x == -1) {
      slot = AiPoint{a.x, a.y};
      return;
    }
}

void AiReportAttack(uint32_t attacker, uint32_t victim) {
  if (!UnitOffsetValid(victim)) return;
  const UnitRecord& v = UnitAt(victim);
  // Hits on other units leave no threat. The attacker's offset and the owner's number are checked
  // in AiAddThreat.
  if (v.type >= static_cast<uint32_t>(FIRST_BUILDING_TYPE) || (v.abilities & 0x40u) != 0)
    AiAddThreat(static_cast<int>(v.owner), attacker);
}
