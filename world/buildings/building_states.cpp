/*
 * Runs one step of a building's current state, chosen by its state code. An idle building takes a
 * queued request first and otherwise looks for an enemy at intervals; production goes through a
 * start state that checks the request and a working state that counts up to the product. The
 * record's target field holds an enemy, unit type, upgrade or item number depending on the state,
 * so each production state tests it again before using it as an index. A state ends by taking the
 * next queued request, and true goes back just when a product's time was up.
 */
#include "world/buildings/building_states.h"

#include <cstring>
#include <string>

#include "world/buildings/avatar_units.h"
#include "world/buildings/building_tick.h"
#include "world/buildings/production_checks.h"
#include "world/combat/attack_step.h"
#include "world/items/item_rules.h"
#include "world/items/item_table.h"
#include "world/map_objects/map_objects.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/services/game_hooks.h"
#include "world/services/map_pings.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/target_choice.h"
#include "world/targeting/target_rules.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"
#include "world/upgrades/upgrade_research.h"
#include "world/upgrades/upgrade_table.h"

namespace {

constexpr uint32_t kScanningTower = 115;    // searches by scan; stops at targets under effect 17
constexpr uint32_t kContactBuilding = 106;  // attacks what touches it
constexpr uint32_t kIdleSearchTicks = 8;
constexpr int32_t kIdleAction = 1;
constexpr int32_t kWorkAction = 11;
constexpr uint32_t kPingProduct = 1, kPingUnit = 2;

bool LocalOwner(const UnitRecord& b) { return b.owner == gPlayerSlots.userPlayer; }

void Announce(const UnitRecord& b, int32_t line) {
  if (LocalOwner(b) && gWorldGameHooks.announceMessageLine) gWorldGameHooks.announceMessageLine(line);
}

// A record's name field need not end in a NUL.
void AnnounceName(const char* name, size_t size, int32_t line) {
  if (gWorldGameHooks.announceNameLine) gWorldGameHooks.announceNameLine(std::string(name, strnlen(name, size)).c_str(), line);
}

// workY steps through the type's work animation.
void WorkFrame(UnitRecord& b) {
  const int32_t length = gUnitTypes[b.type].aniLength[kWorkAction];
  b.workY = b.workY + 1 >= length ? 0 : b.workY + 1;
}

// The product is done: the next request is taken and the tick runs again.
bool Finished(uint32_t building) {
  UnitNextQueuedOrder(building);
  return true;
}

// A production state whose own record names nothing it can make: the
// production ends and nothing is refunded.
bool Abandon(uint32_t building) {
  UnitNextQueuedOrder(building);
  return false;
}

bool TargetUnderEffect17(uint32_t target) {
  return UnitOffsetValid(target) && (UnitAt(target).life & LIFE_EFFECT_17) != 0;
}

void EndAttack(uint32_t building) {
  UnitAt(building).status &= ~STATUS_BUSY;
  UnitNextQueuedOrder(building);
}

// Automatic and ordered attacks both step through here. A lost or unreachable target ends the
// attack at once; the scanning tower also lets go of a target under effect 17, but only once a
// swing has ended or is cooling, so a swing in progress is played out.
void Attack(uint32_t building) {
  const UnitRecord& b = UnitAt(building);
  const int32_t outcome = UnitAttackStep(building);
  if (outcome == ATTACK_TARGET_LOST || outcome == ATTACK_OUT_OF_REACH) {
    EndAttack(building);
  } else if ((outcome == ATTACK_SWING_ENDED || outcome == ATTACK_COOLING) && b.type == kScanningTower &&
             TargetUnderEffect17(b.target)) {
    EndAttack(building);
  }
}

uint32_t FindTarget(uint32_t building) {
  switch (UnitAt(building).type) {
    case kScanningTower: return AcquireTargetByScan(building);
    case kContactBuilding: return AcquireTargetInContact(building);
    default: return AcquireTarget(building);
  }
}

void StateIdle(uint32_t building) {
  UnitRecord& b = UnitAt(building);
  if (b.queueCount != 0) {
    UnitNextQueuedOrder(building);
    return;
  }
  // The search runs only when the timer stands at 0, once per idle cycle. A target found out of
  // range is left alone, since a building does not follow it.
  if ((b.abilities & ABILITY_ATTACKS) && b.stateTimer == 0) {
    const uint32_t t = FindTarget(building);
    if (t != 0 && UnitTargetInRange(building, t) == TargetRange::InRange) {
      b.target = t;
      b.targetX = UnitAt(t).x;
      b.targetY = UnitAt(t).y;
      b.stateTimer = 0;
      b.status &= ~STATUS_CHASING;
      b.state = STATE_ATTACK;
      Attack(building);
      return;
    }
  }
  const UnitTypeRecord& type = gUnitTypes[b.type];
  // Without idle frames n is 8: the timer runs from 0 to 7 and wraps, giving a search every eighth
  // tick. A length of 0 or 1 keeps the timer at 0, so the search then runs each tick.
  const int64_t n = type.frameCount[kIdleAction] != 0 ? type.aniLength[kIdleAction] : kIdleSearchTicks;
  b.stateTimer = static_cast<int64_t>(b.stateTimer) + 1 >= n ? 0 : b.stateTimer + 1;
}

void StateAttackOrdered(uint32_t building) {
  const UnitRecord& b = UnitAt(building);
  if (b.type == kScanningTower && TargetUnderEffect17(b.target)) {
    UnitNextQueuedOrder(building);
    return;
  }
  Attack(building);
}

void StateAttackOrder(uint32_t building) {
  UnitRecord& b = UnitAt(building);
  // Set before the first attack step: that step may end the attack and take another request, whose
  // state a later write would overwrite.
  b.state = STATE_ATTACK_ORDERED;
  b.stateTimer = 0;
  switch (UnitTargetInRange(building, b.target)) {
    case TargetRange::InRange: StateAttackOrdered(building); return;
    case TargetRange::OutOfRange: Announce(b, TARGET_REFUSED_LINE); break;
    case TargetRange::Invalid: Announce(b, TARGET_REFUSED_LINE + 1); break;
  }
  EndAttack(building);
}

bool StateResearchStart(uint32_t building) {
  UnitRecord& b = UnitAt(building);
  if (!ResearchTargetValid(b.target)) return Abandon(building);
  if (UpgradeStart(building, static_cast<int32_t>(b.target)) != UPGRADE_AVAILABLE) {
    UnitNextQueuedOrder(building);
    return false;
  }
  // Research time starts counting on the next tick, unlike training, whose start tick already
  // counts: an upgrade with time 3 is done on the fourth tick.
  b.state = STATE_RESEARCH;
  b.workY = 0;
  return false;
}

bool StateResearch(uint32_t building) {
  UnitRecord& b = UnitAt(building);
  if (!ResearchTargetValid(b.target)) return Abandon(building);
  WorkFrame(b);
  if (!UpgradeResearchTick(building)) return false;
  if (LocalOwner(b)) {
    MapPingAdd(kPingProduct, b.x, b.y);
    const uint32_t owner = b.owner;
    if (gWorldGameHooks.requestAnnouncementSound && owner < static_cast<uint32_t>(PLAYER_COUNT))
      gWorldGameHooks.requestAnnouncementSound(gPlayerSlots.tribes[owner]);
    AnnounceName(gUpgradeTable[b.target].name, sizeof gUpgradeTable[b.target].name, RESEARCH_DONE_LINE);
  }
  return Finished(building);
}

// Player p already has the avatar of slot s (1-8) as a live or dying unit.
bool AvatarPresent(uint32_t p, uint32_t slot) {
  // A dying avatar still holds its slot, so it can be trained again only once it has left both
  // lists.
  for (uint32_t head : {gMapHeaderBlock.unitLive, gMapHeaderBlock.unitDying})
    for (uint32_t u = head; u != 0; u = UnitAt(u).next)
      if (UnitAt(u).owner == p && ((UnitAt(u).status & STATUS_AVATAR_SLOT) >> 18) == slot) return true;
  return false;
}

int32_t SupplyCap(uint32_t owner) {
  return owner < static_cast<uint32_t>(PLAYER_COUNT) ? gMapHeaderBlock.supplyCap[owner] : 0;
}

// Announces a supply shortage once until a unit is made. The mark is part
// of the shared world (every machine sums it), so it is set on every machine;
// only the announcement is the owner's alone.
void AnnounceShortage(UnitRecord& b, int32_t line) {
  if (b.bag[2] == 1) return;
  b.bag[2] = 1;
  Announce(b, line);
}

bool StateTraining(uint32_t building);

// A shortage keeps the building in this state with its request, and the whole check runs again
// each tick until supply allows the unit. An avatar that is already present drops the request
// instead.
bool StateTrainStart(uint32_t building) {
  UnitRecord& b = UnitAt(building);
  bool avatar = false;
  AvatarUnit entry{};
  if (!SupplyOwnerValid(b.owner) || !TrainTypeValid(b.target) || !TrainAvatarValid(b.owner, b.targetY, avatar, entry))
    return Abandon(building);
  if (avatar && AvatarPresent(b.owner, static_cast<uint32_t>(b.targetY))) {
    UnitNextQueuedOrder(building);
    return false;
  }
  const int32_t s = avatar ? AvatarItemTypeValue(entry) : gUnitTypes[b.target].foodUsed;
  const uint32_t o = b.owner;
  // With 48 used, a cap of 50 and a unit needing 3, 51 > 50 keeps the building waiting; a unit
  // needing 2 just fits the cap and goes on to the test of supply provided.
  if (gSupplyUsed[o] + s > SupplyCap(o)) {
    AnnounceShortage(b, SUPPLY_CAP_LINE);
    return false;
  }
  if (gSupplyProvided[o] < gSupplyUsed[o] + s) {
    AnnounceShortage(b, NO_SUPPLY_LINE + (o < static_cast<uint32_t>(PLAYER_COUNT) ? gPlayerSlots.tribes[o] : 0));
    return false;
  }
  // Reserved at once, so that a building tested later against these counts finds the unit in
  // training already included.
  gSupplyUsed[o] += s;
  b.state = STATE_TRAINING;
  b.stateTimer = 0;
  b.workY = 0;
  // Training begins in the same tick, so a build time of 0 or 1 is finished here and the true
  // answer passes through.
  return StateTraining(building);
}

void RefundTraining(const UnitRecord& b, bool avatar, const AvatarUnit& entry) {
  if (b.owner >= static_cast<uint32_t>(PLAYER_COUNT)) return;
  if (avatar) {
    gPlayerSlots.resourceA[b.owner] += static_cast<uint32_t>(AvatarItemLinearStat(entry));
    return;
  }
  gPlayerSlots.resourceA[b.owner] += static_cast<uint32_t>(gUnitTypes[b.target].berryCost);
  gPlayerSlots.resourceB[b.owner] += static_cast<uint32_t>(gUnitTypes[b.target].waterCost);
}

void TakeAvatarItems(uint32_t unit, const AvatarUnit& entry) {
  // Item 0 passes ItemNumberValid as soon as the table holds an item, so the test for 1 or more is
  // what keeps empty slots out.
  const auto valid = [](int32_t item) { return item >= 1 && ItemNumberValid(static_cast<uint32_t>(item)); };
  UnitRecord& u = UnitAt(unit);
  if (valid(u.weaponItem)) ItemApply(unit, u.weaponItem);
  if (valid(u.armourItem)) ItemApply(unit, u.armourItem);
  for (int32_t item : entry.bag)
    if (valid(item)) UnitBagInsert(unit, item);
}

void MakeAvatar(uint32_t unit, int32_t slotPlusOne, const AvatarUnit& entry) {
  UnitRecord& u = UnitAt(unit);
  // Replaces the slot field only; AvatarPresent shifts it back by 18 and compares it with the
  // requested 1-8.
  u.status = (u.status & ~STATUS_AVATAR_SLOT) | (static_cast<uint32_t>(slotPlusOne) << 18);
  u.maxHp = u.hp = entry.maxHp;
  u.maxMp = entry.maxMp;
  u.op = entry.op;
  u.dp = entry.dp;
  u.level = entry.level;
  u.exp = entry.exp;
  u.weaponItem = entry.weaponItem;
  u.armourItem = entry.armourItem;
  // Three eighths of the maximum, each part rounded down: 100 gives 25 + 12 = 37. It is worked out
  // before the items are applied, so it rests on the entry's own maximum.
  u.mp = (u.maxMp >> 2) + (u.maxMp >> 3);
  TakeAvatarItems(unit, entry);
  if (gWorldGameHooks.unitNameAdd) {
    const int32_t name = gWorldGameHooks.unitNameAdd(entry.name);
    if (name != 0) UnitAt(unit).nameIndex = name;
  }
}

// The avatar entry is read afresh each tick, so the training time, stats and refund follow the
// entry as it stands now, and an entry that disappears midway ends the production without a
// refund.
bool StateTraining(uint32_t building) {
  UnitRecord& b = UnitAt(building);
  bool avatar = false;
  AvatarUnit entry{};
  if (!SupplyOwnerValid(b.owner) || !TrainTypeValid(b.target) || !TrainAvatarValid(b.owner, b.targetY, avatar, entry))
    return Abandon(building);
  WorkFrame(b);
  const int64_t time = avatar ? AvatarItemScaledStat(entry) : gUnitTypes[b.target].buildTime;
  b.stateTimer += 1;
  if (static_cast<int64_t>(b.stateTimer) < time) return false;
  MapHeightProbe(b.x >> 5, b.y >> 5);
  const UnitTypeRecord& self = gUnitTypes[b.type];
  const uint32_t unit = UnitCreate(static_cast<int32_t>(b.target), static_cast<int32_t>(b.owner), b.x + self.exitX,
                                   b.y + self.exitY);
  UnitRecord& r = UnitAt(building);
  // When no unit can be created, the cost goes back and the building moves on to its next request
  // instead of trying again.
  if (unit == 0) {
    RefundTraining(r, avatar, entry);
    Announce(r, NO_ROOM_LINE);
  } else {
    r.bag[2] = 0;
    UnitRecord& u = UnitAt(unit);
    // A building whose rally unit is itself has no rally point, and its unit stays at the exit.
    // Otherwise the unit sets off for the way point, following the rally unit if one is named.
    if (r.rallyUnit != building) {
      u.targetX = r.wayX;
      u.targetY = r.wayY;
      u.target = r.rallyUnit;
      u.status &= ~STATUS_IDLE;
      u.life &= ~LIFE_HOLD_POSITION;
      u.state = STATE_FOLLOW_START;
    }
    if (avatar) MakeAvatar(unit, r.targetY, entry);
    if (LocalOwner(r)) {
      MapPingAdd(kPingUnit, u.x, u.y);
      if (gWorldGameHooks.playUnitSoundSlot7) gWorldGameHooks.playUnitSoundSlot7(unit);
      if (avatar) AnnounceName(entry.name, sizeof entry.name, UNIT_READY_LINE);
      else AnnounceName(gUnitTypes[u.type].name, sizeof gUnitTypes[u.type].name, UNIT_READY_LINE);
    }
  }
  UnitAt(building).stateTimer = 0;
  return Finished(building);
}

bool StateItemMakeStart(uint32_t building) {
  UnitRecord& b = UnitAt(building);
  if (!ItemNumberValid(b.target)) return Abandon(building);
  b.progress = 0;
  b.bag[2] = 0;
  b.state = STATE_ITEM_MAKING;
  b.workY = 0;
  return false;
}

bool StateItemMaking(uint32_t building) {
  UnitRecord& b = UnitAt(building);
  if (!ItemNumberValid(b.target)) return Abandon(building);
  WorkFrame(b);
  if (!BuildingMakeItemTick(building)) return false;
  const UnitRecord& r = UnitAt(building);
  if (LocalOwner(r)) {
    MapPingAdd(kPingProduct, r.x, r.y);
    AnnounceName(gItemTable[r.target].name, sizeof gItemTable[r.target].name, ITEM_DONE_LINE);
  }
  return Finished(building);
}

}  // namespace

// The state must be the bare code: the caller masks off the kill and hold bits, with which no case
// would match.
bool BuildingStateHandler(uint32_t state, uint32_t building) {
  switch (state) {
    case STATE_IDLE: StateIdle(building); return false;
    case STATE_ATTACK: Attack(building); return false;
    case STATE_ATTACK_ORDER: StateAttackOrder(building); return false;
    case STATE_ATTACK_ORDERED: StateAttackOrdered(building); return false;
    case STATE_RESEARCH_START: return StateResearchStart(building);
    case STATE_RESEARCH: return StateResearch(building);
    case STATE_TRAIN_START: return StateTrainStart(building);
    case STATE_TRAINING: return StateTraining(building);
    case STATE_ITEM_MAKE_START: return StateItemMakeStart(building);
    case STATE_ITEM_MAKING: return StateItemMaking(building);
    default: return false;
  }
}
