/*
 * Runs one step of a computer player's army: characters are sorted into groups, ordered about by
 * the kind of their group, and the groups then pass from one kind to the next. AiCommandArmy does
 * this in a fixed order: clear the counts, count or assign the units, let each grouped unit act
 * and report its arrival, then let StepGroup compare arrivals with counts. A unit carries its
 * group number in orderFlags, where 0 means none, and a group of kind 0 is a free slot. Groups
 * point at each other through `linked`, an escort at the group it guards and transports at their
 * passengers.
 */
#include "scripting/ai/ai_army.h"

#include <algorithm>

#include "scripting/ai/ai_attack.h"
#include "scripting/ai/ai_groups.h"
#include "scripting/ai/ai_hooks.h"
#include "scripting/ai/ai_production.h"
#include "scripting/ai/ai_tribes.h"
#include "scripting/ai/ai_unit_checks.h"
#include "scripting/ai/ai_workers.h"
#include "scripting/ai_state/ai_state.h"
#include "world/map/work_contact.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_tables.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/upgrades/upgrade_bonus.h"

namespace {

// This and the next value are compared with the low 24 bits of a unit's state, to see that it
// already follows its leader.
constexpr uint32_t kFollowWalk = 22;
constexpr uint32_t kFollowWait = 23;
constexpr uint32_t kInnateDetector = 0x1;
constexpr uint32_t kInnateSupport = 0x4 | 0x10;  // mana support, healing
constexpr uint32_t kAcceptsLevelUpgrade = 2;
constexpr uint32_t kAbilityBuildable = 0x40;
constexpr uint32_t kAttackMode = 1u << 31;
constexpr int32_t kReplanSteps = 9;
constexpr int32_t kAttackWaitSteps = 6;
constexpr int32_t kDefenceSteps = 5;
// Compared with a strict less-than, so a distance of 128 still counts as arrived.
constexpr int32_t kDefenceReach = 129;

// An invalid offset counts as dead, and is tested first because UnitAt must not be asked for it.
bool Dead(uint32_t u) { return !UnitOffsetValid(u) || (UnitAt(u).life & LIFE_DEAD) != 0; }
bool IsCharacterOf(int p, const UnitRecord& u) {
  return u.owner == static_cast<uint32_t>(p) && u.type < static_cast<uint32_t>(FIRST_BUILDING_TYPE);
}
bool KindIn(int32_t kind, int32_t low, int32_t high) { return kind >= low && kind <= high; }
// The group number is not checked here; callers clamp a stored `linked` before they use it.
AiGroup& GroupOf(int p, int32_t g) { return gAiState.groups[p][g]; }

// Base 0's position, else the unit's home point.
AiPoint HomePoint(int p, uint32_t unit) {
  // Without a base the unit's own record is read, so `unit` must be valid then.
  const AiState& s = gAiState;
  if (s.baseCount[p] > 0 && UnitOffsetValid(s.bases[p][0])) return AiPoint{UnitAt(s.bases[p][0]).x, UnitAt(s.bases[p][0]).y};
  return AiPoint{UnitAt(unit).homeX, UnitAt(unit).homeY};
}

bool HasBase0(int p) { return gAiState.baseCount[p] > 0 && UnitOffsetValid(gAiState.bases[p][0]); }

void SetPoint(AiGroup& g, AiPoint point) {
  g.x = point.x;
  g.y = point.y;
}

// Starts at 1 because 0 stands for no group. Groups bound to a unit, such as the workers of one
// main building, are passed over.
int32_t FirstWithoutUnit(int p, int32_t kind) {
  for (int32_t g = 1; g < AI_GROUPS; ++g)
    if (GroupOf(p, g).kind == kind && GroupOf(p, g).unit == 0) return g;
  return -1;
}

// A new group of `kind` with no unit, its point at `point`; -1 when none is free.
int32_t NewGroup(int p, int32_t kind, AiPoint point) {
  const int32_t g = AiAllocGroup(p, kind);
  if (g < 0) return g;
  // With no unit set, FirstWithoutUnit finds this group for the next newcomer of the same kind
  // instead of a second one being opened.
  GroupOf(p, g).unit = 0;
  SetPoint(GroupOf(p, g), point);
  return g;
}

// The first group of `kind` without unit, or a new one at home.
int32_t HomeGroup(int p, int32_t kind, uint32_t unit) {
  const int32_t g = FirstWithoutUnit(p, kind);
  return g >= 0 ? g : NewGroup(p, kind, HomePoint(p, unit));
}

// Takes the -1 of a failed allocation as well: the unit then stays as it is, and if it has no
// group, the next AiCommandArmy tries to assign it again.
void Join(uint32_t unit, int32_t g) {
  if (g > 0) AiMoveToGroup(unit, g);
}

int32_t TransportCapacity(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  // For a transport transportSlots is the room it offers, to which the upgrade bonus is added; in
  // Load the same field of a passenger is the room it takes up.
  return gUnitTypes[u.type].transportSlots + UpgradeBonusFor(9, u.owner, u.type);
}

bool Loadable(const UnitRecord& u) {
  return u.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) && (gUnitTypes[u.type].targetFlags & AI_TARGET_LOADABLE) != 0;
}

