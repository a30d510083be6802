/*
 * Decides whether one trigger condition holds, by a switch on its code over parameters whose
 * meaning and order change from code to code. The cases read the world's records, with helpers for
 * the repeated shapes: one player against the counted players, living members of a team, living
 * units in a location, a stat of a first member. Testing is not free of effects: codes 15, 19 and
 * 23 write state that later tests depend on, so an extra call can change a later answer.
 */
#include "scripting/trigger_pass/trigger_conditions.h"

#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/trigger_pass/trigger_services.h"
#include "scripting/trigger_pass/trigger_unit_index.h"
#include "scripting/trigger_pass/trigger_world.h"
#include "world/items/item_rules.h"
#include "world/orders/state_tables.h"
#include "world/update/player_counts.h"
#include "world/upgrades/upgrade_research.h"

namespace {

constexpr uint32_t kCastGroup = 18;
constexpr uint32_t kNoCommand = 62;

uint32_t Tick() { return gMapHeaderBlock.tick; }

// An installed service gives the answer. Without one the miss is counted and the five score
// counters are summed, with 0 for a player number out of range.
int32_t ScoreTotal(int32_t p) {
  if (gTriggerServices.playerScoreTotal) return gTriggerServices.playerScoreTotal(p);
  ++gTriggerServiceMisses.playerScoreTotal;
  if (!PlayerValid(p)) return 0;
  const MapHeaderBlock& h = gMapHeaderBlock;
  return h.unitScore[p] + h.buildingScore[p] + h.resourcesGathered[p] + h.triggerScore[p] + h.scoreCounter[p];
}
int32_t ResourceA(int32_t p) { return static_cast<int32_t>(gPlayerSlots.resourceA[p]); }
// The sum is unsigned, so the tests built on it compare without sign.
uint32_t Kills(int32_t p) {
  return static_cast<uint32_t>(gMapHeaderBlock.unitsKilled[p] + gMapHeaderBlock.buildingsKilled[p]);
}

// Players 0-7 whose slot is taken and who have units or buildings.
bool Counted(int32_t p) {
  return !PlayerEmpty(p) && gMapHeaderBlock.unitTally[p] + gMapHeaderBlock.buildingTally[p] != 0;
}

// Player p's value stands against every counted player's by `holds`.
template <class V, class Holds>
bool AgainstCounted(int32_t p, V value, Holds holds) {
  if (!PlayerPresent(p)) return false;
  // Player p is compared with itself too when it counts, which the two comparisons below let pass.
  // Ties therefore hold for both sides: with 500, 500 and 300, both players at 500 are "at least"
  // all others.
  for (int32_t q = 0; q < PLAYER_COUNT; ++q)
    if (Counted(q) && !holds(value(p), value(q))) return false;
  return true;
}
constexpr auto kAtLeast = [](auto a, auto b) { return a >= b; };
constexpr auto kAtMost = [](auto a, auto b) { return a <= b; };

// Counts the living members of a team that satisfy `f`.
template <class F>
int32_t CountLiving(const TriggerTeam& t, F f) {
  int32_t n = 0;
  // f is asked about living members alone, so it need not test for death itself.
  ForMembers(t, [&](uint32_t u) { n += UnitLiving(u) && f(u) ? 1 : 0; });
  return n;
}

// Stat 0-4 of a unit (hit points, mana, defence, attack, level); false for
// another stat.
bool UnitStat(uint32_t unit, int32_t stat, uint32_t& value) {
  // The signed fields are handed out unsigned and the codes 24 and 34 compare them so: mana of -1
  // counts as 4,294,967,295.
  const UnitRecord& u = UnitAt(unit);
  switch (stat) {
    case 0: value = static_cast<uint32_t>(u.hp); return true;
    case 1: value = static_cast<uint32_t>(u.mp); return true;
    case 2: value = static_cast<uint32_t>(u.dp); return true;
    case 3: value = static_cast<uint32_t>(u.op); return true;
    case 4: value = static_cast<uint32_t>(u.level); return true;
    default: return false;
  }
}

// A living first member of team t whose stat compares by `holds`.
template <class Holds>
bool FirstMemberStat(int32_t team, int32_t stat, Holds holds) {
  const TriggerTeam* t = TeamAt(team);
  if (!t) return false;
  const uint32_t first = FirstMember(*t);
  uint32_t value;
  // The order matters: 0 stands for no member and must not be read as a unit, and `value` is set
  // only once UnitStat has returned true.
  return first != 0 && UnitLiving(first) && UnitStat(first, stat, value) && holds(value);
}

// Some living unit of the live list inside the location satisfies f.
template <class F>
bool AnyLivingIn(const TriggerLocation& l, F f) {
  // The location's left and right edges narrow the search, then UnitInLocation decides. f comes
  // last so that a counting f, as in code 32, sees just the living units inside.
  return TriggerUnitsInColumns(l.left, l.right, [&](uint32_t u) { return UnitLiving(u) && UnitInLocation(l, u) && f(u); });
}

template <class F>
bool AnyLiveUnit(F f) {
  bool found = false;
  // The walk goes on to the end of the list, but f is not called again once a unit has satisfied
  // it.
  ForLiveUnits([&](uint32_t u) { found = found || f(u); });
  return found;
}

// Looks for one unit that does (`equal`) or does not do the command. Codes 41 and 42 are thus no
// opposites: with one unit casting the kind and another idle both hold, and in an empty location
// neither does. A unit that is not casting has kind 62 and so satisfies code 42 for any cast kind.
bool CommandKindInLocation(int32_t location, int32_t kind, bool equal) {
  const TriggerLocation* l = LocationAt(location);
  if (!l) return false;
  return AnyLivingIn(*l, [&](uint32_t u) {
    return !UnitInside(u) && (UnitCommandKind(u) == static_cast<uint32_t>(kind)) == equal;
  });
}

// `count` is written only when the result is true; callers must test the result before they read
// it.
bool TypeCount(int32_t p, int32_t type, int32_t& count) {
  if (!PlayerPresent(p) || !UnitTypeValid(type)) return false;
  count = gMapHeaderBlock.typeCount[p][type];
  return true;
}

bool UpgradeLevelOf(int32_t p, int32_t upgrade, int32_t& level) {
  if (!PlayerValid(p) || upgrade < 0 || upgrade >= TRIGGER_UPGRADES) return false;
  level = UpgradeLevel(p, upgrade);
  return true;
}

// Holds once the game was found over with result 0. That finding takes the game-over state back
// and sets the latch, which keeps later calls true although the game is no longer over. A missing
// gameOver service counts as a game still running, a missing gameResult as result 0.
bool VictoryInterception() {
  const bool over = gTriggerServices.gameOver ? gTriggerServices.gameOver() : (++gTriggerServiceMisses.gameOver, false);
  const uint32_t result = gTriggerServices.gameResult ? gTriggerServices.gameResult() : 0;
  if (over && result == 0) {
    if (gTriggerServices.setGameOver) gTriggerServices.setGameOver(false, result);
    gTriggerVictoryLatch = 1;
  }
  return gTriggerVictoryLatch != 0;
}

}  // namespace

