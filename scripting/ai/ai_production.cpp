/*
 * Turns a computer player's targets into orders for its units. AiUpgrade has to run before
 * AiProduce: it records the cost of research the player cannot yet afford, and AiProduce orders
 * nothing while that sum stands. The searches return either a unit to order or a code, and the
 * callers answer many codes by raising a target or an upgrade request, so that missing
 * requirements are met by later orders. Make targets last from turn to turn, while extra targets
 * are rebuilt on each full run of AiProduce.
 */
#include "scripting/ai/ai_production.h"

#include <algorithm>
#include <iterator>

#include "scripting/ai/ai_groups.h"
#include "scripting/ai/ai_producers.h"
#include "scripting/ai/ai_production_tables.h"
#include "scripting/ai/ai_sites.h"
#include "scripting/ai/ai_tribes.h"
#include "scripting/ai/ai_unit_checks.h"
#include "world/fog/fog_grids.h"
#include "world/items/item_table.h"
#include "world/map/cell_passable.h"
#include "world/map_objects/map_object_pool.h"
#include "world/map_objects/map_objects.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_tables.h"
#include "world/path/path_search.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/upgrades/upgrade_bonus.h"
#include "world/upgrades/upgrade_research.h"
#include "world/upgrades/upgrade_table.h"

namespace {

constexpr uint32_t kGroupTraining = 16;
constexpr int32_t kSpecialTargets[] = {22, 29, 50, 51, 91};
constexpr int32_t kDefenceTowers[] = {99, 115, 131, 147};
// These are group kinds, not unit types: AiTransportShortfall adds up the needs of groups of these
// kinds.
constexpr int32_t kTransportGroups[] = {3, 27};
// Group kinds from which AiPickupItem may take a unit to fetch an item.
constexpr int32_t kArmyPool[] = {6, 7, 8};

int32_t Owned(int p, int32_t type) { return AiValidType(type) ? gMapHeaderBlock.typeCount[p][type] : 0; }

int32_t Producer(int32_t type) { return AiValidType(type) ? gAiProducers.producer[type] : -1; }

// The first of the type's required types the player owns none of; -1 for none.
int32_t MissingRequirement(int p, int32_t type) {
  const UnitTypeRecord& t = gUnitTypes[type];
  const int32_t n = std::min<uint32_t>(t.requiredCount, AI_TYPE_LIST_CAPACITY);
  for (int32_t i = 0; i < n; ++i)
    if (AiValidType(t.requiredTypes[i]) && Owned(p, t.requiredTypes[i]) == 0) return t.requiredTypes[i];
  return -1;
}

// The player's first unit of `type` after `resume` (from the head for 0)
// that stands idle, and finished when `finished` is asked.
uint32_t FirstIdle(int p, int32_t type, uint32_t resume, bool finished) {
  // Starting behind the resumed unit keeps a caller's loop from giving the same unit a second
  // order.
  const uint32_t from = resume != 0 && UnitOffsetValid(resume) ? UnitAt(resume).next : gMapHeaderBlock.unitLive;
  for (uint32_t u = from; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner == static_cast<uint32_t>(p) && r.type == static_cast<uint32_t>(type) && AiIdle(r) &&
        (!finished || r.bag[0] == 0))
      return u;
  }
  return 0;
}

// The player's units of the type that trains or builds `type` whose state
// is in behaviour group `group` and whose work `isFor` the type.
template <class IsFor>
int32_t CountProducersAt(int p, int32_t type, uint32_t group, IsFor isFor) {
  // Counts the producers at work, not their products: each matching producer adds 1.
  const int32_t producer = Producer(type);
  if (!AiValidPlayer(p) || producer < 0) return 0;
  int32_t n = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner == static_cast<uint32_t>(p) && r.type == static_cast<uint32_t>(producer) &&
        StateGroupOf(r.state) == group && isFor(r))
      ++n;
  }
  return n;
}

AiSearch Code(int32_t code, int32_t value = 0) { return AiSearch{0, code, value}; }