bool Inside(const UnitRecord& u, const AiGroup& g) {
  return ApproxDistance(u.x - g.x, u.y - g.y) <= AiArrivalRadius(g.kind, g.count);
}

// The members of group `from` join the wave `to`, and `from` becomes free.
void MergeInto(int p, int32_t from, int32_t to) {
  // Only the group number of the members changes here. Their count is added to the wave by hand,
  // because the counting pass of this step is already over.
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    if (UnitAt(u).owner == static_cast<uint32_t>(p) && AiGroupOfByte(UnitAt(u).orderFlags) == from) AiSetUnitGroup(u, to);
  GroupOf(p, to).count += GroupOf(p, from).count;
  GroupOf(p, from).kind = 0;
}

// Escort (kind 10 or 14) and support target search: steps common to both.
int32_t FindGuardTarget(int p, int32_t (*guardOf)(int, int32_t), int32_t& lastWave) {
  // Defence groups (31-33) come first, then waves (22-26), then kinds 28-30; within a range the
  // lowest unguarded number wins. `lastWave` is the highest-numbered wave, guarded or not, and
  // stays -1 when a defence group is found. With waves in groups 4 and 6 and a guard on both, no
  // wave is found and lastWave is 6.
  lastWave = -1;
  for (int32_t g = 1; g < AI_GROUPS; ++g)
    if (KindIn(GroupOf(p, g).kind, 31, 33) && guardOf(p, g) < 0) return g;
  int32_t found = -1;
  // Keeps going after a find so that lastWave ends on the last wave.
  for (int32_t g = 1; g < AI_GROUPS; ++g) {
    if (!KindIn(GroupOf(p, g).kind, 22, 26)) continue;
    lastWave = g;
    if (found < 0 && guardOf(p, g) < 0) found = g;
  }
  if (found >= 0) return found;
  for (int32_t g = 1; g < AI_GROUPS; ++g)
    if (KindIn(GroupOf(p, g).kind, 28, 30) && guardOf(p, g) < 0) return g;
  return -1;
}

int32_t FindLinked(int p, int32_t kind, int32_t g) {
  for (int32_t i = 1; i < AI_GROUPS; ++i)
    if (GroupOf(p, i).kind == kind && GroupOf(p, i).linked == g) return i;
  return -1;
}

