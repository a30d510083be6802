/*
 * Carries a player's upgrade from the availability tests through research to the level gain. The
 * level and flag bytes in gMapHeaderBlock are shared by all these steps, while the building's
 * record holds the running research: target is the upgrade number, progress the ticks so far.
 * UpgradeStart neither checks nor takes resources, so payment is a separate call to UpgradePay.
 * When the ticks reach the time formula, UpgradeLevelUp adds to the bonus tables that
 * UnitGatherLoad and UnitCargoCapacity read.
 */
#include "world/upgrades/upgrade_research.h"

#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_table.h"

UpgradeHooks gUpgradeHooks;

namespace {

constexpr uint32_t LEVEL_UPGRADE_TARGET = 2;  // type's target flag: levels follow upgrade 43
constexpr int BONUS_EXPERIENCE = 11;
constexpr int BONUS_CARGO_CAPACITY = 9;
constexpr int BONUS_GATHER_LOAD = 10;

bool Valid(int32_t u, int32_t p) { return UpgradeNumberValid(u) && p >= 0 && p < PLAYER_COUNT; }
// Makes no range check, so callers test the numbers with Valid first; upgrade 43 starts at byte
// 172 of the player's row.
uint8_t* State(int32_t p, int32_t u) { return &gMapHeaderBlock.upgradeState[p][u * 4]; }

// Adds as unsigned because signed overflow is undefined in C++; a sum past the int32_t range wraps
// round.
int32_t Wrap(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

bool HasType(int32_t p, int32_t t) { return t >= 0 && t < UNIT_TYPE_COUNT && gMapHeaderBlock.typeCount[p][t] > 0; }

// Steps 1 and 3 of the tests, with step 2 testing the flags given.
int32_t Requirements(int32_t u, int32_t p, uint8_t busyFlags) {
  if (!Valid(u, p)) return UPGRADE_AT_MAXIMUM;
  const UpgradeRecord& rec = gUpgradeTable[u];
  const uint8_t level = *State(p, u);
  // With a maxLevel of 3, level 2 still passes and level 3 is refused.
  if (static_cast<int32_t>(level) >= rec.maxLevel) return UPGRADE_AT_MAXIMUM;
  if (State(p, u)[1] & busyFlags) return UPGRADE_PENDING;
  // These upgrades skip the building test for their early levels: upgrade 25 at level 1 passes
  // without it, but at level 2 needs the listed types.
  const bool firstLevelFree = (u == 3 || u == 4 || u == 33 || u == 34) && level == 0;
  const bool firstTwoFree = (u == 25 || u == 26 || u == 28 || u == 29) && level < 2;
  if (!firstLevelFree && !firstTwoFree) {
    for (int32_t i = 0; i < UpgradeBuildingTypeCount(rec); ++i) {
      const int32_t t = rec.buildingTypes[i];
      // A listed number outside the type table names nothing to wait for.
      if (t >= 0 && t < UNIT_TYPE_COUNT && !HasType(p, t)) return UPGRADE_TYPE_MISSING;
    }
  }
  return UPGRADE_AVAILABLE;
}

}  // namespace

uint8_t UpgradeLevel(int32_t p, int32_t u) { return Valid(u, p) ? State(p, u)[0] : 0; }
uint8_t UpgradeFlags(int32_t p, int32_t u) { return Valid(u, p) ? State(p, u)[1] : 0; }

int32_t UpgradeAvailability(int32_t u, int32_t p) {
  const int32_t r = Requirements(u, p, UPGRADE_RESEARCHING | UPGRADE_QUEUED);
  if (r != UPGRADE_AVAILABLE) return r;
  const int32_t level = *State(p, u);
  if (gPlayerSlots.resourceA[p] < static_cast<uint32_t>(UpgradeCost(u, level))) return UPGRADE_SHORT_A;
  if (gPlayerSlots.resourceB[p] < static_cast<uint32_t>(UpgradeCostB(u, level))) return UPGRADE_SHORT_B;
  return UPGRADE_AVAILABLE;
}

int32_t UpgradeAvailability2(int32_t u, int32_t p) { return UpgradeAvailability(u, p); }

// Leaves out UPGRADE_QUEUED, so an upgrade flagged as queued can still be started.
int32_t UpgradeRequirementsMet(int32_t u, int32_t p) { return Requirements(u, p, UPGRADE_RESEARCHING); }

int32_t UpgradeStart(uint32_t building, int32_t u) {
  UnitRecord& b = UnitAt(building);
  const auto p = static_cast<int32_t>(b.owner);
  const int32_t r = UpgradeRequirementsMet(u, p);
  if (r != UPGRADE_AVAILABLE) return r;
  b.target = static_cast<uint32_t>(u);
  b.progress = 0;
  b.bag[2] = 0;
  uint8_t& flags = State(p, u)[1];
  // Swaps queued for researching and keeps the other bits: 2 becomes 1.
  flags = static_cast<uint8_t>((flags | UPGRADE_RESEARCHING) & ~UPGRADE_QUEUED);
  return UPGRADE_AVAILABLE;
}

bool UpgradeResearchTick(uint32_t building) {
  UnitRecord& b = UnitAt(building);
  const auto p = static_cast<int32_t>(b.owner);
  const auto u = static_cast<int32_t>(b.target);
  if (!Valid(u, p)) return false;
  b.progress = Wrap(b.progress, 1);
  // The time is that of the level held before the gain; with a time of 100, the tick that brings
  // progress to 100 finishes.
  if (static_cast<uint32_t>(b.progress) < static_cast<uint32_t>(UpgradeFormula1(u, *State(p, u)))) return false;
  UpgradeLevelUp(p, u);
  return true;
}

void UpgradeLevelUp(int32_t p, int32_t u) {
  if (!Valid(u, p)) return;
  uint8_t* state = State(p, u);
  // Cleared ahead of the level 255 return, so the flag drops even when no level is gained.
  state[1] = static_cast<uint8_t>(state[1] & ~UPGRADE_RESEARCHING);
  if (state[0] == 255) return;  // the level is a byte: it never wraps to 0
  state[0] = static_cast<uint8_t>(state[0] + 1);
  const int32_t level = state[0];
  const UpgradeRecord& rec = gUpgradeTable[u];
  for (int32_t i = 0; i < UpgradeUnitTypeCount(rec); ++i) {
    const int32_t t = rec.unitTypes[i];
    if (t < 0 || t >= UNIT_TYPE_COUNT) continue;  // no such type: nothing to raise
    for (int k = 0; k < UPGRADE_BONUS_COUNT; ++k) {
      // Bonuses add up over the levels: reaching level 2 adds the formula at 2 on top of what
      // level 1 added.
      gMapHeaderBlock.upgradeBonus[k][p][t] = Wrap(gMapHeaderBlock.upgradeBonus[k][p][t], UpgradeBonus(k, u, level));
    }
  }
  if (u != UPGRADE_EXPERIENCE) return;
  // Updated before the loop below, so the new reduction is in place when gainExperience runs.
  gMapHeaderBlock.expReduction[p] = Wrap(gMapHeaderBlock.expReduction[p], UpgradeBonus(BONUS_EXPERIENCE, u, level));
  if (gUpgradeHooks.gainExperience == nullptr) return;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0;) {
    const uint32_t next = UnitAt(unit).next;  // read before the unit can change
    const uint32_t type = UnitAt(unit).type;
    if (type < UNIT_TYPE_COUNT && (gUnitTypes[type].targetFlags & LEVEL_UPGRADE_TARGET)) gUpgradeHooks.gainExperience(unit);
    unit = next;
  }
}

