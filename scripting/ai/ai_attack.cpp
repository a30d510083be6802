/*
 * Decides when a computer player attacks, where its wave gathers, and which units answer a threat.
 * AiAttack goes through the script's conditions in a fixed order and hands over to AiLaunchAttack,
 * which first has AiComputeAttackPoints set the target, changing the enemy through AiChooseEnemy
 * if the current one has nothing left. AiRunTaskSlots passes the threat points in use to
 * AiDefendThreat. Attack and defence draw on the same pool, groups of kinds 6 to 8, so a unit
 * moved to a wave or a defence group is no longer on offer to the other. Results are kept in
 * gAiState.
 */
#include "scripting/ai/ai_attack.h"

#include <algorithm>

#include "scripting/ai/ai_analysis.h"
#include "scripting/ai/ai_groups.h"
#include "scripting/ai/ai_production_tables.h"
#include "scripting/ai/ai_schedule.h"
#include "scripting/ai/ai_unit_checks.h"
#include "scripting/ai_state/ai_state.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/path/path_search.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"

namespace {

constexpr uint32_t kTicksPerSecond = 22;
constexpr int32_t kHomeRange = 640;
constexpr int32_t kNoBaseCount = 20'000;
constexpr int32_t kNoBaseStrength = 9'000'000;
// Score tiers for AiChooseEnemy, with the distance added on top: a main building 5,000 pixels off
// scores 5,000 and beats a unit 300 pixels off, which scores 200,300.
constexpr int32_t kScoreUnit = 200'000;
constexpr int32_t kScoreBuilding = 100'000;
constexpr int32_t kScoreLimit = 1'000'000;
constexpr int32_t kWaveKind = 22;
constexpr int32_t kIslandWaveKind = 27;
constexpr int32_t kDefenceKind = 31;
constexpr int32_t kWorkerKind = 2;

int32_t Distance(const UnitRecord& u, AiPoint pixels) { return ApproxDistance(u.x - pixels.x, u.y - pixels.y); }

bool InArmyPool(int p, const UnitRecord& u) {
  // Group numbers count per player, so p must be the unit's owner; otherwise the lookup reads an
  // unrelated group's kind.
  const int32_t kind = gAiState.groups[p][AiGroupOfByte(u.orderFlags)].kind;
  return kind == 6 || kind == 7 || kind == 8;
}

bool IsPlayersCharacter(int p, const UnitRecord& u) {
  return u.owner == static_cast<uint32_t>(p) && u.type < static_cast<uint32_t>(FIRST_BUILDING_TYPE);
}

// The first defence group of the player whose point lies within reach of T; -1 for none.
int32_t DefenceGroupNear(int p, AiPoint t) {
  // The search starts at 1 because group 0 is where AiDefendThreat puts the units of a dissolved
  // group.
  for (int32_t g = 1; g < AI_GROUPS; ++g) {
    const AiGroup& group = gAiState.groups[p][g];
    if (group.kind == kDefenceKind && ApproxDistance(group.x - t.x, group.y - t.y) <= AI_THREAT_RANGE) return g;
  }
  return -1;
}

// Opens a defence group at T and returns its number, or the negative result of AiAllocGroup.
// Strength starts at 0 because Lend adds to it unit by unit.
int32_t NewDefenceGroup(int p, AiPoint t) {
  const int32_t g = AiAllocGroup(p, kDefenceKind);
  if (g < 0) return g;
  AiGroup& group = gAiState.groups[p][g];
  group.count = 0;
  group.x = t.x;
  group.y = t.y;
  group.strength = 0;
  return g;
}

// Moves a unit into a defence group, which grows by its strength; so does `c`.
void Lend(uint32_t unit, int32_t group, int32_t& c) {
  const UnitRecord& u = UnitAt(unit);
  AiMoveToGroup(unit, group);
  // The group number belongs to the unit's owner, not to the threatened player, so an ally's unit
  // must be given the ally's own group.
  gAiState.groups[u.owner][group].strength += AiStrength(u);
  c += AiStrength(u);
}

// Picks a unit for PathFind to search with, whoever owns it: the first land unit in the live list,
// else the first flier, else 0.
uint32_t SearchingUnit() {
  uint32_t flier = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const uint32_t type = UnitAt(u).type;
    if (type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) continue;
    const int32_t move = gUnitTypes[type].moveType;
    if (move == MOVE_CLASS_LAND) return u;
    if (flier == 0 && (move == MOVE_CLASS_FLY || move == MOVE_CLASS_SKY)) flier = u;
  }
  return flier;
}

}  // namespace