// Kinds 9 and 13: a target found makes the group escort it.
void StartEscort(int p, int32_t i, int32_t target, int32_t escortKind) {
  // Must leave the group untouched: the target search may just have merged it into a wave or made
  // it the reserve.
  if (target < 0) return;
  AiGroup& g = GroupOf(p, i);
  g.kind = escortKind;
  g.linked = target;
  g.arrived = g.age = g.strength = 0;
  // Cleared first, so a target without a first member leaves no old leader behind; KeepEscort
  // looks for one again in the next step.
  g.unit = 0;
  const uint32_t first = AiFirstMember(p, target);
  if (first == 0) return;
  g.unit = first;
  SetPoint(g, AiPoint{UnitAt(first).x, UnitAt(first).y});
}

// Kinds 10 and 14: follow the escorted group's first member, or wait again.
void KeepEscort(int p, int32_t i, int32_t waitingKind) {
  AiGroup& g = GroupOf(p, i);
  // Clamping keeps a bad number inside the array; anything below 0 becomes 0, which is treated
  // below as no target.
  const int32_t linked = std::clamp(g.linked, 0, AI_GROUPS - 1);
  const AiGroup& target = GroupOf(p, linked);
  if (linked != 0 && target.kind != 0 && target.count > 0) {
    // A new leader is chosen only when the old one is missing, dead or in another group. The
    // stored point changes only then too; the members' orders use the leader's current position.
    if (g.unit == 0 || Dead(g.unit) || AiGroupOfByte(UnitAt(g.unit).orderFlags) != linked) {
      const uint32_t first = AiFirstMember(p, linked);
      if (first != 0) {
        g.unit = first;
        SetPoint(g, AiPoint{UnitAt(first).x, UnitAt(first).y});
      }
    }
    return;
  }
  // The escorted group is gone, so this one forgets leader and link and waits at base 0. From the
  // next step on it looks for a new target.
  g.kind = waitingKind;
  g.arrived = g.age = g.strength = 0;
  g.unit = 0;
  g.linked = 0;
  if (HasBase0(p)) SetPoint(g, AiPoint{UnitAt(gAiState.bases[p][0]).x, UnitAt(gAiState.bases[p][0]).y});
}

// Kind 20: loads while a transport has room and a passenger waits; then carries.
void LoadOrCarry(int p, int32_t i) {
  AiState& s = gAiState;
  AiGroup& g = GroupOf(p, i);
  const int32_t linked = std::clamp(g.linked, 0, AI_GROUPS - 1);
  // Loading goes on only while both hold. One full transport and one with space left give room,
  // but when no living passenger is left outside the loading state, the group sets off.
  bool room = false, waiting = false;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != static_cast<uint32_t>(p) || (r.life & LIFE_DEAD) != 0) continue;
    const int32_t group = AiGroupOfByte(r.orderFlags);
    if (group == i && r.carry < TransportCapacity(u)) room = true;
    if (group == linked && linked != 0 && Loadable(r) && (StateFlagsOf(r.state) & STATE_FLAG_LOADING) == 0) waiting = true;
  }
  if (room && waiting) return;
  AiComputeAttackPoints(p);
  // An x of -1 means there is no point to move to. The group stays at kind 20 and tries again in
  // the next step.
  if (s.movePoint[p].x == -1) return;
  g.kind = 21;
  g.age = 0;
  SetPoint(g, s.movePoint[p]);
  // The passengers become a wave with the same point as their transports, so both groups are sent
  // to one place.
  AiGroup& carried = GroupOf(p, linked);
  carried.kind = AI_KIND_WAVE;
  carried.age = 0;
  SetPoint(carried, s.movePoint[p]);
}