void UpgradeClearPending(int32_t u, int32_t p) {
  if (!Valid(u, p)) return;
  State(p, u)[1] = static_cast<uint8_t>(State(p, u)[1] & ~(UPGRADE_RESEARCHING | UPGRADE_QUEUED));
}

bool UpgradePay(int32_t u, int32_t p) {
  if (!Valid(u, p)) return false;
  const int32_t level = *State(p, u);
  const auto a = static_cast<uint32_t>(UpgradeCost(u, level));
  const auto b = static_cast<uint32_t>(UpgradeCostB(u, level));
  // Both costs are compared before either is taken, so a shortage of B leaves A untouched and
  // neither unsigned subtraction can go below zero.
  if (gPlayerSlots.resourceA[p] < a || gPlayerSlots.resourceB[p] < b) return false;
  gPlayerSlots.resourceA[p] -= a;
  gPlayerSlots.resourceB[p] -= b;
  return true;
}

void UpgradeRefund(int32_t u, int32_t p) {
  if (!Valid(u, p)) return;
  const int32_t level = *State(p, u);
  gPlayerSlots.resourceA[p] += static_cast<uint32_t>(UpgradeCost(u, level));
  gPlayerSlots.resourceB[p] += static_cast<uint32_t>(UpgradeCostB(u, level));
}

int32_t UnitGatherLoad(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  // Owner and type index the bonus table, so a number outside it gets the plain 12; a bonus of 3
  // gives 15.
  if (r.owner >= PLAYER_COUNT || r.type >= UNIT_TYPE_COUNT) return 12;
  return Wrap(12, gMapHeaderBlock.upgradeBonus[BONUS_GATHER_LOAD][r.owner][r.type]);
}

int32_t UnitCargoCapacity(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  if (r.type >= UNIT_TYPE_COUNT) return 0;
  const int32_t size = gUnitTypes[r.type].transportSlots;
  if (r.owner >= PLAYER_COUNT) return size;
  return Wrap(size, gMapHeaderBlock.upgradeBonus[BONUS_CARGO_CAPACITY][r.owner][r.type]);
}