// Adds (sign 1) or takes back (-1) what the component rules pass from each
// composite type's target to its parts, in the player's extra or make targets.
void ApplyComponents(int p, bool extra, int32_t sign) {
  AiState& s = gAiState;
  // Each rule reads the composite's target as it stands at that moment, so the order of the table
  // matters when a part is itself a composite. A factor of 2 and a composite target of 3 change
  // the part by 6.
  for (const AiComponentRule& r : gAiComponentRules) {
    if (extra)
      s.extraTargets[p][r.part] += sign * r.factor * s.extraTargets[p][r.composite];
    else
      s.makeTargets[p][r.part] += sign * r.factor * s.makeTargets[p][r.composite];
  }
}

// The idle unit of `type` nearest to `from` among the player's, after
// `after` in the live list when one is given; 0 for none.
uint32_t NearestIdle(int p, int32_t type, uint32_t from, bool onlyAfter) {
  const UnitRecord& f = UnitAt(from);
  uint32_t best = 0;
  int32_t bestDistance = 0;
  for (uint32_t u = onlyAfter ? f.next : gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (u == from || r.owner != static_cast<uint32_t>(p) || r.type != static_cast<uint32_t>(type) || !AiIdle(r)) continue;
    const int32_t d = ApproxDistance(r.x - f.x, r.y - f.y);
    // The strict comparison leaves a tie with the unit that comes earlier in the live list.
    if (best == 0 || d < bestDistance) {
      best = u;
      bestDistance = d;
    }
  }
  return best;
}

// Orders units of each type until those owned and in training reach the make and extra targets
// together, or until a search yields no unit. What it cannot train becomes a target, an upgrade
// request, a merge or an item request, which the later steps of AiProduce or a later turn pick up.
void TrainUnits(int p, int32_t (&itemRequests)[AI_REQUESTED_ITEMS]) {
  AiState& s = gAiState;
  for (int32_t j = 0; j < AI_TRAINED_TYPES; ++j) {
    const int32_t need = s.makeTargets[p][j] + s.extraTargets[p][j];
    // Units in training count as had; otherwise each turn would order them again until they
    // appeared.
    int32_t have = AiCountTraining(p, j) + Owned(p, j);
    uint32_t resume = 0;
    while (have < need) {
      const AiSearch f = AiFindProducer(p, j, resume);
      if (f.unit != 0) {
        UnitOrderTrain(f.unit, static_cast<uint32_t>(j), true);
        // Taking the cost at once lets the next search in this loop see the smaller balance.
        gPlayerSlots.resourceA[p] -= static_cast<uint32_t>(gUnitTypes[j].berryCost);
        ++have;
        // Nothing follows the last live unit, so the loop ends here instead of searching on and
        // asking for more producers.
        if (UnitAt(f.unit).next == 0) break;
        resume = f.unit;
        continue;
      }
      // A target of 1 is enough, as MissingRequirement is content with a single owned unit of the
      // type.
      if (f.code == AI_TYPE_MISSING) s.makeTargets[p][f.value] = 1;
      if (f.code == AI_UPGRADE_NEEDED) s.upgradeRequests[p][f.value] = 1;
      // Leads on to the break below, so a type gets at most one merge a turn.
      if (f.code == AI_MERGE_TYPE) AiMerge(p, j);
      if (f.code == AI_PICKUP_TYPE) {
        const int32_t picked = AiPickupItem(p, j);
        // A unit sent to an item counts as one more had, which also brings the loop to an end.
        if (picked == 0) {
          ++have;
          continue;
        }
        // With no item in sight, the remaining shortfall is passed on to AiProduceItems: a need of
        // 5 with 3 had requests 2 items.
        if (picked == 3) itemRequests[AiPickupRuleOf(j).item] += need - have;
      }
      if (f.code == AI_NONE_IDLE || f.code == AI_NONE_OWNED) {
        const int32_t producer = Producer(j);
        // One producer for every six missing units, rounded up: a shortfall of 6 wants 1, a
        // shortfall of 7 wants 2.
        const int32_t wanted = (need - have + 5) / 6;
        if (producer >= 0 && Owned(p, producer) + AiCountBuilding(p, producer) < wanted)
          s.makeTargets[p][producer] = wanted;
      }
      break;
    }
  }
}