AiForce AiHomeDefence(int p) {
  AiForce force{kNoBaseCount, kNoBaseStrength};
  if (!AiValidPlayer(p)) return force;
  // The last base in the list stands for the home here, while AiChooseEnemy and
  // AiComputeAttackPoints measure from the first.
  const int32_t bases = std::min(gAiState.baseCount[p], AI_BASES);
  if (bases <= 0 || !UnitOffsetValid(gAiState.bases[p][bases - 1])) return force;
  const UnitRecord& base = UnitAt(gAiState.bases[p][bases - 1]);
  // From here a valid base is known, so the no-base figures give way to a fresh count.
  force = AiForce{};
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != static_cast<uint32_t>(p) || r.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) continue;
    const UnitTypeRecord& t = gUnitTypes[r.type];
    // An attack command counts only without the buildable flag; attacking magic counts on its own.
    const bool fights = ((t.commandFlags & AI_COMMAND_ATTACK) != 0 && (t.commandFlags & AI_COMMAND_BUILDABLE) == 0) ||
                        (t.magicFlags & AI_ATTACKING_MAGIC) != 0;
    if (!fights || ApproxDistance(r.x - base.x, r.y - base.y) >= kHomeRange) continue;
    ++force.count;
    force.strength += AiStrength(r);
  }
  return force;
}

bool AiChooseEnemy(int p) {
  if (!AiValidPlayer(p)) return false;
  // Distances are measured from the first base, or from the map's centre when no valid one is
  // recorded.
  AiPoint r{gMapProperties.width * MAP_CELL_PIXELS / 2, gMapProperties.height * MAP_CELL_PIXELS / 2};
  if (gAiState.baseCount[p] > 0 && UnitOffsetValid(gAiState.bases[p][0]))
    r = AiPoint{UnitAt(gAiState.bases[p][0]).x, UnitAt(gAiState.bases[p][0]).y};
  int32_t best = -1, bestScore = kScoreLimit;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& x = UnitAt(u);
    if (x.owner >= static_cast<uint32_t>(AI_PLAYER_COUNT) || PlayerCountsAllied(static_cast<uint32_t>(p), x.owner)) continue;
    const int32_t type = static_cast<int32_t>(x.type);
    const int32_t score = (IsMainBuildingType(type) ? 0 : type < FIRST_BUILDING_TYPE ? kScoreUnit : kScoreBuilding) + Distance(x, r);
    // Strictly lower, so on a tie the unit earlier in the live list keeps the choice.
    if (score < bestScore) {
      best = static_cast<int32_t>(x.owner);
      bestScore = score;
    }
  }
  if (best < 0) return false;
  gAiState.enemy[p] = best;
  return true;
}

void AiComputeAttackPoints(int p) {
  if (!AiValidPlayer(p)) return;
  AiState& s = gAiState;
  // Each round looks for a target of the current enemy, then for a unit of it, and only then
  // changes the enemy. The loop ends when the choice falls on the same player again or after
  // AI_PLAYER_COUNT changes, so it can't run for ever.
  for (int tries = 0;; ++tries) {
    if (AiFindEnemyTarget(p)) break;
    const uint32_t unit = AiFindEnemyUnit(p);
    if (unit != 0) {
      s.attackTarget[p] = s.movePoint[p] = AiPoint{UnitAt(unit).x, UnitAt(unit).y};
      return;
    }
    const int32_t tried = s.enemy[p];
    if (tries >= AI_PLAYER_COUNT || !AiChooseEnemy(p) || s.enemy[p] == tried) {
      // Only x is set; AiLaunchAttack tests movePoint.x against -1 and returns before it reads y.
      s.attackTarget[p].x = s.movePoint[p].x = -1;
      return;
    }
  }
  const UnitRecord& b = UnitAt(s.enemyTarget[p]);
  const UnitTypeRecord& bt = gUnitTypes[b.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? b.type : 0];
  s.attackTarget[p] = AiPoint{b.x + bt.exitX, b.y + bt.exitY};
  // The gathering point falls back to the target itself and is replaced below only if the path is
  // reached, isn't straight and yields an open cell.
  s.movePoint[p] = s.attackTarget[p];
  if (s.baseCount[p] <= 0 || !UnitOffsetValid(s.bases[p][0])) return;
  const UnitRecord& home = UnitAt(s.bases[p][0]);
  const UnitTypeRecord& ht = gUnitTypes[home.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? home.type : 0];
  // The search runs from the enemy's building back to the player's first base, whose cell is
  // shifted by half its grid size.
  const PathCell from{b.x / MAP_CELL_PIXELS, b.y / MAP_CELL_PIXELS};
  const PathCell to{home.x / MAP_CELL_PIXELS + ht.gridWidth / 2, home.y / MAP_CELL_PIXELS + ht.gridHeight / 2};
  const uint32_t searcher = SearchingUnit();
  if (searcher == 0 || !MapInBounds(from.x, from.y) || !MapInBounds(to.x, to.y)) return;
  PathFind(searcher, from, to);
  AiPoint cell{};
  // PathFind leaves its result in the shared gPathSearch, so it has to be read before another
  // search runs.
  if (gPathSearch.reached && !gPathSearch.straight && AiOpenPathCell(s.attackMove[p], cell))
    s.movePoint[p] = AiPoint{cell.x * MAP_CELL_PIXELS, cell.y * MAP_CELL_PIXELS};
}

