/*
 * Keeps a player's workers spread over its bases and opens new ones. AiManageWorkers clears the
 * spending reserve, rescans each base's field, moves workers off exhausted ones, then trains and
 * expands. A worker group is tied to its base by the building's offset in `unit` and the base's
 * index in `base`. AiExpand puts a builder into an expansion group, and AiExpansionUnitStep turns
 * that group into a worker group once the new base is registered.
 */
#include "scripting/ai/ai_workers.h"

#include <algorithm>

#include "scripting/ai/ai_bases.h"
#include "scripting/ai/ai_groups.h"
#include "scripting/ai/ai_sites.h"
#include "scripting/ai/ai_tribes.h"
#include "scripting/ai/ai_unit_checks.h"
#include "scripting/ai_state/ai_state.h"
#include "world/map/map_layers.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_tables.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kWorkerGroup = 2;
constexpr int32_t kExpansionGroup = 4;
constexpr int32_t kExpansionEscort = 5;
// Bits of baseFlags. A base with either one set does not trigger an expansion.
constexpr uint32_t kExpansionStarted = 1;
constexpr uint32_t kFieldUsedUp = 2;
constexpr int32_t kKeptAtFirstBase = 4;

int32_t CostA(int32_t type) { return type >= 0 && type < UNIT_TYPE_COUNT ? gUnitTypes[type].berryCost : 0; }

int32_t Bases(int p) { return std::clamp(gAiState.baseCount[p], 0, AI_BASES); }

bool HasBuilding(int p, int i) { return UnitOffsetValid(gAiState.bases[p][i]); }

// Clamped because AiExpand stores the base count as the index of a base still to come, which can
// lie past the last entry.
int32_t BaseOf(const AiGroup& g) { return std::clamp(g.base, 0, AI_BASES - 1); }

// Workers a group's field wants at `percent` of its resource cells.
uint32_t Wanted(int p, const AiGroup& g, int32_t percent) {
  // Multiplies before dividing, and the division rounds down: 7 cells at 50 percent give 350 / 100
  // = 3 workers.
  return static_cast<uint32_t>(gAiState.resourceCells[p][BaseOf(g)]) * static_cast<uint32_t>(percent) / 100u;
}

// Moves live members of group `from` to group `to`, each adding 1 to its
// count: `n` of them (a value that never counts down to 1 moves all), and
// never more than `excess`. True when the excess is used up.
bool MoveMembers(int p, int32_t from, int32_t to, int32_t& excess, int32_t n) {
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0;) {
    // Read before the unit changes group, so the walk does not depend on the link afterwards.
    const uint32_t next = UnitAt(u).next;
    const UnitRecord& r = UnitAt(u);
    if (r.owner == static_cast<uint32_t>(p) && AiGroupOfByte(r.orderFlags) == from && (r.life & LIFE_DEAD) == 0) {
      AiLeaveGroup(u);
      AiSetUnitGroup(u, to);
      ++gAiState.groups[p][to].count;
      // Tested before the decrement, so `excess` is still 1 when true is returned. With excess 3
      // and n 2, two units move, false is returned and excess 1 is left for the caller's next
      // target.
      if (excess == 1) return true;
      --excess;
      if (n == 1) return false;
      --n;
    }
    u = next;
  }
  return false;
}

// The base with the most resources left whose field is not used up; -1 for none.
int32_t RichestBase(int p) {
  const AiState& s = gAiState;
  int32_t best = -1;
  for (int i = 0; i < Bases(p); ++i) {
    // Uses the amounts stored by AiManageWorkers' scans and does not scan again.
    if ((s.baseFlags[p][i] & kFieldUsedUp) != 0 || !HasBuilding(p, i) || s.resourceLeft[p][i] <= 0) continue;
    if (best < 0 || s.resourceLeft[p][i] > s.resourceLeft[p][best]) best = i;
  }
  return best;
}

// The player's builder nearest the pixel point that stands, walks or gathers; 0 for none.
uint32_t ExpansionBuilder(int p, int32_t builderType, AiPoint pixels) {
  uint32_t best = 0;
  int32_t bestDistance = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != static_cast<uint32_t>(p) || r.type != static_cast<uint32_t>(builderType) ||
        (r.life & LIFE_OUT_OF_WORLD) != 0)
      continue;
    const uint32_t group = StateGroupOf(r.state);
    if (group != AI_GROUP_STANDING && group != STATE_GROUP_GATHER) continue;
    const int32_t d = ApproxDistance(r.x - pixels.x, r.y - pixels.y);
    if (best == 0 || d < bestDistance) {
      best = u;
      bestDistance = d;
    }
  }
  return best;
}

// Counts the builders of all four tribes, while ExpansionBuilder accepts one type in certain
// states, so a count above 0 does not promise that a builder is found.
int32_t BuilderCount(int p) {
  int32_t n = 0;
  for (int32_t t : AI_BUILDER_TYPES) n += gMapHeaderBlock.typeCount[p][t];
  return n;
}