// Goes through the building types in number order and stops at the first one it can order. Types
// with no site, too high a cost or a missing requirement are passed over for the next; any other
// failure, such as no free builder, ends the search for this turn.
void OrderOneBuilding(int p) {
  AiState& s = gAiState;
  for (int32_t b = FIRST_BUILDING_TYPE; b < UNIT_TYPE_COUNT; ++b) {
    if (Owned(p, b) + AiCountBuilding(p, b) >= s.makeTargets[p][b]) continue;
    const AiPoint site = AiPlaceBuilding(p, b);
    if (site.x == -1) continue;
    const AiSearch f = AiFindBuilder(p, b, site, 0);
    if (f.unit != 0) {
      // The order takes the building's number counted from FIRST_BUILDING_TYPE; AiCountBuilding
      // adds that offset back when it compares.
      UnitOrderBuild(f.unit, static_cast<uint32_t>(b - FIRST_BUILDING_TYPE), site.x, site.y, false);
      // The cost is held back here rather than taken from resource A; AiAvailableA subtracts it,
      // so later searches cannot spend it.
      s.reservedSpend[p] += gUnitTypes[b].berryCost;
      return;
    }
    if (f.code == AI_SHORT_A) continue;
    if (f.code == AI_TYPE_MISSING) {
      s.makeTargets[p][f.value] = 1;
      continue;
    }
    return;
  }
}

}  // namespace

// Signed 64-bit arithmetic lets the result fall below zero: 100 in hand with 150 reserved gives
// -50, which fails a cost check instead of wrapping to a huge sum.
int64_t AiAvailableA(int p) { return static_cast<int64_t>(gPlayerSlots.resourceA[p]) - gAiState.reservedSpend[p]; }

// Codes 4 and 5 mean something else here than in AiFindProducer, so a result must be read
// according to the search it came from.
AiSearch AiFindResearcher(int p, int32_t u) {
  if (!AiValidPlayer(p) || !UpgradeNumberValid(u)) return Code(AI_NONE_IDLE);
  if ((UpgradeFlags(p, u) & (UPGRADE_RESEARCHING | UPGRADE_QUEUED)) != 0) return Code(AI_RESEARCHING);
  const int32_t level = UpgradeLevel(p, u);
  const UpgradeRecord& record = gUpgradeTable[u];
  if (level >= record.maxLevel) return Code(AI_AT_MAXIMUM);
  const int32_t researcher = gAiProducers.researcher[u];
  if (!AiValidType(researcher)) return Code(AI_NONE_IDLE);  // nothing researches it: passed over
  if (Owned(p, researcher) == 0) return Code(AI_NONE_OWNED, researcher);
  for (int32_t i = 0; i < UpgradeBuildingTypeCount(record); ++i) {
    const int32_t t = record.buildingTypes[i];
    if (AiValidType(t) && Owned(p, t) == 0) return Code(AI_TYPE_MISSING, t);
  }
  // Cost is checked after the requirements, so AiUpgrade saves only for research that lacks no
  // building.
  if (AiAvailableA(p) < UpgradeCost(u, level)) return Code(AI_SHORT_A);
  const uint32_t unit = FirstIdle(p, researcher, 0, false);
  return unit != 0 ? AiSearch{unit, 0, 0} : Code(AI_NONE_IDLE);
}

