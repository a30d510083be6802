/*
 * Decides how a unit that was hit, and allies close to it, respond to the attacker.
 * UnitReactToAttack reveals the fog, drops the cases that call for no response, and then either
 * sends the victim running or lets it react. Only when the victim can fight back does it go on to
 * walk the live list for allies. Victim and allies both pass through RunReaction, which picks a
 * function by the unit's current state; that function changes the target and sometimes the state,
 * and starts movement where a chase begins.
 */
#include "world/combat/attack_reaction.h"

#include "world/combat/combat_hooks.h"
#include "world/fog/fog_of_war.h"
#include "world/fog/unit_visibility.h"
#include "world/movement/unit_move.h"
#include "world/orders/state_numbers.h"
#include "world/random/game_random.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"
#include "world/targeting/target_rules.h"
#include "world/targeting/unit_sight_range.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kComputerPlayer = 1;
constexpr int32_t kKindDinosaur = 1;
// Must stay a power of two, because FleeCoordinate rounds with it as a bit mask.
constexpr int32_t kCellPixels = 32;
constexpr int32_t kFlightSpread = 64;
// Units that cannot react: dying, frozen, in a portal.
constexpr uint32_t kNoReaction = LIFE_DEAD | LIFE_STATUS_EFFECTS | LIFE_EFFECT_27;

// The type is tested first because bag[0] is taken as the construction mark for buildings only.
bool BeingBuilt(const UnitRecord& u) {
  return u.type >= static_cast<uint32_t>(FIRST_BUILDING_TYPE) && u.bag[0] == 1;
}

// In the middle of a swing whose hit has not landed yet.
bool MidSwing(const UnitRecord& u) { return (u.status & STATUS_BUSY) && !(u.status & STATUS_HIT_DELIVERED); }

// Lower values are more urgent. An unknown type gets the largest value and so ranks last, as does
// a negative table entry once it is cast to unsigned.
uint32_t Priority(uint32_t unit) {
  const uint32_t type = UnitAt(unit).type;
  return type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? static_cast<uint32_t>(gUnitTypes[type].counterPriority)
                                                        : UINT32_MAX;
}

int32_t Distance(const UnitRecord& a, const UnitRecord& b) { return ApproxDistance(a.x - b.x, a.y - b.y); }

// Copies the attacker's position as it is now; the stored point does not follow the attacker
// afterwards.
void Aim(UnitRecord& r, uint32_t attacker) {
  r.target = attacker;
  r.targetX = UnitAt(attacker).x;
  r.targetY = UnitAt(attacker).y;
}

// The attacker is taken over the current target: a lower priority value, or
// an equal one and `closerCounts` (a target that is gone is always given up).
bool PrefersAttacker(uint32_t attacker, uint32_t reacting, bool (*onEqual)(uint32_t, uint32_t)) {
  const UnitRecord& r = UnitAt(reacting);
  // Has to come before the lines below, since both the priority lookup and the tie functions read
  // the target's record.
  if (!UnitOffsetValid(r.target)) return true;
  const uint32_t pa = Priority(attacker), pt = Priority(r.target);
  if (pt != pa) return pt > pa;
  return onEqual(attacker, reacting);
}

// Strictly nearer, so at equal distance the unit keeps the target it has.
bool AttackerNearer(uint32_t attacker, uint32_t reacting) {
  const UnitRecord& r = UnitAt(reacting);
  return Distance(r, UnitAt(attacker)) < Distance(r, UnitAt(r.target));
}

// The attacker plays no part here; the parameter is there to fit the tie callback of
// PrefersAttacker.
bool TargetOutOfReach(uint32_t, uint32_t reacting) {
  return UnitTargetInRange(reacting, UnitAt(reacting).target) != TargetRange::InRange;
}

