/*
 * Carries out trigger actions 0 to 49 and hands other codes to the member part and then the game
 * part. TriggerRunAction reads numbers from the action's parameters, looks up the teams,
 * locations, players and types they name, and does nothing for a number out of range, though the
 * action still counts as done. Effects go into unit records, player slots and the map header, or
 * out through gTriggerServices, where an absent service is counted as a miss. The current
 * trigger's keep carries the answer to the pass: 0 lets the trigger be marked fired, 1 brings it
 * back on the next pass.
 */
#include "scripting/trigger_pass/trigger_actions.h"

#include <algorithm>
#include <cstring>

#include "scripting/trigger_pass/trigger_action_parts.h"
#include "scripting/trigger_pass/trigger_display.h"
#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/trigger_pass/trigger_services.h"
#include "scripting/trigger_pass/trigger_world.h"
#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/items/item_table.h"
#include "world/map_objects/map_object_pool.h"
#include "world/map_objects/map_objects.h"
#include "world/orders/order_requests.h"
#include "world/services/game_clock.h"
#include "world/services/game_hooks.h"
#include "world/update/player_counts.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"

namespace {

// Action 2 takes items and units in one parameter: numbers from 1000 up are items, so 1003 drops
// item 3.
constexpr int32_t kItemCodeBase = 1000;
constexpr int32_t kFirstBuildingType = 96;
constexpr int32_t kMaxLevel = 999;
constexpr uint32_t kClockShown = 0x40;
constexpr int32_t kTextX = 100, kTextY = 300;
constexpr GameClockPlace kClockPlace{400, 12, 1};

// Null when no trigger is running, since gTriggerCurrent is -1 then; callers test it before use.
TriggerRecord* Current() { return TriggerAt(gTriggerCurrent); }

bool ItemValid(int32_t item) { return item >= 0 && item < gItemCount; }

// Result 0 comes from Victory, 1 and 2 from actions 4 and 5. The constant true lets a case return
// this call directly.
bool SetGameOver(uint32_t result) {
  if (gTriggerServices.setGameOver) gTriggerServices.setGameOver(true, result);
  else ++gTriggerServiceMisses.gameOver;
  return true;
}

// While a trigger in use has condition 19, the first victory only sets the latch and the game goes
// on. The game ends with result 0 when the latch is already set or when no such trigger exists.
void Victory() {
  bool intercepted = false;
  for (const TriggerRecord& r : gTriggerBlock.triggers) intercepted = intercepted || (r.inUse && r.condition.code == 19);
  if (intercepted && !gTriggerVictoryLatch) {
    gTriggerVictoryLatch = 1;
    return;
  }
  SetGameOver(0);
}

// Every living unit of the live list standing in the location.
template <class F>
void ForUnitsIn(const TriggerLocation& l, F f) {
  ForLiveUnits([&](uint32_t u) {
    if (UnitLiving(u) && UnitInLocation(l, u)) f(u);
  });
}

// Places the unit on the nearest free point around (x, y); it stays when
// there is none.
void PlaceNear(uint32_t unit, int32_t x, int32_t y) {
  MapPoint at;
  if (!FindFreeAirPoint(unit, x, y, at)) return;
  UnitRecord& u = UnitAt(unit);
  u.x = at.x;
  u.y = at.y;
  // The cell is the position rounded down to a multiple of 32 (100 gives 96). It has to be written
  // together with x and y, or the two would disagree.
  u.cellX = at.x & ~31;
  u.cellY = at.y & ~31;
  UnitGoIdle(unit);
}

// The members' average position (sum / member count); false for a team
// without members.
bool MembersAverage(const TriggerTeam& t, int32_t& x, int32_t& y) {
  // The count is the divisor below, so 0 or less must be turned away here. Members at x 100 and
  // 140 give 240 / 2 = 120.
  if (t.memberCount <= 0) return false;
  int32_t sx = 0, sy = 0;
  ForMembers(t, [&](uint32_t u) {
    sx += UnitAt(u).x;
    sy += UnitAt(u).y;
  });
  x = sx / t.memberCount;
  y = sy / t.memberCount;
  return true;
}

// Leaves the counts per owner and type alone: callers change all their units first and then run
// RecountTypeCounts once.
void SetOwner(uint32_t unit, uint32_t owner) {
  UnitAt(unit).owner = owner;
  MarkBuildingFootprint(unit);
}

// The type must already be checked, as it indexes gUnitTypes directly. hp and mp are filled to the
// new maxima, so a wounded unit comes out whole, while its level, owner and position stay. As with
// SetOwner, the caller recounts afterwards.
void ChangeType(uint32_t unit, int32_t type) {
  UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& t = gUnitTypes[type];
  u.type = static_cast<uint32_t>(type);
  u.maxHp = u.hp = static_cast<int32_t>(t.hp);
  u.maxMp = u.mp = static_cast<int32_t>(t.mp);
  u.op = static_cast<int32_t>(t.op);
  u.dp = static_cast<int32_t>(t.dp);
  u.vp = static_cast<int32_t>(t.vp);
  u.abilities = t.commandFlags;
  u.magics = t.magicFlags;
  MarkBuildingFootprint(unit);
}

// hp and mp are capped by the unit's own maxima and level by 999: with maxHp 40, a value of 90
// gives 40. There is no lower limit, and an unknown stat number changes nothing.
void SetStat(uint32_t unit, int32_t stat, int32_t value) {
  UnitRecord& u = UnitAt(unit);
  switch (stat) {
    case 0: u.hp = std::min(value, u.maxHp); break;
    case 1: u.mp = std::min(value, u.maxMp); break;
    case 2: u.dp = value; break;
    case 3: u.op = value; break;
    case 4: u.level = std::min(value, kMaxLevel); break;
    default: break;
  }
}

// A resource or score word less an amount, never below 0.
int32_t LessNotBelowZero(int32_t value, int32_t amount) {
  // The 64-bit step keeps the subtraction from overflowing: the lowest int32_t less 1 is still a
  // plain negative number here and becomes 0, as does 30 less 50.
  const int64_t v = static_cast<int64_t>(value) - amount;
  return v < 0 ? 0 : static_cast<int32_t>(v);
}

void CreateUnits(int32_t count, int32_t type, int32_t player, const TriggerLocation& l) {
  int32_t x, y;
  LocationCentre(l, x, y);
  // An item is dropped once at the centre, whatever the count says; the count applies to units
  // only.
  if (type >= kItemCodeBase) {
    if (ItemValid(type - kItemCodeBase)) MapObjectDrop(type - kItemCodeBase, x, y);
    return;
  }
  if (!UnitTypeValid(type)) return;
  MapHeightProbe(x >> 5, y >> 5);
  for (int32_t i = 0; i < count; ++i) {
    // A full pool ends the creations; a creation without room does not.
    if (gMapHeaderBlock.unitFree == 0) break;
    UnitCreate(type, player, x, y);
  }
}

void FreeObjectsIn(const TriggerLocation& l) {
  for (uint32_t o = gMapHeaderBlock.mapObjectActive; MapObjectOffsetValid(o);) {
    const MapObject& m = MapObjectAt(o);
    // The link is read first, because the record may be freed below and its next cannot be relied
    // on after that.
    const uint32_t next = m.next;
    const uint32_t x = static_cast<uint32_t>(m.x), y = static_cast<uint32_t>(m.y);
    // Left and top belong to the location, right and bottom do not: between 64 and 192, an object
    // at 64 is taken and one at 192 stays. Compared as unsigned, a negative object position
    // becomes a huge number and falls outside.
    if (static_cast<uint32_t>(l.left) <= x && x < static_cast<uint32_t>(l.right) && static_cast<uint32_t>(l.top) <= y &&
        y < static_cast<uint32_t>(l.bottom)) {
      // The position is copied out before the free, since the cell's item mark has to be cleared
      // at the place where the object lay.
      const int32_t mx = m.x, my = m.y;
      MapObjectFree(o);
      CellClearItemMark(mx, my);
    }
    o = next;
  }
}


// Does one step for each run of the action: members get a follow order to the centre, the input
// step runs once, and the view moves to the team's average. keep stays 1 until that average lies
// in the location, which is what repeats the escort pass after pass.
void Escort(TriggerTeam& t, const TriggerLocation& l) {
  if (t.memberCount <= 0) return;
  int32_t cx, cy;
  LocationCentre(l, cx, cy);
  ForMembers(t, [&](uint32_t u) { UnitAt(u).pending = OrderSlot{REQUEST_FOLLOW, 0, cx, cy}; });
  if (gTriggerServices.gameInput) gTriggerServices.gameInput();
  else ++gTriggerServiceMisses.gameInput;
  // The input step may have emptied the team: then there is no average to
  // centre on, and the trigger is left as for a team without members.
  int32_t ax = 0, ay = 0;
  if (!MembersAverage(t, ax, ay)) return;
  TriggerViewCentreOn(ax, ay);
  if (TriggerRecord* r = Current()) r->keep = PointInLocation(l, ax, ay) ? 0 : 1;
}

// Moves the team in formation by adding the distance from its average to the centre to each
// member. Members at x 100 and 140 average 120; with the centre at 608 the shift is 488, giving
// 588 and 628. A member whose shifted point falls outside the location goes to the centre instead,
// and PlaceNear then looks for free room.
void Warp(const TriggerTeam& t, const TriggerLocation& l) {
  int32_t ax, ay;
  if (!MembersAverage(t, ax, ay)) return;
  int32_t cx, cy;
  LocationCentre(l, cx, cy);
  const int32_t dx = cx - ax, dy = cy - ay;
  ForMembers(t, [&](uint32_t u) {
    int32_t tx = UnitAt(u).x + dx, ty = UnitAt(u).y + dy;
    if (!PointInLocation(l, tx, ty)) {
      tx = cx;
      ty = cy;
    }
    PlaceNear(u, tx, ty);
  });
}

// strncpy writes no end mark when the source fills the space, so the last byte is set by hand:
// size 4 turns "hello" into "hel". Size 0 has to leave first, because size - 1 would wrap around
// to 4294967295.
void CopyText(char* to, uint32_t size, const char* from) {
  if (size == 0) return;
  std::strncpy(to, from, size - 1);
  to[size - 1] = '\0';
}

// Calls f(source location, centre of the destination) when both name locations.
template <class F>
void FromTo(int32_t source, int32_t destination, F f) {
  const TriggerLocation* from = LocationAt(source);
  const TriggerLocation* to = LocationAt(destination);
  if (!from || !to) return;
  int32_t x, y;
  LocationCentre(*to, x, y);
  f(*from, x, y);
}

// Actions over a team (p0) and a location (p1 or another index).
struct TeamLocation {
  TriggerTeam* team;
  TriggerLocation* location;
  // Lets a case test both pointers in one condition, so neither is followed unless both numbers
  // were in range.
  explicit operator bool() const { return team && location; }
};

}  // namespace