void AiUpgrade(int p) {
  const AiTribe* tribe = AiTribeOf(p);
  if (!AiValidPlayer(p) || !tribe) return;
  AiState& s = gAiState;
  // A stored -1 makes the builder's own make target the threshold. With a threshold of 8, the
  // gathering upgrade is requested once 8 builders are owned.
  const int32_t wanted = s.upgradeBery[p] == -1 ? s.makeTargets[p][tribe->builder] : s.upgradeBery[p];
  if (Owned(p, tribe->builder) >= wanted) s.upgradeRequests[p][tribe->gatheringUpgrade] = 1;
  // Summed afresh on each call; a value left over from an earlier turn would keep AiProduce
  // blocked.
  s.upgradeSaving[p] = 0;
  for (int32_t u = 0; u < AI_UPGRADES; ++u) {
    const int32_t level = UpgradeLevel(p, u);
    // A request names the level wanted: a request of 1 is acted on at level 0 and skipped from
    // level 1 on.
    if (s.upgradeRequests[p][u] <= level) continue;
    const AiSearch f = AiFindResearcher(p, u);
    if (f.unit != 0) {
      UnitOrderResearch(f.unit, static_cast<uint32_t>(u), false);
      gPlayerSlots.resourceA[p] -= static_cast<uint32_t>(UpgradeCost(u, level));
    } else if (f.code == AI_SHORT_A) {
      // Adds up over all the upgrades the player cannot afford; any non-zero sum holds back
      // production.
      s.upgradeSaving[p] += UpgradeCost(u, level);
    } else if ((f.code == AI_NONE_OWNED || f.code == AI_TYPE_MISSING) && AiCountBuilding(p, f.value) == 0) {
      // Both codes name a type the player owns none of, and none is under construction, so one is
      // asked for.
      s.makeTargets[p][f.value] = 1;
    }
  }
}

int32_t AiCountTraining(int p, int32_t type) {
  // A producer's target field is read as the type it is training.
  return CountProducersAt(p, type, kGroupTraining, [type](const UnitRecord& r) { return r.target == static_cast<uint32_t>(type); });
}

int32_t AiCountBuilding(int p, int32_t type) {
  return CountProducersAt(p, type, AI_GROUP_BUILDING, [type](const UnitRecord& r) {
    return r.orderTarget + FIRST_BUILDING_TYPE == static_cast<uint32_t>(type);
  });
}

// Merged types and item pickups are answered by code before any producer is looked up, because
// TrainUnits obtains them by other means than a training order.
AiSearch AiFindProducer(int p, int32_t t, uint32_t resume) {
  if (!AiValidPlayer(p) || !AiValidType(t)) return Code(AI_NONE_IDLE);
  if (AiIsMergeType(t)) {
    if (t == 43) {
      const UnitTypeRecord& merged = gUnitTypes[43];
      // Type 43 depends on the first upgrade in its own list, which must have reached level 1;
      // with no usable upgrade listed, the merge is open at once.
      if (merged.upgradeCount == 0 || !UpgradeNumberValid(merged.upgradeTypes[0])) return Code(AI_MERGE_TYPE);
      const int32_t u = merged.upgradeTypes[0];
      return UpgradeLevel(p, u) >= 1 ? Code(AI_MERGE_TYPE) : Code(AI_UPGRADE_NEEDED, u);
    }
    // The requirements come from type 35 itself, but for 38 and 45 from the part they are merged
    // from, 37 and 39.
    const int32_t checked = t == 35 ? 35 : t == 38 ? 37 : 39;
    const int32_t missing = MissingRequirement(p, checked);
    return missing >= 0 ? Code(AI_TYPE_MISSING, missing) : Code(AI_MERGE_TYPE);
  }
  if (AiPickupRuleOf(t).item != 0) return Code(AI_PICKUP_TYPE);
  const int32_t producer = Producer(t);
  if (producer < 0) return Code(AI_NONE_IDLE);  // nothing trains it: passed over
  if (Owned(p, producer) == 0) return Code(AI_NONE_OWNED, producer);
  // Unlike in AiFindResearcher, cost comes before the requirements: a player short of resource A
  // gets no new targets for missing types.
  if (AiAvailableA(p) < gUnitTypes[t].berryCost) return Code(AI_SHORT_A);
  const int32_t missing = MissingRequirement(p, t);
  if (missing >= 0) return Code(AI_TYPE_MISSING, missing);
  const uint32_t unit = FirstIdle(p, producer, resume, true);
  return unit != 0 ? AiSearch{unit, 0, 0} : Code(AI_NONE_IDLE);
}