// The group transitions of one group; false ends the army step.
bool StepGroup(int p, int32_t i) {
  // Relies on `count` and `arrived` from this step's passes. The one false answer comes from an
  // attacking wave that finds no next point.
  AiState& s = gAiState;
  AiGroup& g = GroupOf(p, i);
  switch (g.kind) {
    case AI_KIND_WORKERS:
      // Copied again in each step, so the group follows a change of its base's resource point.
      SetPoint(g, s.resourcePoints[p][std::clamp(g.base, 0, AI_BASES - 1)]);
      return true;
    case AI_KIND_DETECTOR_WAITING:
      StartEscort(p, i, AiFindEscortTarget(p, i), AI_KIND_DETECTOR_ESCORT);
      return true;
    case AI_KIND_DETECTOR_ESCORT:
      KeepEscort(p, i, AI_KIND_DETECTOR_WAITING);
      return true;
    case AI_KIND_SUPPORT_WAITING:
      StartEscort(p, i, AiFindSupportTarget(p, i), AI_KIND_SUPPORT_ESCORT);
      return true;
    case AI_KIND_SUPPORT_ESCORT:
      KeepEscort(p, i, AI_KIND_SUPPORT_WAITING);
      return true;
    case 19:
      // Near the cap the group leaves with the transports it has, even if that is fewer than
      // needed.
      if (AiNearCap(p) || g.count >= AiTransportsNeeded(p, g.linked))
        g.kind = 20;
      return true;
    case 20:
      LoadOrCarry(p, i);
      return true;
    case 22:
    case 23:
      // Everyone has arrived, so the wave turns from gathering to attacking at once, without
      // computing new points.
      if (g.arrived >= g.count) {
        g.kind = AI_KIND_WAVE_ATTACKING;
        g.age = 0;
        SetPoint(g, s.attackTarget[p]);
        return true;
      }
      s.attackState[p] = 22;
      // Steps 1 to 8 just wait. On the ninth the points are computed anew, and the wave attacks
      // incomplete or, without a move point, goes back to the pool.
      if (++g.age < kReplanSteps) return true;
      AiComputeAttackPoints(p);
      g.kind = s.movePoint[p].x == -1 ? AI_KIND_POOL : AI_KIND_WAVE_ATTACKING;
      g.age = 0;
      if (g.kind == AI_KIND_WAVE_ATTACKING) SetPoint(g, s.attackTarget[p]);
      return true;
    case 24:
    case 25:
    case 26:
      // Once all have arrived, or the age has reached 6, the wave is sent on to a newly computed
      // point.
      if (g.arrived < g.count && g.age < kAttackWaitSteps) return true;
      AiComputeAttackPoints(p);
      // Ends the whole army step, so groups with higher numbers make no transition this time.
      if (s.movePoint[p].x == -1) return false;
      g.kind = AI_KIND_WAVE;
      g.age = 0;
      SetPoint(g, s.movePoint[p]);
      return true;
    case 27:
      s.attackState[p] = 22;
      return true;
    case 31:
    case 32:
    case 33:
      // A defence that is complete at its point, or older than 5, is dissolved into the pool.
      if (g.arrived >= g.count || g.age > kDefenceSteps) {
        g.kind = AI_KIND_POOL;
        g.age = 0;
      }
      return true;
    default:
      return true;
  }
}

void Unload(int p, int32_t g, uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  const AiGroup& group = GroupOf(p, g);
  // A transport with passengers gets its orders for the group's point and then home; an empty one
  // leaves for the idle transports.
  if (u.carry > 0) {
    UnitIssueOrder36(unit, group.x, group.y, false);
    const AiPoint home = HomePoint(p, unit);
    UnitIssueOrder04(unit, 0, home.x, home.y, true);
    return;
  }
  Join(unit, HomeGroup(p, AI_KIND_IDLE_TRANSPORTS, unit));
}