// Uses the same numbers as the cast kinds of TriggerIssueCommand: a unit casting magic 4 gives 20.
// The value 62 lies just past the last command kind, 61, so it equals none of them.
uint32_t UnitCommandKind(uint32_t unit) {
  return UnitOrderGroup(unit) == kCastGroup ? 16 + UnitAt(unit).stateParam : kNoCommand;
}

bool TriggerTestCondition(TriggerCondition& c) {
  // Outside a pass nothing tells when units last changed.
  if (gTriggerCurrent < 0) TriggerUnitIndexStale();
  // The parameters are used in place, not copied, because codes 15 and 23 keep their progress in
  // them between tests.
  int32_t* p = c.p;
  const uint32_t tick = Tick();
  switch (c.code) {
    case 0: return true;
    // Holds from the given tick onwards, whereas code 36 holds on that one tick and is missed if
    // it is not tested then.
    case 1: return tick >= static_cast<uint32_t>(p[0]);
    case 2: return PlayerPresent(p[0]) && ScoreTotal(p[0]) >= p[1];
    case 3: return PlayerPresent(p[0]) && ResourceA(p[0]) >= p[1];
    case 4: return AgainstCounted(p[0], ResourceA, kAtLeast);
    case 5: return AgainstCounted(p[0], ResourceA, kAtMost);
    case 7: return AgainstCounted(p[0], ScoreTotal, kAtLeast);
    case 8: return AgainstCounted(p[0], ScoreTotal, kAtMost);
    case 9: return AgainstCounted(p[0], Kills, kAtLeast);
    case 10: return AgainstCounted(p[0], Kills, kAtMost);
    // The order is turned round here: the wanted number comes first, the player second.
    case 11: return PlayerPresent(p[1]) && Kills(p[1]) >= static_cast<uint32_t>(p[0]);
    // Counts the players missing from p[0]'s own alliance mask who use or provide supply, and
    // wants exactly p[1] of them. The other side's mask is not asked, and p[0] itself stays out
    // only through its own bit.
    case 12: {
      if (!PlayerPresent(p[0])) return false;
      int32_t enemies = 0;
      for (int32_t q = 0; q < PLAYER_COUNT; ++q)
        if (!(gPlayerSlots.allianceMask[p[0]] >> q & 1) && (gSupplyUsed[q] != 0 || gSupplyProvided[q] != 0)) ++enemies;
      return enemies == p[1];
    }
    case 13: {
      if (!PlayerPresent(p[0])) return false;
      const TriggerUnitIndex& index = TriggerUnitIndexCurrent();
      // Both tests are needed: a wanted level of 0 would pass on maxLevel alone, even for a player
      // the index says owns nothing.
      return index.owns[p[0]] && index.maxLevel[p[0]] >= static_cast<uint32_t>(p[1]);
    }
    case 14: {
      const TriggerTeam* t = TeamAt(p[0]);
      const TriggerLocation* l = LocationAt(p[1]);
      return t && l && CountLiving(*t, [&](uint32_t u) { return UnitInLocation(*l, u); }) > 0;
    }
    case 15: {
      TriggerTeam* t = TeamAt(p[0]);
      if (!t) return false;
      // The first test starts the clock and sets p[2] so that later ones do not restart it.
      // Started at tick 1000 with p[1] = 200, the condition holds from tick 1200. The start tick
      // lies in the team, so another condition of this code starting on the same team moves it for
      // both.
      if (p[2] == 0) {
        t->timerStart = tick;
        p[2] = 1;
      }
      return tick - t->timerStart >= static_cast<uint32_t>(p[1]);
    }
    case 16: {
      const TriggerTeam* t = TeamAt(p[1]);
      const TriggerLocation* l = LocationAt(p[2]);
      if (!t || !l) return false;
      const int32_t inside = CountLiving(*t, [&](uint32_t u) { return UnitInLocation(*l, u); });
      // A wanted number below 1 is raised to 1, so an empty location never satisfies this code.
      return inside >= (p[0] < 1 ? 1 : p[0]);
    }
    // A team with no members at all holds as well, but a number that names no team does not.
    case 17: {
      const TriggerTeam* t = TeamAt(p[0]);
      return t && CountLiving(*t, [](uint32_t) { return true; }) == 0;
    }
    case 18: {
      const TriggerTeam* t = TeamAt(p[0]);
      return t && CountLiving(*t, [](uint32_t) { return true; }) <= p[1];
    }
    case 19: return VictoryInterception();
    case 20: {
      const TriggerRecord* r = TriggerAt(p[0]);
      // firedTick is looked at only when the trigger is marked fired, so one that has not fired
      // fails for any wait, even 0.
      return r && r->fired != 0 && tick - r->firedTick >= static_cast<uint32_t>(p[1]);
    }
    case 21: return p[0] >= 0 && p[0] < TRIGGER_SPECIAL_COUNTS && gTriggerBlock.specialCounts[p[0]] == p[1];
    case 22: {
      // Dead members leave their teams before any condition is tested.
      const TriggerTeam* t = TeamAt(p[0]);
      int32_t dead = 0;
      if (t) ForMembers(*t, [&](uint32_t u) { dead += UnitLiving(u) ? 0 : 1; });
      return t && dead > p[1];
    }
    case 23:
      // A repeating timer: p[0] is the interval and p[1] the tick it last held. With an interval
      // of 100 and p[1] at 0 it holds at tick 100; if first tested at 103 it holds then, and next
      // at 203, as the wait runs from the test and not from a fixed grid.
      if (tick - static_cast<uint32_t>(p[1]) < static_cast<uint32_t>(p[0])) return false;
      p[1] = static_cast<int32_t>(tick);
      return true;
    case 24: return FirstMemberStat(p[0], p[1], [&](uint32_t v) { return v <= static_cast<uint32_t>(p[2]); });
    case 25: {
      int32_t count;
      return TypeCount(p[0], p[1], count) && count == p[2];
    }
    case 26: {
      const TriggerTeam* t = TeamAt(p[0]);
      if (!t) return false;
      int32_t carried = 0;
      bool enough = false;
      ForMembers(*t, [&](uint32_t u) {
        // Members after the one that reaches the number are skipped. Since `enough` is set only
        // here, a wanted number of 0 still needs one living member.
        if (enough || !UnitLiving(u)) return;
        carried += UnitItemCount(u, p[1]);
        enough = carried >= p[2];
      });
      return enough;
    }
    case 28: {
      int32_t count;
      return TypeCount(p[0], p[1], count) && count != 0;
    }
    case 29:
      // An empty slot holds at once; a taken one needs both supply figures at 0 or below.
      return PlayerValid(p[0]) && (PlayerEmpty(p[0]) || (gSupplyProvided[p[0]] <= 0 && gSupplyUsed[p[0]] <= 0));
    case 30: {
      const TriggerLocation* l = LocationAt(p[1]);
      return PlayerPresent(p[0]) && l &&
             AnyLivingIn(*l, [&](uint32_t u) { return UnitAt(u).owner == static_cast<uint32_t>(p[0]); });
    }
    case 31: {
      const TriggerRecord* r = TriggerAt(p[0]);
      const TriggerTeam* t = TeamAt(p[1]);
      const uint32_t first = t ? FirstMember(*t) : 0;
      // The ability field must equal 1 exactly, so a unit with further bits set does not count.
      return r && r->fired != 0 && first != 0 && UnitAt(first).abilities == 1;
    }
    case 32: {
      const TriggerLocation* l = LocationAt(p[0]);
      if (!l) return false;
      // With nothing asked for, the location is not searched, and the code holds even when it is
      // empty.
      if (p[2] <= 0) return true;
      int32_t n = 0;
      // n goes up only for units of the type, as && stops before it for others. With p[2] = 3 the
      // third such unit makes the test true.
      return AnyLivingIn(*l, [&](uint32_t u) { return UnitAt(u).type == static_cast<uint32_t>(p[1]) && ++n >= p[2]; });
    }
    case 33: {
      const TriggerLocation* l = LocationAt(p[0]);
      return l && AnyLivingIn(*l, [](uint32_t) { return true; });
    }
    case 34: return FirstMemberStat(p[2], p[1], [&](uint32_t v) { return v > static_cast<uint32_t>(p[0]); });
    case 35: {
      const TriggerLocation* l = LocationAt(p[0]);
      const TriggerTeam* t = TeamAt(p[1]);
      // Living members inside are set against the team's whole count, so a dead one still counted
      // makes this false, while an empty team holds with 0 of 0.
      return l && t && CountLiving(*t, [&](uint32_t u) { return UnitInLocation(*l, u); }) == t->memberCount;
    }
    case 36: return tick == static_cast<uint32_t>(p[0]);
    case 37: {
      const TriggerTeam* t = TeamAt(p[0]);
      // Also keeps the division below from dividing by 0.
      if (!t || t->memberCount <= 0) return false;
      int32_t levels = 0;
      ForMembers(*t, [&](uint32_t u) { levels += UnitLiving(u) ? UnitAt(u).level : 0; });
      // The average is cut to a whole number: levels 3, 4 and 4 give 11 / 3 = 3. Dead members add
      // 0 but still count in the divisor.
      return levels / t->memberCount >= p[1];
    }
    // Differs from code 30 in its tests: the unit's whole box must be in the location, and
    // UnitLiving is not asked.
    case 38: {
      const TriggerLocation* l = LocationAt(p[0]);
      return l && PlayerPresent(p[1]) && AnyLiveUnit([&](uint32_t u) {
               return UnitAt(u).owner == static_cast<uint32_t>(p[1]) && UnitBoxInLocation(*l, u);
             });
    }
    case 41: return CommandKindInLocation(p[0], p[1], true);
    case 42: return CommandKindInLocation(p[0], p[1], false);
    case 43: {
      const TriggerTeam* t = TeamAt(p[0]);
      const TriggerLocation* l = LocationAt(p[1]);
      // Not the plain opposite of code 14: when the team or the location does not exist, both are
      // false.
      return t && l && CountLiving(*t, [&](uint32_t u) { return UnitInLocation(*l, u); }) == 0;
    }
    case 44: return p[0] >= 0 && p[0] < TRIGGER_SPECIAL_COUNTS && gTriggerBlock.specialCounts[p[0]] >= p[1];
    case 45: return p[0] >= 0 && p[0] < TRIGGER_SPECIAL_COUNTS && gTriggerBlock.specialCounts[p[0]] <= p[1];
    case 46: {
      int32_t level;
      return UpgradeLevelOf(p[0], p[1], level) && level >= p[2];
    }
    // A player or upgrade out of range makes this false as well as code 46, rather than counting
    // as level 0.
    case 47: {
      int32_t level;
      return UpgradeLevelOf(p[0], p[1], level) && level < p[2];
    }
    default: return false;  // 6, 27, 39, 40 and 48 onwards never hold
  }
}