// Orders units only when every part is found idle; otherwise it returns with no order given, and a
// later turn can try again.
void AiMerge(int p, int32_t type) {
  if (!AiValidPlayer(p)) return;
  if (type == 43) {
    const uint32_t u = FirstIdle(p, 40, 0, false);
    if (u == 0) return;
    const uint32_t a = NearestIdle(p, 36, u, false);
    const uint32_t b = NearestIdle(p, 39, u, false);
    if (a == 0 || b == 0) return;
    // The three units are ordered in a ring, 40 to 36, 36 to 39 and 39 back to 40, so that each
    // has a partner.
    UnitIssueOrder11(u, a, false);
    UnitIssueOrder11(a, b, false);
    UnitIssueOrder11(b, u, false);
    return;
  }
  const int32_t part = type == 35 ? 34 : type == 38 ? 37 : type == 45 ? 39 : -1;
  if (part < 0) return;
  const uint32_t u = FirstIdle(p, part, 0, false);
  if (u == 0) return;
  // Looking only behind the first idle part misses none, since any other idle unit of that type
  // stands later in the live list.
  const uint32_t partner = NearestIdle(p, part, u, true);
  if (partner == 0) return;
  UnitIssueOrder11(u, partner, false);
  UnitIssueOrder11(partner, u, false);
}

// Picks the carrier first, then the item nearest to it, so distances are measured from the unit
// that will walk.
int32_t AiPickupItem(int p, int32_t t) {
  const AiPickupRule rule = AiPickupRuleOf(t);
  if (rule.item == 0) return 2;
  if (!AiValidPlayer(p) || Owned(p, rule.baseType) == 0) return 1;
  uint32_t holder = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0 && holder == 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != static_cast<uint32_t>(p) || r.type != static_cast<uint32_t>(rule.baseType)) continue;
    // A 0 in the bag is an empty slot; a unit with a full bag is passed over.
    if (std::find(std::begin(r.bag), std::end(r.bag), 0) == std::end(r.bag)) continue;
    // A unit without a group reads entry 0, which AiAllocGroup never hands out.
    const int32_t kind = gAiState.groups[p][AiGroupOfByte(r.orderFlags)].kind;
    if (std::find(std::begin(kArmyPool), std::end(kArmyPool), kind) != std::end(kArmyPool)) holder = u;
  }
  if (holder == 0) return 1;
  const UnitRecord& h = UnitAt(holder);
  uint32_t best = 0;
  int32_t bestDistance = 0;
  for (uint32_t o = gMapHeaderBlock.mapObjectActive; o != 0; o = MapObjectAt(o).next) {
    if (!MapObjectOffsetValid(o)) break;
    const MapObject& m = MapObjectAt(o);
    // Items already reserved for a unit are left out, so two carriers are not sent to the same
    // one.
    if (m.item != rule.item || (m.flags & MAP_OBJECT_RESERVED) != 0) continue;
    const int32_t cx = m.x / MAP_CELL_PIXELS, cy = m.y / MAP_CELL_PIXELS;
    // The item's cell must carry this player's bit in the fog grid; items elsewhere are ignored.
    if (!MapInBounds(cx, cy) || (gFogGrid3[MapCellIndex(cx, cy)] & (1u << p)) == 0) continue;
    const int32_t d = ApproxDistance(m.x - h.x, m.y - h.y);
    if (best == 0 || d < bestDistance) {
      best = o;
      bestDistance = d;
    }
  }
  if (best == 0) return 3;
  UnitOrderMove(holder, MapObjectAt(best).x, MapObjectAt(best).y, false);
  // The reservation makes the next call in the same turn look for another item.
  MapObjectReserve(best, holder);
  return 0;
}

