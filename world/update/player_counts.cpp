/*
 * Keeps the per-player bookkeeping that rules on supply, cost and requirements read. Two recounts
 * walk the live list and rebuild their tables from zero, while kills, losses, payments and
 * deliveries adjust counters one event at a time. The affordability test does not recount: it
 * reads the supply sums as the last RecountPlayerUnits left them and the type counts in the header
 * block. Type and owner numbers come from records and callers, so they are checked before they
 * index a table.
 */
#include "world/update/player_counts.h"

#include <algorithm>
#include <cstring>

#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

int32_t gSupplyProvided[OWNER_COUNT];
int32_t gSupplyUsed[OWNER_COUNT];

namespace {

constexpr uint32_t kStateMerging = 96;
constexpr uint32_t kStateTraining = 81;
constexpr uint32_t kNoTarget = 0xFFFFFFFF;

// The six building types whose requirement list names alternatives.
bool RequirementsAreAlternatives(int32_t type) {
  return type == 103 || type == 104 || type == 118 || type == 120 || type == 123 || type == 136;
}

// The wide parameter takes signed and unsigned numbers without changing their value, so -1 and
// 0xFFFFFFFF both fail.
bool TypeValid(int64_t type) { return type >= 0 && type < UNIT_TYPE_COUNT; }
bool PlayerValid(int64_t p) { return p >= 0 && p < PLAYER_COUNT; }

int32_t CostAB(int32_t type) { return gUnitTypes[type].berryCost + gUnitTypes[type].waterCost; }

}  // namespace

// The unit's own type is checked first because it indexes the type table. With the transformed
// flag set, a type 3 whose disguiseUnit is 7 counts as 7.
int32_t UnitCountedType(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  if (!TypeValid(u.type)) return -1;
  if ((u.life & LIFE_TRANSFORMED) == 0) return static_cast<int32_t>(u.type);
  const uint32_t t = gUnitTypes[u.type].disguiseUnit;
  return TypeValid(t) ? static_cast<int32_t>(t) : -1;
}

void RecountPlayerUnits() {
  std::fill(std::begin(gSupplyProvided), std::end(gSupplyProvided), 0);
  std::fill(std::begin(gSupplyUsed), std::end(gSupplyUsed), 0);
  // The walk only reads records and relinks none, so following `next` after the body is sound.
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    if (u.life & LIFE_SUMMONED) continue;
    const int32_t t = UnitCountedType(unit);
    // Neutral owners 8-19 have supply sums too, so the limit here is the owner count and not the
    // player count.
    if (t < 0 || u.owner >= OWNER_COUNT) continue;
    const UnitTypeRecord& type = gUnitTypes[t];
    const uint32_t o = u.owner, code = u.state & STATE_CODE_MASK;
    if (type.unitKind != UNIT_KIND_BUILDING) {
      // In the merging state only a unit with a nonzero carry uses supply; the others are left
      // out.
      if (code == kStateMerging && u.carry == 0) continue;
      gSupplyUsed[o] += type.foodUsed;
      continue;
    }
    if (u.bag[0] == 1) continue;  // under construction
    // For a building the foodUsed field is the supply it provides, not what it uses.
    gSupplyProvided[o] += type.foodUsed;
    // The unit in training takes its supply before it exists. A hut that provides 10 and trains a
    // type with foodUsed 4 adds 10 to one sum and 4 to the other.
    if (code == kStateTraining && u.target != kNoTarget && TypeValid(u.target))
      gSupplyUsed[o] += gUnitTypes[u.target].foodUsed;
  }
}

void RecountTypeCounts() {
  std::memset(gMapHeaderBlock.typeCount, 0, sizeof gMapHeaderBlock.typeCount);
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    if (!PlayerValid(u.owner) || !TypeValid(u.type)) continue;
    // Only buildings are tested for construction, as bag[0] may be 1 in a unit for other reasons.
    if (u.type >= FIRST_BUILDING_TYPE && u.bag[0] == 1) continue;
    gMapHeaderBlock.typeCount[u.owner][u.type] += 1;
  }
}

bool PlayerCanAffordUnit(int32_t type, int32_t p, int32_t& reason) {
  // `reason` is set before each test, so whichever return is taken leaves the number of the test
  // that answered.
  reason = AFFORD_SHORT_A;
  if (!TypeValid(type) || !PlayerValid(p)) return false;
  const UnitTypeRecord& t = gUnitTypes[type];
  // The stock is compared as signed, so a value with the top bit set counts as negative and cannot
  // pay a cost of 0 or more.
  if (static_cast<int32_t>(gPlayerSlots.resourceA[p]) < t.berryCost) return false;
  reason = AFFORD_SHORT_B;
  if (static_cast<int32_t>(gPlayerSlots.resourceB[p]) < t.waterCost) return false;
  if (t.unitKind != UNIT_KIND_BUILDING) {
    // The new unit is included before both tests: with 10 used, a cap of 10 and foodUsed 1, the
    // sum 11 exceeds the cap. The cap is tested first, so it wins when supply is short as well.
    const int32_t used = gSupplyUsed[p] + t.foodUsed;
    reason = AFFORD_SUPPLY_CAP;
    if (used > gMapHeaderBlock.supplyCap[p]) return false;
    reason = AFFORD_NO_SUPPLY + gPlayerSlots.tribes[p];
    if (gSupplyProvided[p] < used) return false;
  }
  reason = AFFORD_REQUIREMENTS;
  return UnitTypeRequirementsMet(type, p);
}