int32_t AiLaunchAttack(int p) {
  if (!AiValidPlayer(p)) return 0;
  AiState& s = gAiState;
  AiComputeAttackPoints(p);
  if (s.movePoint[p].x == -1) return 0;
  int32_t n = 0;
  if (s.attackUnitPs[p] != 0) n = AiCountAttackUnits(p).count * s.attackUnitPs[p] / 100;
  // The larger of a share and a fixed number: with 40 attack units, attackUnitPs 50 and attackUnit
  // 12, n is 20 and so is wanted. A pool with fewer units still sends a smaller wave.
  const uint32_t wanted = std::max(static_cast<uint32_t>(n), static_cast<uint32_t>(s.attackUnit[p]));
  if (wanted == 0) return 0;
  int32_t wave = 0;
  uint32_t taken = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0 && taken < wanted; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (!IsPlayersCharacter(p, r) || !InArmyPool(p, r)) continue;
    // The group is opened only at the first unit that qualifies, so an empty pool uses up no group
    // and leaves waveCount alone.
    if (wave == 0) {
      wave = AiAllocGroup(p, s.island[p] == 1 ? kIslandWaveKind : kWaveKind);
      if (wave < 0) return 0;
      s.groups[p][wave].x = s.movePoint[p].x;
      s.groups[p][wave].y = s.movePoint[p].y;
    }
    AiMoveToGroup(u, wave);
    ++taken;
  }
  if (wave != 0) ++s.waveCount[p];
  return wave;
}

void AiAttack(int p) {
  if (!AiValidPlayer(p)) return;
  AiState& s = gAiState;
  // attackState gates only the launch itself: a condition that is met still ends AiAttack, and the
  // interval still restarts, when the state isn't 1.
  const auto launch = [&] {
    if (s.attackState[p] == 1) AiLaunchAttack(p);
  };
  bool counted = false;
  AiForce own;
  // Counts the player's own force at most once per call, and only when a condition asks for it.
  const auto force = [&]() -> const AiForce& {
    if (!counted) own = AiCountAttackUnits(p), counted = true;
    return own;
  };
  const uint32_t tick = gMapHeaderBlock.tick;
  // Unsigned subtraction keeps the elapsed time right when the tick counter wraps. Whole seconds
  // must exceed the interval: at 60, 1,341 ticks give 60 and wait, 1,342 give 61 and pass.
  if (s.attackInterval[p] != 0 &&
      (tick - static_cast<uint32_t>(s.lastAttackTick[p])) / kTicksPerSecond > static_cast<uint32_t>(s.attackInterval[p])) {
    s.lastAttackTick[p] = static_cast<int32_t>(tick);
    launch();
    return;
  }
  // A true AiNearCap passes this test and the next whatever the count or ratio, but only if the
  // parameter is set.
  if (s.attackCounter[p] != 0 && (force().count >= s.attackCounter[p] || AiNearCap(p))) {
    launch();
    return;
  }
  if (s.attackWinable[p] != 0) {
    const int32_t enemyStrength = AiCountAttackUnits(s.enemy[p]).strength;
    // Own strength as a percentage of the enemy's: 300 against a divisor of 200 gives 150, enough
    // for an attackWinable of 150 but not of 151.
    if (force().strength * 100 / AiDivisor(enemyStrength) >= s.attackWinable[p] || AiNearCap(p)) {
      launch();
      return;
    }
  }
  const int32_t enemy = s.enemy[p];
  if (s.unitByEnemy[p] != 0 && enemy >= 0 && enemy < AI_PLAYER_COUNT) {
    int32_t need = 0, have = 0;
    for (int32_t t = 0; t < 96; ++t) {
      const int32_t c = gMapHeaderBlock.typeCount[enemy][t];
      if (c <= 0) continue;
      const AiCounterPair* pairs = AiCounters(gPlayerSlots.tribes[p], t);
      for (int k = 0; k < AI_COUNTER_PAIRS; ++k) {
        if (pairs[k].type < 0 || pairs[k].type >= UNIT_TYPE_COUNT) continue;
        // Each pair asks for its percent plus unitByEnemy of the enemy's count, rounded down: 10
        // enemy units at percent 50 and unitByEnemy 20 need 7. An own type named in several pairs
        // is added to have once for each.
        need += (pairs[k].percent + s.unitByEnemy[p]) * c / 100;
        have += gMapHeaderBlock.typeCount[p][pairs[k].type];
      }
    }
    // At least four counter units are required as well, since need can round down to 0.
    if (have >= need && have > 3) {
      launch();
      return;
    }
  }
  if (s.attackBack[p] != 0) {
    const int32_t home = AiHomeDefence(enemy).strength;
    if (force().strength * 100 / AiDivisor(home) >= s.attackBack[p]) launch();
  }
}