// A coordinate a random step of up to 64 pixels away, on a cell corner inside
// the map of `cells` cells.
int32_t FleeCoordinate(int32_t from, int32_t cells) {
  // From 100 with a draw of 10 this gives 100 + 10 - 64 = 46, rounded down to the cell corner 32.
  // Negative sums round down too, -5 to -32, and are then raised to 0.
  const int32_t v = (from + static_cast<int32_t>(GameRandom(2 * kFlightSpread)) - kFlightSpread) & ~(kCellPixels - 1);
  // The corner of the last cell: 64 cells give 2048 - 32 = 2016.
  const int32_t last = cells * kCellPixels - kCellPixels;
  return v < 0 ? 0 : v > last ? last : v;
}

void RunReaction(uint32_t attacker, uint32_t reacting) {
  const UnitRecord& r = UnitAt(reacting);
  // A swing whose hit is still to come is finished first, with target and state untouched.
  if (MidSwing(r)) return;
  if (const AttackReaction react = AttackReactionTable(r.state & STATE_CODE_MASK)) react(attacker, reacting);
}

}  // namespace

// In range the unit fights where it stands. Otherwise it gives chase, but only if it can move and
// is not holding its position; if it may not, it returns before aiming and its old target stays.
void ReactStrikeBack(uint32_t attacker, uint32_t reacting) {
  UnitRecord& r = UnitAt(reacting);
  if (UnitTargetInRange(reacting, attacker) == TargetRange::InRange) {
    Aim(r, attacker);
    // A unit already attacking only changes its aim, so its attack timer is not restarted.
    if (r.state != STATE_ATTACK) {
      r.state = STATE_ATTACK;
      r.stateTimer = 0;
      r.status &= ~STATUS_CHASING;
    }
    return;
  }
  if ((r.life & LIFE_HOLD_POSITION) || !(r.abilities & ABILITY_WANDERS)) return;
  Aim(r, attacker);
  r.state = STATE_CHASE;
  r.status &= ~STATUS_CHASING;
  UnitMoveStart(reacting);
}

// Only the aim changes: a unit that is chasing or fighting stays in that state and carries on
// against the new target.
void ReactPreferTarget(uint32_t attacker, uint32_t reacting) {
  UnitRecord& r = UnitAt(reacting);
  if (r.target == attacker || !PrefersAttacker(attacker, reacting, AttackerNearer)) return;
  Aim(r, attacker);
}

// Takes the attacker without comparing priorities, then fights or chases in the attack-move
// versions of those states.
void ReactAttackMove(uint32_t attacker, uint32_t reacting) {
  UnitRecord& r = UnitAt(reacting);
  if (r.target == attacker) return;
  Aim(r, attacker);
  if (UnitTargetInRange(reacting, attacker) == TargetRange::InRange) {
    r.state = STATE_ATTACK_MOVE_FIGHT;
    return;
  }
  r.state = STATE_ATTACK_MOVE_CHASE;
  UnitMoveStart(reacting);
}

void ReactPatrol(uint32_t attacker, uint32_t reacting) {
  UnitRecord& r = UnitAt(reacting);
  if (r.abilities & ABILITY_ATTACKS) return;
  Aim(r, attacker);
  r.state = (r.state & STATE_CODE_MASK) == STATE_PATROL_BACK ? STATE_PATROL_FIGHT_BACK : STATE_PATROL_FIGHT_OUT;
  r.status &= ~STATUS_CHASING;
}

// At equal priority the current target is kept while it is in range, even if the attacker is
// nearer. The state does not change.
void ReactPreferInRange(uint32_t attacker, uint32_t reacting) {
  UnitRecord& r = UnitAt(reacting);
  if (r.target == attacker || !PrefersAttacker(attacker, reacting, TargetOutOfReach)) return;
  Aim(r, attacker);
  r.status &= ~STATUS_CHASING;
}

// Expects the state code with its flag bits already masked off, and the result must be tested for
// null before it is called.
AttackReaction AttackReactionTable(uint32_t state) {
  switch (state) {
    case STATE_IDLE:
    case STATE_WANDER:
    case STATE_PICKUP_START:
    case STATE_PICKUP_WALK:
      return ReactStrikeBack;
    case STATE_CHASE:
    case STATE_ATTACK:
    case STATE_ATTACK_MOVE_FIGHT:
    case STATE_ATTACK_MOVE_CHASE:
      return ReactPreferTarget;
    case STATE_ATTACK_MOVE:
    case STATE_ATTACK_MOVE_WALK:
      return ReactAttackMove;
    case STATE_PATROL_BACK:
    case STATE_PATROL_OUT:
      return ReactPatrol;
    case STATE_PATROL_FIGHT_BACK:
    case STATE_PATROL_FIGHT_OUT:
      return ReactPreferInRange;
    default:
      return nullptr;
  }
}