bool UnitTypeRequirementsMet(int32_t type, int32_t p) {
  if (!TypeValid(type)) return false;
  const UnitTypeRecord& t = gUnitTypes[type];
  const uint32_t count = std::min<uint32_t>(t.requiredCount, 16);
  // An empty list is met before the player is looked at, so it succeeds even for a player number
  // outside the tables.
  if (count == 0) return true;
  if (!PlayerValid(p)) return false;
  const auto has = [&](uint32_t i) {
    const int32_t listed = t.requiredTypes[i];
    return TypeValid(listed) && gMapHeaderBlock.typeCount[p][listed] != 0;
  };
  // One loop serves both rules by stopping at the first entry that settles the answer. With
  // alternatives, the first type present returns true and running out returns false; otherwise the
  // first type missing returns false and running out returns true.
  const bool anyOne = RequirementsAreAlternatives(type);
  for (uint32_t i = 0; i < count; ++i)
    if (has(i) == anyOne) return anyOne;
  return !anyOne;
}

void CountKill(uint32_t killer, uint32_t victim) {
  const UnitRecord& k = UnitAt(killer);
  UnitRecord& v = UnitAt(victim);
  if (!PlayerValid(k.owner) || !TypeValid(k.type)) return;
  // The score grows by the cost of the killer's type, not the victim's: a killer costing 50 and 20
  // adds 70 whatever it kills.
  const int32_t c = CostAB(static_cast<int32_t>(k.type));
  if (v.type < FIRST_BUILDING_TYPE) {
    gMapHeaderBlock.unitsKilled[k.owner] += 1;
    gMapHeaderBlock.unitScore[k.owner] += c;
  } else {
    gMapHeaderBlock.buildingsKilled[k.owner] += 1;
    gMapHeaderBlock.buildingScore[k.owner] += c;
    v.carry = 0;
  }
}

void CountLoss(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  if (!PlayerValid(u.owner)) return;
  if (u.type < FIRST_BUILDING_TYPE) gMapHeaderBlock.unitsLost[u.owner] += 1;
  else gMapHeaderBlock.buildingsLost[u.owner] += 1;
  // The loss is taken from the type the unit counts as, so a transformed unit lowers the count of
  // its transform type.
  const int32_t t = UnitCountedType(unit);
  if (t >= 0) gMapHeaderBlock.typeCount[u.owner][t] -= 1;
}

bool PlayerHasCostA(int32_t type, uint32_t unit) {
  const uint32_t o = UnitAt(unit).owner;
  if (!TypeValid(type) || !PlayerValid(o)) return false;
  return static_cast<int32_t>(gPlayerSlots.resourceA[o]) >= gUnitTypes[type].berryCost;
}

bool PlayerPayCostA(int32_t type, uint32_t unit) {
  if (!PlayerHasCostA(type, unit)) return false;
  // PlayerHasCostA has already checked the type, the owner and the balance, so the indexes are in
  // range and the unsigned stock does not wrap below 0.
  gPlayerSlots.resourceA[UnitAt(unit).owner] -= gUnitTypes[type].berryCost;
  return true;
}

void PlayerRefundCostA(int32_t type, uint32_t unit) {
  const uint32_t o = UnitAt(unit).owner;
  if (!TypeValid(type) || !PlayerValid(o)) return;
  // Nothing here remembers a payment, so the caller must refund once for each cost it took.
  gPlayerSlots.resourceA[o] += gUnitTypes[type].berryCost;
}

void PlayerGatherResourceA(uint32_t owner, int32_t amount) {
  if (owner < static_cast<uint32_t>(PLAYER_SETUP_SLOTS)) gPlayerSlots.resourceA[owner] += static_cast<uint32_t>(amount);
  // The total is added as unsigned because signed overflow is undefined; a sum past the top wraps
  // instead.
  if (owner < static_cast<uint32_t>(PLAYER_COUNT))
    gMapHeaderBlock.resourcesGathered[owner] =
        static_cast<int32_t>(static_cast<uint32_t>(gMapHeaderBlock.resourcesGathered[owner]) + static_cast<uint32_t>(amount));
}