void TrainWorkers(int p) {
  AiState& s = gAiState;
  const AiTribe* tribe = AiTribeOf(p);
  if (s.noBuilderBery[p] == 0 || !tribe) return;
  const int32_t cost = CostA(tribe->builder);
  for (int32_t j = 1; j < AI_GROUPS; ++j) {
    const AiGroup& g = s.groups[p][j];
    if (g.kind != kWorkerGroup || g.unit == 0) continue;
    if (static_cast<uint32_t>(g.count) >= Wanted(p, g, s.noBuilderBery[p])) continue;
    // Subtracted as signed 64-bit values, so a reserve above the stock gives a negative number
    // instead of wrapping: 300 - 400 = -100. The price is the same for every group, so the first
    // shortage ends the search.
    if (static_cast<int64_t>(gPlayerSlots.resourceA[p]) - s.reservedSpend[p] < cost) return;
    if (UnitOffsetValid(g.unit) && AiIdle(UnitAt(g.unit))) {
      UnitOrderTrain(g.unit, static_cast<uint32_t>(tribe->builder), true);
      // The price is taken at once, so the check for the next group sees what is left.
      gPlayerSlots.resourceA[p] -= static_cast<uint32_t>(cost);
    }
  }
}

}  // namespace

void AiRebalanceWorkers(int p, int32_t g, int32_t keep) {
  if (!AiValidPlayer(p) || g <= 0 || g >= AI_GROUPS) return;
  AiState& s = gAiState;
  int32_t excess = s.groups[p][g].count - keep;
  if (excess <= 0) return;
  for (int32_t j = 1; j < AI_GROUPS; ++j) {
    const AiGroup& short_ = s.groups[p][j];
    if (j == g || short_.kind != kWorkerGroup || short_.unit == 0) continue;
    if (static_cast<uint32_t>(short_.count) < Wanted(p, short_, s.newBaseBery[p]) &&
        MoveMembers(p, g, j, excess, short_.count))
      return;
    break;
  }
  // What is still in excess goes to the richest base, whose worker group is created if it has
  // none.
  const int32_t i = RichestBase(p);
  if (i < 0) return;
  int32_t t = AiFindGroup(p, kWorkerGroup, s.bases[p][i]);
  if (t < 0) {
    t = AiAllocGroup(p, kWorkerGroup);
    if (t < 0) return;
    AiGroup& fresh = s.groups[p][t];
    fresh.unit = s.bases[p][i];
    fresh.base = i;
    fresh.x = s.resourcePoints[p][i].x;
    fresh.y = s.resourcePoints[p][i].y;
  }
  // The 0 for `n` sets no limit of its own, so the whole excess moves. Nothing moves when this
  // group already serves the richest base.
  if (t != g) MoveMembers(p, g, t, excess, 0);
}

void AiExpand(int p) {
  if (!AiValidPlayer(p)) return;
  AiState& s = gAiState;
  const AiTribe* tribe = AiTribeOf(p);
  if (!tribe) return;
  const int32_t main = tribe->mainBuilding;
  int32_t under_way = 0;
  // The reserve is cleared at each worker step, so every expansion under way has to add the price
  // of its main building again.
  for (int32_t g = 1; g < AI_GROUPS; ++g)
    if (s.groups[p][g].kind == kExpansionGroup || s.groups[p][g].kind == kExpansionEscort) {
      s.reservedSpend[p] += CostA(main);
      ++under_way;
    }
  // A new expansion is considered only when none is under way, and only on every 32nd run.
  if (under_way != 0 || s.runCount[p] % 32 != 0 || s.newBaseBery[p] == 0 || BuilderCount(p) < 1) return;
  for (int i = 0; i < Bases(p); ++i) {
    if ((s.baseFlags[p][i] & (kExpansionStarted | kFieldUsedUp)) != 0 || !HasBuilding(p, i)) continue;
    const uint32_t left = static_cast<uint32_t>(AiBaseResourceScan(s.bases[p][i]).amount);
    // With a total of 10000 and newBaseBery 30 the threshold is 3000: a base with 3001 left is
    // passed over, one with 3000 left triggers the expansion.
    if (static_cast<uint32_t>(s.resourceTotal[p][i]) * static_cast<uint32_t>(s.newBaseBery[p]) / 100u < left) continue;
    // Set before the site search and left set when no site is found, so this base does not ask
    // again. A missing builder clears it, and a later run may retry.
    s.baseFlags[p][i] |= kExpansionStarted;
    AiPoint site{};
    if (!AiFindBaseSite(p, &site)) return;
    const AiPoint pixels{site.x * MAP_CELL_PIXELS, site.y * MAP_CELL_PIXELS};
    const uint32_t builder = ExpansionBuilder(p, tribe->builder, pixels);
    if (builder == 0) {
      s.baseFlags[p][i] &= ~kExpansionStarted;
      return;
    }
    AiLeaveGroup(builder);
    const int32_t g = AiAllocGroup(p, kExpansionGroup);
    if (g < 0) continue;
    AiSetUnitGroup(builder, g);
    AiGroup& group = s.groups[p][g];
    group.arrived = 0;
    group.age = 0;
    group.unit = 0;
    // Pixels here, unlike a worker group's point, which is in cells and is scaled when the order
    // is given.
    group.x = pixels.x;
    group.y = pixels.y;
    // The index the new base will get when it is registered.
    group.base = s.baseCount[p];
    // In an expansion group `strength` carries the building type to put up; AiExpansionUnitStep
    // reads it back.
    group.strength = main;
    // The build order takes the building's number counted from FIRST_BUILDING_TYPE, not the unit
    // type.
    UnitOrderBuild(builder, static_cast<uint32_t>(main - FIRST_BUILDING_TYPE), pixels.x, pixels.y, false);
    s.reservedSpend[p] += CostA(main);
    return;
  }
}

