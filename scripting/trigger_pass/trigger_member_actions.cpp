/*
 * Runs the actions on the members of a team, and with codes 97-99 on the units boxed inside a
 * location. TriggerRunMemberAction looks up the team, hands the stat codes to ChangeStats, and
 * handles orders, owner, facing, selection and carried items in its own switch. As with the game
 * actions, true means the code belongs here, whether or not anything changed. Codes 51, 52 and 57
 * call TriggerClearCurrentKeep on every path, even when no order was given.
 */
#include <algorithm>

#include "scripting/trigger_pass/trigger_action_parts.h"
#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/trigger_pass/trigger_services.h"
#include "scripting/trigger_pass/trigger_world.h"
#include "world/items/item_table.h"
#include "world/orders/order_requests.h"
#include "world/rules/unit_levels.h"
#include "world/services/game_hooks.h"
#include "world/update/player_counts.h"

namespace {

constexpr int32_t kMaxLevel = 999;
constexpr int32_t kLoadTargets = 8;
constexpr int32_t kSelectedAtMost = 14;
constexpr int32_t kBuildingKind = 2;
constexpr uint32_t kAbleToMove = 2;  // ability bit of units that walk and carry
constexpr int32_t kMagicBits = 32;

bool AbleToMove(uint32_t unit) { return (UnitAt(unit).abilities & kAbleToMove) != 0; }
bool IsBuilding(uint32_t unit) {
  const uint32_t type = UnitAt(unit).type;
  // The type is checked against the table size first, so a record with a type out of range counts
  // as no building instead of reading past the table.
  return type < static_cast<uint32_t>(UNIT_TYPE_COUNT) && gUnitTypes[type].unitKind == kBuildingKind;
}
bool FacingValid(int32_t d) { return d >= 1 && d <= 8; }

// A direction outside 1-8 changes nothing, and buildings keep the one they have.
void FaceMembers(const TriggerTeam& t, int32_t direction) {
  if (!FacingValid(direction)) return;
  ForMembers(t, [&](uint32_t u) {
    if (!IsBuilding(u)) UnitAt(u).direction = static_cast<uint32_t>(direction);
  });
}

// The local player's selection becomes the team's first members, in slot order.
void SelectMembers(const TriggerTeam& t) {
  if (gTriggerServices.selectionClear) gTriggerServices.selectionClear();
  else ++gTriggerServiceMisses.selectionClear;
  // Counts units taken, not slots looked at: empty slots are passed over and do not use up the 14
  // places.
  int32_t selected = 0;
  for (int32_t m : t.members) {
    if (selected == kSelectedAtMost) break;
    const uint32_t u = MemberUnit(m);
    if (u == 0) continue;
    UnitAt(u).selection |= SELECTION_SELECTED;
    // The first member taken becomes the primary unit if the field is 0 by now; one that is
    // already set is left alone.
    if (gMapHeaderBlock.primarySelected == 0) gMapHeaderBlock.primarySelected = u;
    if (gWorldGameHooks.selectionAdd) gWorldGameHooks.selectionAdd(u);
    else ++gTriggerServiceMisses.selectionAdd;
    ++selected;
  }
}

constexpr int kCarrySlots = 4;

// Looks at the worn weapon and armour as well as the bag, so GiveItem does not hand out a second
// copy of something the unit wears.
bool CarriesItem(const UnitRecord& u, int32_t item) {
  for (int i = 0; i < kCarrySlots; ++i)
    if (u.bag[i] == item) return true;
  return u.weaponItem == item || u.armourItem == item;
}

// Into the first empty carry slot; nothing when none is empty.
void GiveItem(uint32_t unit, int32_t item) {
  UnitRecord& u = UnitAt(unit);
  if (CarriesItem(u, item)) return;
  // 0 marks an empty slot, so the item must not be 0; the caller checks this.
  for (int i = 0; i < kCarrySlots; ++i)
    if (u.bag[i] == 0) {
      u.bag[i] = item;
      return;
    }
}

void TakeItem(uint32_t unit, int32_t item) {
  UnitRecord& u = UnitAt(unit);
  // Empties every bag slot that holds the item. A worn weapon or armour stays.
  for (int i = 0; i < kCarrySlots; ++i)
    if (u.bag[i] == item) u.bag[i] = 0;
}

// Bounds the level from above only; a negative change can take it below 1.
int32_t AtMostMaxLevel(int32_t level) { return std::min(level, kMaxLevel); }

// Hit points and mana: the maximum first, then the current value within it.
void SetMaxHp(UnitRecord& u, int32_t max) {
  // The new maximum must be stored before the current value is cut to it. With 150 hit points, a
  // maximum lowered to 120 leaves 120, while one raised to 200 leaves 150.
  u.maxHp = max;
  u.hp = std::min(u.hp, u.maxHp);
}
// The lower bound is applied last, so these actions cannot bring a unit to 0: 30 hit points less
// 50 gives 1.
void SetHp(UnitRecord& u, int32_t hp) { u.hp = std::max(std::min(hp, u.maxHp), 1); }
void SetMaxMp(UnitRecord& u, int32_t max) {
  u.maxMp = max;
  u.mp = std::min(u.mp, u.maxMp);
}

// Calls f(record, unit) for every member; the switch below picks one loop
// per code, so a pass over large teams stays a plain walk of the slots.
template <class F>
void EachMember(const TriggerTeam& t, F f) {
  // The slots may have gaps; one for which MemberUnit gives 0 is skipped, so f always gets a unit.
  for (int32_t m : t.members)
    if (const uint32_t u = MemberUnit(m)) f(UnitAt(u), u);
}

// The stat family: what code 58-77 (and 120) does to every member with p1.
void ChangeStats(int32_t code, const TriggerTeam& t, int32_t v) {
  using U = UnitRecord;
  switch (code) {
    case 58: return EachMember(t, [](U& u, uint32_t) { u.life |= LIFE_UNATTACKABLE; });
    // v must be 0-31, as a shift by more is undefined for 32 bits. TriggerRunMemberAction checks
    // it before the call, for this code and for 120.
    case 59: return EachMember(t, [v](U& u, uint32_t) { u.magics |= 1u << v; });
    case 120: return EachMember(t, [v](U& u, uint32_t) { u.magics &= ~(1u << v); });
    case 60: return EachMember(t, [v](U& u, uint32_t) { u.progress += v; });
    case 62: return EachMember(t, [v](U& u, uint32_t) { SetMaxHp(u, u.maxHp + v); });
    case 63: return EachMember(t, [v](U& u, uint32_t) { SetMaxHp(u, v); });
    case 64: return EachMember(t, [v](U& u, uint32_t) { SetHp(u, u.hp + v); });
    case 65: return EachMember(t, [v](U& u, uint32_t) { SetHp(u, v); });
    case 66: return EachMember(t, [v](U& u, uint32_t) { SetMaxMp(u, u.maxMp + v); });
    case 67: return EachMember(t, [v](U& u, uint32_t) { SetMaxMp(u, v); });
    // The mana actions are bounded only by the maximum: a large negative
    // amount leaves the mana below 0.
    case 68: return EachMember(t, [v](U& u, uint32_t) { u.mp = std::min(u.mp + v, u.maxMp); });
    case 69: return EachMember(t, [v](U& u, uint32_t) { u.mp = std::min(v, u.maxMp); });
    case 70: return EachMember(t, [v](U& u, uint32_t) { u.op += v; });
    case 71: return EachMember(t, [v](U& u, uint32_t) { u.op = v; });
    case 72: return EachMember(t, [v](U& u, uint32_t) { u.dp += v; });
    case 73: return EachMember(t, [v](U& u, uint32_t) { u.dp = v; });
    case 74: return EachMember(t, [v](U& u, uint32_t) { u.level = AtMostMaxLevel(u.level + v); });
    case 75: return EachMember(t, [v](U& u, uint32_t) { u.level = AtMostMaxLevel(v); });
    case 76:
      return EachMember(t, [v](U& u, uint32_t unit) {
        // The experience is written before the call, so that UnitGainExperience works from the new
        // total. Code 77 keeps the same order.
        u.exp += v;
        UnitGainExperience(unit);
      });
    case 77:
      return EachMember(t, [v](U& u, uint32_t unit) {
        u.exp = v;
        UnitGainExperience(unit);
      });
    default: return;
  }
}

// 61 lies within the range but is a clock action of TriggerRunGameAction; 120 lies outside it but
// undoes what 59 does.
bool IsStatCode(int32_t code) { return (code >= 58 && code <= 77 && code != 61) || code == 120; }

// Calls f(unit) for every unit of the live list whose box lies strictly
// inside the location.
template <class F>
void ForUnitsBoxedIn(const TriggerLocation& l, F f) {
  ForLiveUnits([&](uint32_t u) {
    if (UnitBoxInLocation(l, u)) f(u);
  });
}

bool OwnerAndType(uint32_t unit, int32_t owner, int32_t type) {
  return UnitAt(unit).owner == static_cast<uint32_t>(owner) && UnitAt(unit).type == static_cast<uint32_t>(type);
}

}  // namespace