void Load(int p, int32_t g, uint32_t transport) {
  // Counts the load as planned, not just what is aboard: it starts with `carry` and adds the slots
  // of each passenger ordered in this call. With a capacity of 8 and 5 aboard, a two-slot unit
  // makes 7, another is passed over, and a one-slot unit fills the last place.
  int32_t m = UnitAt(transport).carry;
  const int32_t q = TransportCapacity(transport);
  const int32_t linked = GroupOf(p, g).linked;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0 && m < q; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != static_cast<uint32_t>(p) || AiGroupOfByte(r.orderFlags) != linked || linked == 0 || !Loadable(r) ||
        (r.life & LIFE_DEAD) != 0 || (StateFlagsOf(r.state) & STATE_FLAG_LOADING) != 0)
      continue;
    const int32_t slots = gUnitTypes[r.type].transportSlots;
    // Goes on instead of stopping, because a smaller passenger further down the list may still
    // fit.
    if (m + slots > q) continue;
    UnitIssueOrder10(u, transport, true);
    m += slots;
  }
}

// A transport without a group: to an open transport group, to a group that
// waits for transports, or to the idle transports.
void AssignTransport(int p, uint32_t unit) {
  const int32_t open = AiFindOpenTransportGroup(p);
  if (open >= 0) return Join(unit, open);
  const int32_t waiting = AiFindUncarriedGroup(p);
  if (waiting < 0) return Join(unit, HomeGroup(p, AI_KIND_IDLE_TRANSPORTS, unit));
  const int32_t idle = FirstWithoutUnit(p, AI_KIND_IDLE_TRANSPORTS);
  if (idle < 0) {
    const int32_t g = AiAllocGroup(p, 19);
    if (g < 0) return;
    GroupOf(p, g).unit = 0;
    GroupOf(p, g).linked = waiting;
    return Join(unit, g);
  }
  AiGroup& assigned = GroupOf(p, idle);
  // The whole idle group is turned into the carrier of the waiting group, and its surplus is moved
  // out below.
  assigned.kind = 19;
  assigned.linked = waiting;
  const int32_t needed = AiTransportsNeeded(p, waiting);
  if (assigned.count <= needed) return Join(unit, idle);
  // Has to come after the change to kind 19 above; before it, the search for idle transports would
  // return this very group.
  const int32_t spare = HomeGroup(p, AI_KIND_IDLE_TRANSPORTS, unit);
  int32_t kept = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != static_cast<uint32_t>(p) || AiGroupOfByte(r.orderFlags) != idle) continue;
    // With 2 needed and 5 members, the first 2 in the unit list stay, and the other 3 and the new
    // unit go to the spare group. If no spare group could be had, they are not moved.
    if (kept < needed) {
      ++kept;
      continue;
    }
    if (spare > 0) AiMoveToGroup(u, spare);
  }
  Join(unit, spare);
}

}  // namespace

// The radius grows with the group so that a crowd can count as arrived. A pool of 10 gets (5 + 8)
// * 32 = 416, a gathering pool (5 + 3) * 32 = 256.
int32_t AiArrivalRadius(int32_t kind, int32_t count) {
  int32_t k = 8;
  if (kind == AI_KIND_POOL_GATHERING) k = 3;
  if (kind == AI_KIND_DETECTOR_WAITING || kind == AI_KIND_SUPPORT_WAITING) k = 6;
  return (count / 2 + k) * 32;
}

int32_t AiFindEscort(int p, int32_t g) { return AiValidPlayer(p) ? FindLinked(p, AI_KIND_DETECTOR_ESCORT, g) : -1; }
int32_t AiFindSupport(int p, int32_t g) { return AiValidPlayer(p) ? FindLinked(p, AI_KIND_SUPPORT_ESCORT, g) : -1; }