void AiManageWorkers(int p) {
  if (!AiValidPlayer(p)) return;
  AiState& s = gAiState;
  s.reservedSpend[p] = 0;
  for (int i = 0; i < Bases(p); ++i) {
    if (!HasBuilding(p, i)) continue;
    const AiResourceFind find = AiBaseResourceScan(s.bases[p][i]);
    s.resourceLeft[p][i] = find.amount;
    if (find.amount > 0) {
      s.resourcePoints[p][i] = find.nearest;
      continue;
    }
    s.baseFlags[p][i] |= kFieldUsedUp;
    // With no cells Wanted gives 0, so no more workers are trained for this field.
    s.resourceCells[p][i] = 0;
    const int32_t g = AiFindGroup(p, kWorkerGroup, s.bases[p][i]);
    if (g < 0) continue;
    // A later base's group is detached by clearing its unit, which lets the search for unit 0
    // below find it and move its members away. The first base's group stays attached and keeps
    // four.
    if (i != 0)
      s.groups[p][g].unit = 0;
    else if (s.groups[p][g].count > kKeptAtFirstBase)
      AiRebalanceWorkers(p, g, kKeptAtFirstBase);
  }
  const int32_t detached = AiFindGroup(p, kWorkerGroup, 0);
  if (detached >= 0) AiRebalanceWorkers(p, detached, 0);
  TrainWorkers(p);
  AiExpand(p);
}

void AiWorkerUnitStep(int p, int32_t g, uint32_t unit) {
  if (!AiValidPlayer(p) || g <= 0 || g >= AI_GROUPS) return;
  AiGroup& group = gAiState.groups[p][g];
  // Only idle workers get the order, so one already busy is not interrupted. A detached group has
  // no field to send them to.
  if (AiIdle(UnitAt(unit)) && group.unit != 0) UnitIssueOrder07(unit, group.x * MAP_CELL_PIXELS, group.y * MAP_CELL_PIXELS, false);
  ++group.arrived;
}

void AiExpansionUnitStep(int p, int32_t g, uint32_t unit) {
  if (!AiValidPlayer(p) || g <= 0 || g >= AI_GROUPS) return;
  AiState& s = gAiState;
  AiGroup& group = s.groups[p][g];
  if (group.strength < FIRST_BUILDING_TYPE || group.strength >= UNIT_TYPE_COUNT) return;
  // The new base's index, taken before AiRegisterNewBase runs; the base's data is read at this
  // index afterwards.
  const int32_t h = std::max(s.baseCount[p], 0);
  // More main buildings than registered bases means that one is new: 2 buildings against 1 base,
  // for example.
  if (s.baseCount[p] < gMapHeaderBlock.typeCount[p][group.strength] && AiRegisterNewBase(p)) {
    group.kind = kWorkerGroup;
    group.unit = s.bases[p][h];
    group.x = s.resourcePoints[p][h].x;
    group.y = s.resourcePoints[p][h].y;
    group.base = h;
    for (int32_t j = 1; j < AI_GROUPS; ++j) {
      const AiGroup& w = s.groups[p][j];
      if (w.kind != kWorkerGroup) continue;
      // Every worker group gives up what exceeds its share, so the new field gets workers. 10
      // cells at 150 percent keep 15, and the first base keeps 4 more, 19.
      const int32_t keep = s.resourceCells[p][BaseOf(w)] * s.noBuilderBery[p] / 100 + (w.base == 0 ? kKeptAtFirstBase : 0);
      if (w.count > keep) AiRebalanceWorkers(p, j, keep);
    }
    return;
  }
  // Gives the build order again whenever the builder is not in a building state, for instance
  // after it was interrupted.
  if (StateGroupOf(UnitAt(unit).state) != AI_GROUP_BUILDING)
    UnitOrderBuild(unit, static_cast<uint32_t>(group.strength - FIRST_BUILDING_TYPE), group.x, group.y, false);
}