void UnitFleeFromAttack(uint32_t unit) {
  UnitRecord& v = UnitAt(unit);
  // Only an idle unit starts to run, so one already on its way is not given a new destination by
  // the next hit.
  if (!(v.abilities & ABILITY_WANDERS) || (v.life & LIFE_HOLD_POSITION) || (v.state & STATE_CODE_MASK) != STATE_IDLE)
    return;
  // Two separate statements fix the order of the draws; swapping them would give other coordinates
  // from the same random sequence.
  const int32_t y = FleeCoordinate(v.y, gMapProperties.height);
  const int32_t x = FleeCoordinate(v.x, gMapProperties.width);
  v.target = 0;
  v.targetX = x;
  v.targetY = y;
  v.state = STATE_WANDER;
  UnitMoveStart(unit);
  // The draw comes after the kind test and before the hook test, so the number of random values
  // used does not depend on whether a sound hook is installed.
  if (v.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) && gUnitTypes[v.type].unitKind == kKindDinosaur &&
      GameRandom(4) == 0 && gWorldGameHooks.playUnitSoundSlot0)
    gWorldGameHooks.playUnitSoundSlot0(unit);
}

void UnitReactToAttack(uint32_t attacker, uint32_t victim) {
  // Comes before every early return, so the attacker's surroundings are revealed even when the
  // victim cannot react.
  FogRevealAround(attacker, victim);
  const UnitRecord& v = UnitAt(victim);
  const UnitRecord& a = UnitAt(attacker);
  if (v.life & kNoReaction) return;
  if (PlayerCountsAllied(v.owner, a.owner)) return;
  // The owner is checked against the slot count before it is used as an index. The report precedes
  // the tests below, so it is also made for transformed victims and unfinished buildings.
  if (v.owner < static_cast<uint32_t>(PLAYER_SETUP_SLOTS) && gPlayerSlots.types[v.owner] == kComputerPlayer)
    CombatAiReportAttack(attacker, victim);
  if (v.life & LIFE_TRANSFORMED) {
    UnitFleeFromAttack(victim);
    return;
  }
  if (BeingBuilt(v) || !(v.status & STATUS_IDLE)) return;
  // A victim that cannot attack, may not attack this attacker or cannot see it runs, and the
  // return means no allies are called in.
  if (!(v.abilities & ABILITY_ATTACKS) || !UnitCanAttackTarget(victim, attacker) || !UnitVisibleTo(attacker, v.owner)) {
    UnitFleeFromAttack(victim);
    return;
  }
  RunReaction(attacker, victim);
  // Half the victim's sight, not the ally's: a sight of 200 brings in allies up to 100 pixels
  // away.
  const int32_t radius = UnitSightRange(victim) >> 1;
  for (uint32_t w = gMapHeaderBlock.unitLive; w != 0;) {
    // Read before the reaction runs, so the walk does not depend on what that does to the record.
    const uint32_t next = UnitAt(w).next;
    const UnitRecord& ally = UnitAt(w);
    // A unit allied to both sides stays out. Unlike the victim, an ally is not asked whether it
    // sees the attacker, and one that fails these tests is passed over, not made to run.
    if (w != victim && PlayerCountsAllied(ally.owner, v.owner) && !PlayerCountsAllied(ally.owner, a.owner) &&
        Distance(v, ally) <= radius && !BeingBuilt(ally) && (ally.abilities & ABILITY_ATTACKS) &&
        !(ally.life & kNoReaction) && UnitCanAttackTarget(w, attacker))
      RunReaction(attacker, w);
    w = next;
  }
}