// Finds a group for detector group `b` to escort. A result of -1 may come with a change to `b`: it
// can have been merged into the last wave or turned into the reserve.
int32_t AiFindEscortTarget(int p, int32_t b) {
  if (!AiValidPlayer(p)) return -1;
  int32_t lastWave = -1;
  const int32_t found = FindGuardTarget(p, AiFindEscort, lastWave);
  if (found >= 0) return found;
  for (int32_t g = 1; g < AI_GROUPS; ++g)
    if (GroupOf(p, g).kind == AI_KIND_ESCORT_RESERVE) {
      // One reserve is enough, so with another already there `b` joins the last wave, or stays as
      // it is when there is none.
      if (lastWave >= 0) MergeInto(p, b, lastWave);
      return -1;
    }
  AiGroup& reserve = GroupOf(p, b);
  reserve.kind = AI_KIND_ESCORT_RESERVE;
  reserve.linked = reserve.arrived = reserve.age = reserve.strength = 0;
  if (HasBase0(p)) {
    reserve.unit = gAiState.bases[p][0];
    SetPoint(reserve, AiPoint{UnitAt(reserve.unit).x, UnitAt(reserve.unit).y});
    reserve.base = 0;
  }
  return -1;
}

// Like the escort search but without a reserve: with nothing left to guard, the group joins the
// last wave if there is one.
int32_t AiFindSupportTarget(int p, int32_t b) {
  if (!AiValidPlayer(p)) return -1;
  int32_t lastWave = -1;
  const int32_t found = FindGuardTarget(p, AiFindSupport, lastWave);
  if (found >= 0) return found;
  if (lastWave >= 0) MergeInto(p, b, lastWave);
  return -1;
}

int32_t AiFindOpenTransportGroup(int p) {
  if (!AiValidPlayer(p)) return -1;
  for (int32_t g = 1; g < AI_GROUPS; ++g) {
    const AiGroup& group = GroupOf(p, g);
    // Kinds 19 and 20 still take transports; at 21 the group is already under way and is left out.
    if ((group.kind == 19 || group.kind == 20) && group.count < AiTransportsNeeded(p, group.linked)) return g;
  }
  return -1;
}

int32_t AiFindUncarriedGroup(int p) {
  if (!AiValidPlayer(p)) return -1;
  for (int32_t g = 1; g < AI_GROUPS; ++g) {
    const int32_t kind = GroupOf(p, g).kind;
    if (kind != 3 && kind != 27) continue;
    bool carried = false;
    // A group counts as carried when any transport group, gathering, loading or under way, is
    // linked to it.
    for (int32_t t = 1; t < AI_GROUPS; ++t) carried = carried || (KindIn(GroupOf(p, t).kind, 19, 21) && GroupOf(p, t).linked == g);
    if (!carried) return g;
  }
  return -1;
}

// Sums strength by the kind of group each character is in; `workers` is a head count instead.
AiArmy AiArmyStrength(int p) {
  AiArmy army;
  if (!AiValidPlayer(p)) return army;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (!IsCharacterOf(p, r)) continue;
    const int32_t kind = GroupOf(p, AiGroupOfByte(r.orderFlags)).kind;
    if (kind == 2 || kind == 3) ++army.workers;
    if (KindIn(kind, 6, 7)) army.pool += AiStrength(r);
    if (kind == 8) army.hunt += AiStrength(r);
    if (KindIn(kind, 22, 27)) army.waves += AiStrength(r);
    if (KindIn(kind, 28, 30)) army.escorted += AiStrength(r);
    if (KindIn(kind, 31, 33)) army.defence += AiStrength(r);
  }
  return army;
}