AiSearch AiFindItemMaker(int p, uint32_t resume, int32_t item) {
  if (!AiValidPlayer(p) || item < 0 || item >= AI_ITEM_MAKERS) return Code(AI_NONE_IDLE);
  // Numbers beyond the item table have no record to read and count as costing 0.
  const int32_t cost = item < ITEM_TABLE_CAPACITY ? gItemTable[item].berryCost : 0;
  if (AiAvailableA(p) < cost) return Code(AI_SHORT_A);
  const int32_t maker = gAiProducers.maker[item];
  if (!AiValidType(maker)) return Code(AI_NONE_IDLE);  // nothing makes it: passed over
  if (Owned(p, maker) == 0) return Code(AI_NONE_OWNED, maker);
  const uint32_t unit = FirstIdle(p, maker, resume, true);
  return unit != 0 ? AiSearch{unit, 0, 0} : Code(AI_NONE_IDLE);
}

void AiProduceItems(int p, int32_t (&requests)[AI_REQUESTED_ITEMS]) {
  AiState& s = gAiState;
  for (int32_t i = 0; i < AI_REQUESTED_ITEMS; ++i) {
    // The index into the requests is the item number itself.
    int32_t r = requests[i];
    uint32_t resume = 0;
    while (r > 0) {
      const AiSearch f = AiFindItemMaker(p, resume, i);
      if (f.unit != 0) {
        UnitIssueOrder34(f.unit, static_cast<uint32_t>(i), false);
        --r;
        if (UnitAt(f.unit).next == 0) break;
        resume = f.unit;
        continue;
      }
      if (f.code == AI_NONE_OWNED) {
        const int32_t m = f.value;
        // The player owns no maker when this code comes back. The limit is one maker for each five
        // items and one more: 12 requests give 12 / 5 + 1 = 3, and the target rises by 1 a turn
        // while the sum is below that.
        if (s.makeTargets[p][m] + s.extraTargets[p][m] + AiCountBuilding(p, m) + Owned(p, m) < r / 5 + 1)
          ++s.makeTargets[p][m];
      }
      break;
    }
  }
}

// Chooses the nearest builder that can really walk to the site, which is given in map pixels and
// turned into a cell for the path search.
AiSearch AiFindBuilder(int p, int32_t b, AiPoint site, uint32_t resume) {
  const int32_t builder = Producer(b);
  if (!AiValidPlayer(p) || builder < 0) return Code(AI_NONE_IDLE);
  if (AiAvailableA(p) < gUnitTypes[b].berryCost) return Code(AI_SHORT_A);
  if (Owned(p, builder) == 0) return Code(AI_NONE_OWNED, builder);
  const int32_t missing = MissingRequirement(p, b);
  if (missing >= 0) return Code(AI_TYPE_MISSING, missing);
  const PathCell goal{site.x / MAP_CELL_PIXELS, site.y / MAP_CELL_PIXELS};
  if (!MapInBounds(goal.x, goal.y)) return Code(AI_NONE_IDLE);
  uint32_t best = 0;
  int32_t bestDistance = 0;
  const uint32_t from = resume != 0 && UnitOffsetValid(resume) ? UnitAt(resume).next : gMapHeaderBlock.unitLive;
  for (uint32_t u = from; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != static_cast<uint32_t>(p) || r.type != static_cast<uint32_t>(builder) ||
        (r.life & LIFE_OUT_OF_WORLD) != 0)
      continue;
    const uint32_t group = StateGroupOf(r.state);
    // Gathering units may be called away to build as well as standing ones.
    if (group != AI_GROUP_STANDING && group != STATE_GROUP_GATHER) continue;
    const int32_t d = ApproxDistance(r.x - site.x, r.y - site.y);
    // Comparing distances first spares a path search for units that could not beat the best one so
    // far.
    if (best != 0 && d >= bestDistance) continue;
    const PathCell start{r.x / MAP_CELL_PIXELS, r.y / MAP_CELL_PIXELS};
    if (!MapInBounds(start.x, start.y)) continue;
    PathFind(u, start, goal);
    // The result lies in shared search state and must be read before the next PathFind. A path to
    // a substitute goal does not count as reaching the site.
    if (!gPathSearch.reached || gPathSearch.goalReplaced) continue;
    best = u;
    bestDistance = d;
  }
  return best != 0 ? AiSearch{best, 0, 0} : Code(AI_NONE_IDLE);
}