// Actions that should run once call this even if their trigger was set to be kept: the pass reads
// keep after the action, and a 0 gets the trigger marked as fired.
void TriggerClearCurrentKeep() {
  if (TriggerRecord* r = Current()) r->keep = 0;
}

// Zeroes the last parameter byte in the record itself, so a text that fills the whole area still
// ends. The result points into the action and holds only as long as that record does; the offset
// is not checked.
const char* TriggerActionText(TriggerAction& a, int offset) {
  a.params[TRIGGER_ACTION_BYTES - 1] = 0;
  return reinterpret_cast<const char*>(a.params + offset);
}

void TriggerClockShowAtItsPlace() { gGameClockPlace = kClockPlace; }

// Puts the whole score into one word and zeroes the four others, so points gathered earlier do not
// add to the value just set.
void ScoreSet(int32_t player, int32_t value) {
  if (!PlayerValid(player)) return;
  MapHeaderBlock& h = gMapHeaderBlock;
  h.triggerScore[player] = value;
  h.unitScore[player] = h.buildingScore[player] = h.resourcesGathered[player] = h.scoreCounter[player] = 0;
}

bool TriggerRunAction(TriggerAction& a) {
  const auto p = [&](int i) { return ActionParam(a, i); };
  // Both arguments are parameter positions, not team or location numbers: teamLoc(0, 2) takes the
  // team from p(0) and the location from p(2).
  const auto teamLoc = [&](int team, int location) { return TeamLocation{TeamAt(p(team)), LocationAt(p(location))}; };
  MapHeaderBlock& h = gMapHeaderBlock;
  switch (a.code) {
    case 0:
      if (const TriggerLocation* l = LocationAt(p(0))) {
        int32_t x, y;
        LocationCentre(*l, x, y);
        TriggerViewGlide(GLIDE_LOCATION, x, y);
      }
      return true;
    case 1: TriggerShowText({TriggerActionText(a, 0), kTextX, kTextY, false, 0, false}); return true;
    case 2:
      if (OwnerPresent(p(2)))
        if (const TriggerLocation* l = LocationAt(p(3))) CreateUnits(p(0), p(1), p(2), *l);
      return true;
    case 3: Victory(); return true;
    case 4: return SetGameOver(1);
    case 5: return SetGameOver(2);
    case 6:
      if (const TriggerLocation* l = LocationAt(p(1)); l && p(0) >= 0 && p(0) < OWNER_COUNT) {
        ForUnitsIn(*l, [&](uint32_t u) { SetOwner(u, static_cast<uint32_t>(p(0))); });
        RecountTypeCounts();
      }
      return true;
    case 7:
    case 35:
      if (const TriggerLocation* l = LocationAt(p(0))) ForUnitsIn(*l, UnitKill);
      return true;
    case 8:
      // The build order counts buildings from 0, so the type is lowered by 96: type 100 is ordered
      // as 4. The range check comes first because a lower type would turn into a huge unsigned
      // number.
      if (auto tl = teamLoc(0, 2); tl && p(1) >= kFirstBuildingType && p(1) < UNIT_TYPE_COUNT)
        if (uint32_t first = FirstMember(*tl.team)) {
          int32_t x, y;
          LocationCentre(*tl.location, x, y);
          UnitOrderBuild(first, static_cast<uint32_t>(p(1) - kFirstBuildingType), x, y, true);
        }
      return true;
    case 9:
      FromTo(p(0), p(1), [](const TriggerLocation& from, int32_t x, int32_t y) {
        ForUnitsIn(from, [&](uint32_t u) { PlaceNear(u, x, y); });
      });
      return true;
    case 10:
      if (auto tl = teamLoc(1, 2)) {
        int32_t x, y;
        LocationCentre(*tl.location, x, y);
        ForMembers(*tl.team, [&](uint32_t u) { TriggerIssueCommand(p(0), u, 0, x, y, false); });
      }
      return true;
    case 11:
      // Each player has two masks eight parameters apart: player 3 takes its alliances from p(3)
      // and its vision from p(11).
      for (int i = 0; i < PLAYER_COUNT; ++i) {
        gPlayerSlots.allianceMask[i] = static_cast<uint32_t>(p(i));
        gPlayerSlots.visionMask[i] = static_cast<uint32_t>(p(8 + i));
      }
      return true;
    case 12:
      if (const TriggerTeam* t = TeamAt(p(0)); t && UnitTypeValid(p(1)))
        if (uint32_t first = FirstMember(*t)) UnitOrderTrain(first, static_cast<uint32_t>(p(1)), true);
      return true;
    case 13: {
      uint32_t size = 0;
      // The service returns the buffer and fills in its size. A null buffer from a service that is
      // set only skips the copy and is not counted as a miss.
      char* to = gTriggerServices.objectivesText ? gTriggerServices.objectivesText(&size) : nullptr;
      if (!gTriggerServices.objectivesText) ++gTriggerServiceMisses.objectivesText;
      if (to) CopyText(to, size, TriggerActionText(a, 0));
      return true;
    }
    case 14:
      if (OwnerSlotValid(p(0))) gPlayerSlots.resourceA[p(0)] = static_cast<uint32_t>(p(1));
      return true;
    case 15: ScoreSet(p(0), p(1)); return true;
    case 16:
      if (auto tl = teamLoc(0, 1)) Escort(*tl.team, *tl.location);
      return true;
    case 17:
    case 18:
      // A fired trigger is passed over, so 18 switches trigger p(0) off without running it, and 17
      // takes the mark away again.
      if (TriggerRecord* r = TriggerAt(p(0))) r->fired = a.code == 18 ? 1 : 0;
      return true;
    case 19:
      if (const TriggerTeam* t = TeamAt(p(0)); t && UnitTypeValid(p(2))) {
        ForMembers(*t, [&](uint32_t u) {
          // The old type is only compared, so it needs no range check: a number that is no type
          // matches no member. The new type indexes the type table and is checked above.
          if (UnitAt(u).type == static_cast<uint32_t>(p(1))) ChangeType(u, p(2));
        });
        RecountTypeCounts();
      }
      return true;
    case 20:
      if (const TriggerTeam* t = TeamAt(p(0))) {
        bool done = false;
        ForMembers(*t, [&](uint32_t u) {
          // The flag lets only the first member visited mark its sight; the rest of the walk does
          // nothing.
          if (!done) FogMarkUnitSightAs(u, FOG_VISIBLE | FOG_EXPLORED);
          done = true;
        });
      }
      return true;
    case 21:
      if (const TriggerTeam* t = TeamAt(p(0))) ForMembers(*t, UnitKill);
      return true;
    case 22:
    case 23:
      if (const TriggerTeam* t = TeamAt(p(0)))
        ForMembers(*t, [&](uint32_t u) {
          // The two bits change together so that they stay opposite: 22 puts members in play and
          // 23 takes them out of the world.
          const uint32_t life = UnitAt(u).life;
          UnitAt(u).life =
              a.code == 22 ? (life & ~LIFE_OUT_OF_WORLD) | LIFE_IN_PLAY : (life | LIFE_OUT_OF_WORLD) & ~LIFE_IN_PLAY;
        });
      return true;
    case 24:
      if (auto tl = teamLoc(0, 1)) Warp(*tl.team, *tl.location);
      return true;
    case 25:
      if (const TriggerTeam* t = TeamAt(p(0))) {
        int32_t x, y;
        if (MembersAverage(*t, x, y)) TriggerViewGlide(GLIDE_TEAM, x, y);
      }
      return true;
    case 26:
      if (p(0) >= 0 && p(0) < TRIGGER_SPECIAL_COUNTS) ++gTriggerBlock.specialCounts[p(0)];
      return true;
    case 27:
    case 28:
      if (gTriggerServices.setInputLock) gTriggerServices.setInputLock(a.code == 28);
      else ++gTriggerServiceMisses.inputLock;
      return true;
    case 29:
      FromTo(p(1), p(2), [&](const TriggerLocation& from, int32_t x, int32_t y) {
        ForLiveUnits([&](uint32_t u) {
          // Units are picked by their whole box here, where action 9 goes through ForUnitsIn and
          // its position test.
          if (UnitBoxInLocation(from, u)) TriggerIssueCommand(p(0), u, 0, x, y, false);
        });
      });
      return true;
    case 30:
    case 41:
      h.clockCountdown = a.code == 30 ? 1 : 0;
      h.clockSeconds = p(0);
      h.statusDisplay |= kClockShown;
      TriggerClockShowAtItsPlace();
      // A kept trigger would otherwise set the clock back to p(0) on each pass, and it would never
      // get past its starting value.
      if (a.code == 41) TriggerClearCurrentKeep();
      return true;
    case 31:
      if (const TriggerTeam* t = TeamAt(p(0))) ForMembers(*t, [&](uint32_t u) { SetStat(u, p(1), p(2)); });
      return true;
    case 32:
      // The first parameter takes bytes 0 to 3, so the name starts at byte 4. It is cut to the
      // size of the name field, and the change shows for the type as a whole, not for one unit.
      if (UnitTypeValid(p(0))) CopyText(gUnitTypes[p(0)].name, sizeof gUnitTypes[0].name, TriggerActionText(a, 4));
      return true;
    case 33:
      if (const TriggerTeam* t = TeamAt(p(0)); t && t->memberCount > 0) {
        // The name is added once and its index shared by the members; the count is checked first
        // so that an empty team adds no name. Without the hook the index is 0, which leaves the
        // members' names as they were.
        const int32_t index = gWorldGameHooks.unitNameAdd ? gWorldGameHooks.unitNameAdd(TriggerActionText(a, 4)) : 0;
        if (index > 0) ForMembers(*t, [&](uint32_t u) { UnitAt(u).nameIndex = index; });
      }
      return true;
    case 34: {
      const bool own = p(0) != 0;
      // Five 4-byte numbers come first, so the text starts at byte 20. With p(0) at 0 the given
      // place is ignored and the text appears at (100, 300), as for action 1.
      TriggerShowText({TriggerActionText(a, 20), own ? p(1) : kTextX, own ? p(2) : kTextY, p(3) != 0, p(4), true});
      return true;
    }
    case 36:
      if (OwnerSlotValid(p(0))) gPlayerSlots.resourceA[p(0)] += static_cast<uint32_t>(p(1));
      return true;
    case 37:
      if (PlayerValid(p(0))) h.triggerScore[p(0)] += p(1);
      return true;
    case 38:
      // The subtraction goes through signed numbers to stop at 0: 30 less 50 gives 0, where plain
      // unsigned arithmetic would wrap to 4294967276.
      if (OwnerSlotValid(p(0)))
        gPlayerSlots.resourceA[p(0)] =
            static_cast<uint32_t>(LessNotBelowZero(static_cast<int32_t>(gPlayerSlots.resourceA[p(0)]), p(1)));
      return true;
    case 39:
      if (PlayerValid(p(0))) h.triggerScore[p(0)] = LessNotBelowZero(h.triggerScore[p(0)], p(1));
      return true;
    case 40:
      if (const TriggerTeam *from = TeamAt(p(0)), *to = TeamAt(p(1)); from && to)
        if (uint32_t first = FirstMember(*from)) {
          const uint32_t owner = UnitAt(first).owner;
          ForMembers(*to, [&](uint32_t u) { SetOwner(u, owner); });
          RecountTypeCounts();
        }
      // Stands outside the condition, as in 43, 44 and 46: a trigger whose numbers name nothing is
      // finished too, instead of trying again on each pass.
      TriggerClearCurrentKeep();
      return true;
    case 42: FogClearVisible(); return true;
    case 43:
      if (const TriggerLocation* l = LocationAt(p(0)); l && ItemValid(p(1))) {
        int32_t x, y;
        LocationCentre(*l, x, y);
        MapObjectDrop(p(1), x, y);
      }
      TriggerClearCurrentKeep();
      return true;
    case 44:
      if (const TriggerLocation* l = LocationAt(p(0))) FreeObjectsIn(*l);
      TriggerClearCurrentKeep();
      return true;
    case 45:
      if (const TriggerTeam* t = TeamAt(p(0)); t && p(1) >= 0 && p(1) < TRIGGER_UPGRADES)
        if (uint32_t first = FirstMember(*t)) UnitOrderResearch(first, static_cast<uint32_t>(p(1)), true);
      return true;
    case 46:
      if (const TriggerTeam *t = TeamAt(p(0)), *target = TeamAt(p(1)); t && target && t->memberCount > 0) {
        // The target is the other team's first member and its position:
        // with slot 0 empty there is nothing to aim at.
        if (const uint32_t aim = FirstMember(*target)) {
          const int32_t x = UnitAt(aim).x, y = UnitAt(aim).y;
          ForMembers(*t, [&](uint32_t u) { TriggerIssueCommand(p(2), u, aim, x, y, true); });
        }
      }
      TriggerClearCurrentKeep();
      return true;
    case 47:
      h.statusDisplay |= kClockShown;
      TriggerClockShowAtItsPlace();
      return true;
    // Hides the clock by its bit alone; clockSeconds and the direction stay, so action 47 can show
    // it again without setting it.
    case 48: h.statusDisplay &= ~kClockShown; return true;
    case 49:
      if (const TriggerTeam* t = TeamAt(p(0)); t && ItemValid(p(1)))
        if (uint32_t first = FirstMember(*t)) UnitIssueOrder34(first, static_cast<uint32_t>(p(1)), true);
      return true;
    default:
      // The game part is asked only when the member part does not hold the code. Its own answer is
      // dropped, so a code that neither part holds also counts as done.
      if (!TriggerRunMemberAction(a)) TriggerRunGameAction(a);
      return true;
  }
}