bool TriggerRunMemberAction(TriggerAction& a) {
  const auto p = [&](int i) { return ActionParam(a, i); };
  // Looked up before the code is known. Codes 97-99 read the same parameter as a location and
  // leave `team` unused.
  const TriggerTeam* team = TeamAt(p(0));
  if (IsStatCode(a.code)) {
    const bool magic = a.code == 59 || a.code == 120;
    // A missing team or a magic number out of range skips the change, but the code still counts as
    // handled.
    if (team && (!magic || (p(1) >= 0 && p(1) < kMagicBits))) ChangeStats(a.code, *team, p(1));
    return true;
  }
  switch (a.code) {
    case 51:
      if (const TriggerTeam* cargo = TeamAt(p(1)); team && cargo && cargo->memberCount > 0)
        if (const uint32_t first = FirstMember(*team)) {
          int32_t given = 0;
          ForMembers(*cargo, [&](uint32_t u) {
            // Dead units and those already inside are passed over without using up one of the 8
            // places. The orders all go to the first member of the team, queued, so they follow
            // one another.
            if (given == kLoadTargets || !UnitLiving(u) || UnitInside(u)) return;
            UnitIssueOrder10(first, u, true);
            ++given;
          });
        }
      TriggerClearCurrentKeep();
      return true;
    case 52:
      if (const TriggerLocation* l = LocationAt(p(1)); team && l)
        if (const uint32_t first = FirstMember(*team)) {
          int32_t x, y;
          LocationCentre(*l, x, y);
          UnitIssueOrder36(first, x, y, true);
          // Queued after the order to the location's centre, so the stop comes behind it instead
          // of replacing it.
          UnitOrderStop(first, true);
        }
      TriggerClearCurrentKeep();
      return true;
    case 55:
      if (team) ForMembers(*team, [](uint32_t u) { UnitIssueOrder17(u, true); });
      return true;
    case 57:
      if (const TriggerTeam* other = TeamAt(p(1)); team && other && team->memberCount > 0 && other->memberCount > 0) {
        const uint32_t first = FirstMember(*team), partner = FirstMember(*other);
        // Both units are needed before either gets its order, since each is the other's target.
        if (first && partner) {
          UnitIssueOrder11(first, partner, true);
          UnitIssueOrder11(partner, first, true);
        }
      }
      TriggerClearCurrentKeep();
      return true;
    case 78:
    case 79:
      // The location is parameter 1 for code 78 but parameter 2 for 79, which passes its parameter
      // 1 on to the order. Both aim at the location's top left corner, not its centre as code 52
      // does, and replace pending orders rather than queue.
      if (const TriggerLocation* l = LocationAt(p(a.code == 78 ? 1 : 2)); team && l)
        ForMembers(*team, [&](uint32_t u) {
          if (a.code == 79) UnitIssueOrder02(u, 0, static_cast<uint32_t>(p(1)), l->left, l->top, false);
          else if (AbleToMove(u)) UnitOrderMove(u, l->left, l->top, false);
        });
      return true;
    case 88:
      if (team && p(1) >= 0 && p(1) < OWNER_COUNT) {
        ForMembers(*team, [&](uint32_t u) { UnitAt(u).owner = static_cast<uint32_t>(p(1)); });
        // The recount comes once, after the last owner has changed, so that it sees the whole team
        // under its new owner.
        RecountTypeCounts();
      }
      return true;
    case 90:
      if (team) FaceMembers(*team, p(1));
      return true;
    case 93:
      // An empty team leaves the selection and the trigger's marks untouched, so the trigger is
      // not marked fired by this action.
      if (team && team->memberCount > 0) {
        SelectMembers(*team);
        FaceMembers(*team, p(1));
        if (TriggerRecord* r = TriggerAt(gTriggerCurrent)) {
          // Marks the running trigger as done: not kept, and fired. The test of r covers the case
          // that no current trigger is found.
          r->keep = 0;
          r->fired = 1;
        }
      }
      return true;
    case 96:
      if (team && team->memberCount > 0) SelectMembers(*team);
      return true;
    case 94:
    case 95:
      // Item 0 is refused because 0 stands for an empty slot: giving it would mean nothing, and
      // taking it would match the empty slots.
      if (team && p(1) > 0 && p(1) < gItemCount)
        ForMembers(*team, [&](uint32_t u) {
          if (!AbleToMove(u)) return;
          if (a.code == 94) GiveItem(u, p(1));
          else TakeItem(u, p(1));
        });
      return true;
    case 97:
      if (const TriggerLocation* l = LocationAt(p(0)))
        ForUnitsBoxedIn(*l, [](uint32_t u) {
          // The living test keeps a building that is already dead from being killed again.
          if (UnitLiving(u) && IsBuilding(u)) UnitKill(u);
        });
      return true;
    case 98:
    case 99:
      if (const TriggerLocation* l = LocationAt(p(0)))
        ForUnitsBoxedIn(*l, [&](uint32_t u) {
          if (!OwnerAndType(u, p(1), p(2))) return;
          // Code 99 only adds a bit to `life` and keeps the others; it does not ask whether the
          // unit lives. Code 98 kills, and so does.
          if (a.code == 99) UnitAt(u).life |= LIFE_UNATTACKABLE;
          else if (UnitLiving(u)) UnitKill(u);
        });
      return true;
    default: return false;
  }
}