int32_t AiSpecialUnitNeed(int p) {
  if (!AiValidPlayer(p)) return 0;
  const int32_t enemy = gAiState.enemy[p];
  if (enemy < 0 || enemy >= AI_PLAYER_COUNT) return 0;
  int32_t n = 0;
  for (int32_t t : kSpecialTargets) n += gMapHeaderBlock.typeCount[enemy][t];
  // One for each four targets and one more: 1 to 3 enemy units need 1, 4 need 2, and none need 0.
  return n == 0 ? 0 : n / 4 + 1;
}

int32_t AiTransportsNeeded(int p, int32_t g) {
  const AiTribe* tribe = AiTribeOf(p);
  if (!AiValidPlayer(p) || !tribe || g < 0 || g >= AI_GROUPS) return 0;
  // The transport's own slots plus the player's upgrade bonus, so the need falls as capacity
  // grows.
  const int32_t capacity = gUnitTypes[tribe->transport].transportSlots +
                           UpgradeBonusFor(9, static_cast<uint32_t>(p), static_cast<uint32_t>(tribe->transport));
  // Avoids a division by zero below.
  if (capacity == 0) return 0;
  int32_t slots = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != static_cast<uint32_t>(p) || AiGroupOfByte(r.orderFlags) != g || (r.life & LIFE_DEAD) != 0 ||
        !AiValidType(static_cast<int32_t>(r.type)))
      continue;
    const UnitTypeRecord& t = gUnitTypes[r.type];
    if ((t.targetFlags & AI_TARGET_LOADABLE) == 0) continue;
    slots += t.transportSlots;
    // A member too big for the present transport also requests the capacity upgrade, so this count
    // has a side effect on research.
    if (t.transportSlots > capacity && tribe->capacityUpgrade >= 0) gAiState.upgradeRequests[p][tribe->capacityUpgrade] = 1;
  }
  // Rounds up: 9 slots at a capacity of 4 need 3 transports. Only the total is weighed, not how
  // the members fit together.
  return slots / capacity + (slots % capacity != 0 ? 1 : 0);
}

int32_t AiTransportGroupMembers(int p, int32_t g) {
  if (!AiValidPlayer(p)) return 0;
  int32_t n = 0;
  for (int32_t j = 1; j < AI_GROUPS; ++j) {
    const AiGroup& group = gAiState.groups[p][j];
    // Groups of kinds 19 to 21 carry for the group named in their link.
    if (group.kind >= 19 && group.kind <= 21 && group.linked == g) n += group.count;
  }
  return n;
}

int32_t AiTransportShortfall(int p) {
  if (!AiValidPlayer(p)) return 0;
  int32_t n = 0;
  for (int32_t g = 1; g < AI_GROUPS; ++g) {
    const int32_t kind = gAiState.groups[p][g].kind;
    if (std::find(std::begin(kTransportGroups), std::end(kTransportGroups), kind) == std::end(kTransportGroups)) continue;
    const int32_t needed = AiTransportsNeeded(p, g), members = AiTransportGroupMembers(p, g);
    // A surplus in one group does not offset another's lack: needs of 3 and 1 against 1 and 2
    // members give 2.
    if (needed > members) n += needed - members;
  }
  return n;
}