// The first rule that fits decides: trigger team, detector, support, transport, worker, hunting
// party, and the pool for the rest. A reordering would send units that match several rules
// elsewhere.
void AiAssignGroup(uint32_t unit) {
  if (!UnitOffsetValid(unit)) return;
  const UnitRecord& u = UnitAt(unit);
  const int p = static_cast<int>(u.owner);
  const AiTribe* tribe = AiTribeOf(p);
  if (!AiValidPlayer(p) || u.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return;
  AiState& s = gAiState;
  const int32_t t = static_cast<int32_t>(u.type);
  const UnitTypeRecord& type = gUnitTypes[t];
  if (s.exceptTriggerTeam[p] == 1 && AiTriggerTeamOfUnit(unit) >= 0) {
    const int32_t g = FirstWithoutUnit(p, AI_KIND_TRIGGER_TEAM);
    return Join(unit, g >= 0 ? g : NewGroup(p, AI_KIND_TRIGGER_TEAM, HomePoint(p, unit)));
  }
  const bool transport = tribe && t == tribe->transport;
  // Where one type is both special unit and transport, it serves as a detector until there are
  // more than needed: with a need of 1, a count of 1 gives a detector, while a count of 2 sends
  // the unit on to the transport rule.
  if (tribe && t == tribe->special && (type.abilityFlags & kInnateDetector) != 0 &&
      !(transport && AiSpecialUnitNeed(p) < gMapHeaderBlock.typeCount[p][t]))
    return Join(unit, HomeGroup(p, AI_KIND_DETECTOR_WAITING, unit));
  if ((type.abilityFlags & kInnateSupport) != 0) return Join(unit, HomeGroup(p, AI_KIND_SUPPORT_WAITING, unit));
  if (transport) return AssignTransport(p, unit);
  if ((u.abilities & kAbilityBuildable) != 0) {
    const uint32_t main = FindOwnMainBuilding(unit);
    if (main != 0) {
      int32_t g = AiFindGroup(p, AI_KIND_WORKERS, main);
      if (g < 0 && (g = AiAllocGroup(p, AI_KIND_WORKERS)) >= 0) {
        // Binding the group to its main building keeps FirstWithoutUnit from offering it to
        // workers of no building.
        GroupOf(p, g).unit = main;
        for (int i = 0; i < std::min(s.baseCount[p], AI_BASES); ++i)
          if (s.bases[p][i] == main) {
            SetPoint(GroupOf(p, g), s.resourcePoints[p][i]);
            GroupOf(p, g).base = i;
          }
      }
      if (g >= 0) return Join(unit, g);
    }
    const int32_t g = FirstWithoutUnit(p, AI_KIND_WORKERS);
    return Join(unit, g >= 0 ? g : NewGroup(p, AI_KIND_WORKERS, HomePoint(p, unit)));
  }
  const AiArmy army = AiArmyStrength(p);
  // Compares the hunters' share with the wanted percentage: a strength of 30 over a divisor of 200
  // gives 15, so with a setting of 20 the unit joins the hunt.
  if (s.huntFound[p] == 1 && (type.targetFlags & kAcceptsLevelUpgrade) != 0 &&
      army.hunt * 100 / AiDivisor(army.pool) < s.hunt[p]) {
    const int32_t g = FirstWithoutUnit(p, AI_KIND_HUNT);
    return Join(unit, g >= 0 ? g : NewGroup(p, AI_KIND_HUNT, s.huntPoint[p].point));
  }
  // An existing pool is preferred, then a gathering one, then a new one. If that fails too, Join
  // ignores the -1.
  int32_t g = FirstWithoutUnit(p, AI_KIND_POOL);
  if (g < 0) g = FirstWithoutUnit(p, AI_KIND_POOL_GATHERING);
  if (g < 0) g = AiAllocGroup(p, AI_KIND_POOL);
  Join(unit, g);
}

// Gives one unit its orders for this step and, for most kinds, reports its arrival in g.arrived.
// That number is compared with g.count later, so a unit must pass through here once per step.
void AiGroupUnitStep(uint32_t unit) {
  if (!UnitOffsetValid(unit)) return;
  UnitRecord& u = UnitAt(unit);
  const int p = static_cast<int>(u.owner);
  const int32_t gi = AiGroupOfByte(u.orderFlags);
  if (!AiValidPlayer(p) || gi == 0) return;
  AiGroup& g = GroupOf(p, gi);
  switch (g.kind) {
    case AI_KIND_WORKERS:
      return AiWorkerUnitStep(p, gi, unit);
    case AI_KIND_EXPANSION:
      return AiExpansionUnitStep(p, gi, unit);
    case AI_KIND_POOL:
      // A pool has no place to reach: its members count as arrived wherever they stand.
      u.orderFlags &= ~kAttackMode;
      ++g.arrived;
      return;
    case AI_KIND_POOL_GATHERING:
    case AI_KIND_HUNT:
    case 22:
    case 23:
    case 24:
    case 28:
      // A busy unit is left to finish its order and is not counted as arrived, even when it stands
      // inside the radius.
      if (!AiIdle(u)) return;
      if (!Inside(u, g)) return UnitIssueOrder05(unit, 0, g.x, g.y, false);
      // A hunting party, and a wave that has reached the building it
      // attacks, take buildings as their own targets: an attack-move takes
      // units only, so a wave at an enemy base with no units left would stand
      // beside its target and no game would ever end.
      if (g.kind == AI_KIND_HUNT || g.kind == AI_KIND_WAVE_ATTACKING) UnitSetFlag31(unit);
      ++g.arrived;
      return;
    case AI_KIND_DETECTOR_WAITING:
    case AI_KIND_SUPPORT_WAITING:
      // An x of -1 means the group has no point, so there is nowhere to send the unit.
      if (!AiIdle(u) || g.x == -1) return;
      if (!Inside(u, g)) return UnitIssueOrder04(unit, 0, g.x, g.y, false);
      ++g.arrived;
      return;
    case AI_KIND_DETECTOR_ESCORT:
    case AI_KIND_SUPPORT_ESCORT: {
      const uint32_t code = u.state & 0x00FFFFFF;
      // A unit that already follows gets no new order, which would otherwise be repeated in each
      // step.
      if (code == kFollowWalk || code == kFollowWait || g.unit == 0 || Dead(g.unit)) return;
      return UnitIssueOrder04(unit, g.unit, UnitAt(g.unit).x, UnitAt(g.unit).y, false);
    }
    case 20:
      return Load(p, gi, unit);
    case 21:
      if (AiIdle(u)) Unload(p, gi, unit);
      return;
    case 31:
      // Unlike the waves, defenders count as arrived while busy, so one fighting at the point is
      // included.
      if (ApproxDistance(u.x - g.x, u.y - g.y) < kDefenceReach)
        ++g.arrived;
      else
        UnitIssueOrder05(unit, 0, g.x, g.y, false);
      // Added for members near and far alike; AiCommandArmy sets the sum back to 0 before the
      // pass.
      g.strength += AiStrength(u);
      return;
    default:
      return;
  }
}

void AiCommandArmy(int p) {
  if (!AiValidPlayer(p)) return;
  AiState& s = gAiState;
  for (int32_t g = 1; g < AI_GROUPS; ++g) {
    AiGroup& group = GroupOf(p, g);
    if (group.kind == 0) continue;
    // Both numbers are built up anew by the two unit passes below; without the reset they would
    // grow from step to step.
    group.count = group.arrived = 0;
    if (group.kind == AI_KIND_DEFENCE) group.strength = 0;
  }
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    if (!IsCharacterOf(p, UnitAt(u))) continue;
    const int32_t g = AiGroupOfByte(UnitAt(u).orderFlags);
    if (g != 0)
      ++GroupOf(p, g).count;
    else
      AiAssignGroup(u);
  }
  // A second walk, so that the units act after the first has counted or assigned the whole list.
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    if (IsCharacterOf(p, UnitAt(u))) AiGroupUnitStep(u);
  // The default for this step; StepGroup changes it to 22 while a wave gathers or a group of kind
  // 27 exists.
  s.attackState[p] = 1;
  for (int32_t i = 1; i < AI_GROUPS; ++i) {
    AiGroup& g = GroupOf(p, i);
    if (g.kind == 0) continue;
    // A group that lost its last member gives its slot back here and makes no transition.
    if (g.count == 0) {
      g.kind = 0;
      continue;
    }
    if (!StepGroup(p, i)) return;
  }
}