void AiDefendThreat(int p, int slot) {
  if (!AiValidPlayer(p) || slot < 0 || slot >= AI_TASK_SLOTS) return;
  AiState& s = gAiState;
  const AiPoint t = s.taskSlots[p][slot];
  int32_t d = DefenceGroupNear(p, t);
  int32_t a = 0, k = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (PlayerCountsAllied(static_cast<uint32_t>(p), r.owner)) continue;
    // Units of owners outside the player range count only if they can attack; a player's
    // characters count even without an attack.
    const bool hostile = (r.abilities & AI_COMMAND_ATTACK) != 0 ||
                         (r.owner < static_cast<uint32_t>(AI_PLAYER_COUNT) && r.type < static_cast<uint32_t>(FIRST_BUILDING_TYPE));
    if (!hostile || Distance(r, t) > AI_THREAT_RANGE) continue;
    // Heads are counted apart from strength, so a threat of strength 0 still keeps the slot open.
    ++k;
    a += AiStrength(r);
  }
  // With the threat gone the slot is freed and the group dissolved: kind 0 takes it out of
  // DefenceGroupNear's search, and its members go to group 0.
  if (k == 0) {
    s.taskSlots[p][slot].x = -1;
    if (d < 0) return;
    s.groups[p][d].kind = 0;
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
      if (UnitAt(u).owner == static_cast<uint32_t>(p) && AiGroupOfByte(UnitAt(u).orderFlags) == d) AiSetUnitGroup(u, 0);
    return;
  }
  if (d < 0) d = NewDefenceGroup(p, t);
  // Help is called only when the group is weaker than the threat, but then up to twice the threat:
  // against 150, a group of 100 is filled towards 300, while one of 150 is left as it is.
  if (d >= 0 && s.groups[p][d].strength >= a) return;
  const int32_t goal = 2 * a;
  int32_t c = d >= 0 ? s.groups[p][d].strength : 0;
  if (d >= 0)
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0 && c < goal; u = UnitAt(u).next)
      if (IsPlayersCharacter(p, UnitAt(u)) && InArmyPool(p, UnitAt(u))) Lend(u, d, c);
  int32_t aid[AI_PLAYER_COUNT];
  // aid holds the group each player's units would join, or -1 for those who lend nothing. The
  // player itself stays at -1, as its pool was used above.
  for (int l = 0; l < AI_PLAYER_COUNT; ++l) {
    aid[l] = -1;
    if (l == p || !AiIsComputer(l) || !PlayerCountsAllied(static_cast<uint32_t>(l), static_cast<uint32_t>(p))) continue;
    aid[l] = DefenceGroupNear(l, t);
    if (aid[l] < 0) aid[l] = NewDefenceGroup(l, t);
  }
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0 && c < goal; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner >= static_cast<uint32_t>(AI_PLAYER_COUNT) || aid[r.owner] < 0) continue;
    if (IsPlayersCharacter(static_cast<int>(r.owner), r) && InArmyPool(static_cast<int>(r.owner), r)) Lend(u, aid[r.owner], c);
  }
  // Workers are the last resort, taken only when neither the group nor a lender brought any
  // strength.
  if (c != 0 || d < 0) return;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0 && c < goal; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (IsPlayersCharacter(p, r) && s.groups[p][AiGroupOfByte(r.orderFlags)].kind == kWorkerKind) Lend(u, d, c);
  }
}

void AiRunTaskSlots(int p) {
  if (!AiValidPlayer(p)) return;
  // An x of -1 marks a free slot.
  for (int slot = 0; slot < AI_TASK_SLOTS; ++slot)
    if (gAiState.taskSlots[p][slot].x != -1) AiDefendThreat(p, slot);
}