// Sets the supply target, builds the extra targets from the enemy and the waiting groups, spreads
// them to the parts, then orders units, items and one building in that order.
void AiProduce(int p) {
  const AiTribe* tribe = AiTribeOf(p);
  if (!AiValidPlayer(p) || !tribe) return;
  AiState& s = gAiState;
  if (s.upgradeSaving[p] != 0) return;
  // Scales the supply in use by a percentage, so 40 used at 120 gives 48; with 10 supply a
  // building, that rounds up to a target of 5.
  const int64_t used = static_cast<uint32_t>(gSupplyUsed[p]) * static_cast<uint32_t>(s.noSupplyByUnit[p]) / 100u;
  // Aims at most 10 above the present cap, so the building target grows in steps.
  const int64_t supply = std::min<int64_t>(used, static_cast<int64_t>(gMapHeaderBlock.supplyCap[p]) + 10);
  const int32_t perBuilding = gUnitTypes[tribe->supplyBuilding].foodUsed;
  if (perBuilding > 0)  // a building that gives no supply leaves its target alone
    s.makeTargets[p][tribe->supplyBuilding] =
        static_cast<int32_t>(supply > 0 ? (supply + perBuilding - 1) / perBuilding : supply / perBuilding);

  for (int32_t t = 0; t < AI_UNIT_TYPES; ++t) s.extraTargets[p][t] = 0;
  const int32_t enemy = s.enemy[p];
  const bool enemyValid = enemy >= 0 && enemy < AI_PLAYER_COUNT;
  // The script's percentage is added to the pair's before scaling, and the result is cut down: 50
  // and 25 against 3 enemy units give 225 / 100 = 2.
  const auto share = [&](int32_t percent, int32_t n) {
    return static_cast<int32_t>(static_cast<uint32_t>(percent + s.unitByEnemy[p]) * static_cast<uint32_t>(n) / 100u);
  };
  // A script value of 0 turns off the counters to single enemy types; the answer to towers below
  // still applies.
  if (s.unitByEnemy[p] != 0 && enemyValid)
    for (int32_t t = 0; t < AI_TRAINED_TYPES; ++t) {
      const int32_t n = gMapHeaderBlock.typeCount[enemy][t];
      if (n <= 0) continue;
      const AiCounterPair* pairs = AiCounters(gPlayerSlots.tribes[p], t);
      for (int k = 0; k < AI_COUNTER_PAIRS; ++k)
        if (AiValidType(pairs[k].type)) s.extraTargets[p][pairs[k].type] += share(pairs[k].percent, n);
    }
  const int32_t specialNeed = AiSpecialUnitNeed(p);
  s.extraTargets[p][tribe->special] += specialNeed;
  // Where one type is both, the units the special need asks for are
  // detectors, not transports (as the army step assigns them); counting them
  // as transports too would train that many more every turn, without end.
  int32_t transports = Owned(p, tribe->transport);
  if (tribe->transport == tribe->special) transports = std::max(0, transports - specialNeed);
  // TrainUnits subtracts the units owned, so they are added here to leave the shortfall: with 2
  // owned, 3 lacking and no other target, the target is 5 and 3 are trained.
  s.extraTargets[p][tribe->transport] += AiTransportShortfall(p) + transports;
  int32_t towers = 0;
  if (enemyValid)
    for (int32_t t : kDefenceTowers) towers += gMapHeaderBlock.typeCount[enemy][t];
  s.extraTargets[p][tribe->counterType] += share(tribe->counterPercent, towers);

  // Runs once the extra targets are complete, since parts are derived from the composites' final
  // numbers.
  ApplyComponents(p, true, 1);
  ApplyComponents(p, false, 1);
  int32_t itemRequests[AI_REQUESTED_ITEMS] = {};
  // Must come before the next two steps: it fills the item requests and raises the building
  // targets they work from.
  TrainUnits(p, itemRequests);
  AiProduceItems(p, itemRequests);
  OrderOneBuilding(p);
  // Make targets outlast the turn, so the parts' share is taken out again; left in, it would be
  // added anew on each run.
  ApplyComponents(p, false, -1);
}
