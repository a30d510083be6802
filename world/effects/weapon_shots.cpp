/*
 * Turns a unit's attack into a strike or a shot effect and carries that effect through its phases.
 * FireWeaponEffect picks the weapon; close combat strikes at once, while other kinds get an effect
 * record whose kind is the weapon index. UpdateWeaponEffect then advances the record each tick:
 * start flash, flight or hit phase, chosen by the state bits. Flight ends in an impact, and the
 * hit phase plays frames and may strike again or launch a bounce. Strikes go through gShotDamage,
 * and the record's steps field changes meaning from phase to phase.
 */
#include "world/effects/weapon_shots.h"

#include <algorithm>

#include "world/combat/combat_hooks.h"
#include "world/combat/damage.h"
#include "world/effects/effect_pool.h"
#include "world/effects/missile_flight.h"
#include "world/fog/unit_visibility.h"
#include "world/orders/order_requests.h"
#include "world/rules/unit_attack_range.h"
#include "world/rules/unit_combat_values.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/targeting/approx_distance.h"
#include "world/targeting/unit_centre.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kBouncingShot = 23;
constexpr int32_t kBeam = 30;
constexpr int32_t kTrailShot = 32;
constexpr int32_t kAtTarget = 34;
constexpr int32_t kAtShooter = 38;
constexpr int32_t kBubble = 39;
constexpr int32_t kSkyClass = 3;
constexpr int32_t kBuildingClass = 1;
constexpr uint32_t kPoisonArrowFlag = 1u << 3;  // the target type's self-target flag
constexpr uint32_t kMaxHoldTicks = 11;
constexpr int32_t kBubbleLoopFrames = 9;
// A bouncing shot has no step limit of its own and flies until it arrives;
// one that has taken this many 2-pixel steps, farther than across the largest
// map twice, cannot reach its target and ends without striking.
constexpr int32_t kBouncingShotSteps = 256 * 32;

// These kinds strike when fired and never fly; the one effect they can own is a start flash.
bool IsCloseCombat(int32_t kind) {
  switch (kind) {
    case 0: case 1: case 8: case 12: case 13: case 17: case 18: case 19: case 26: case 27: case 29: case 35: case 36:
      return true;
    default:
      return false;
  }
}
bool IsHoldingShot(int32_t kind) { return kind == 20 || kind == 40 || kind == 44; }

bool Dead(uint32_t unit) { return (UnitAt(unit).life & LIFE_DEAD) != 0; }

// Gives -1 for a type outside the table. ChooseWeapon then falls back to the ground weapon, and
// FindBounceTarget skips the unit.
int32_t MoveClassOf(uint32_t unit) {
  const uint32_t type = UnitAt(unit).type;
  return type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? gUnitTypes[type].moveType : -1;
}

// The shot's weapon strikes at its position: the target with the rules'
// damage, or the area around the position when the weapon splashes.
bool Strike(const EffectRecord& e, const WeaponRecord& w, int32_t amount, int32_t radius) {
  return gShotDamage(e.source, e.target, amount, radius, {e.x, e.y}, w.targetMask, w.includeAllies);
}
// Works the damage out anew at each strike, so a change in either unit during the flight counts.
bool StrikeSplash(const EffectRecord& e, const WeaponRecord& w) {
  return Strike(e, w, UnitDamageAgainst(e.source, e.target), w.radius);
}

// The bouncing shot's words: bounces left and the three units struck.
constexpr int kLeft = BOUNCES_LEFT;
constexpr int kVictim0 = BOUNCE_VICTIMS;

// ---- impacts ---------------------------------------------------------------

void StandardImpact(uint32_t effect, const WeaponRecord& w) {
  EffectRecord& e = EffectAt(effect);
  // The next tick's hit phase begins at frame 1, so a strike frame of 1 strikes right after the
  // impact and one of 0 is never met. The frame is set before the dead check because the hit
  // animation plays either way.
  e.frame = 1;
  if (Dead(e.target)) return;
  StrikeSplash(e, w);
}

// Strikes, then holds the target if its type has the poison arrow flag.
void HoldingImpact(uint32_t effect, const WeaponRecord& w) {
  EffectRecord& e = EffectAt(effect);
  e.steps = 0;
  e.frame = 0;
  if (Dead(e.target)) return;
  const int32_t damage = UnitDamageAgainst(e.source, e.target);
  // Kept apart from the record, so the lines after the strike do not depend on it.
  const uint32_t target = e.target;
  Strike(e, w, damage, w.radius);
  const uint32_t type = UnitAt(target).type;
  if (type < static_cast<uint32_t>(UNIT_TYPE_COUNT) && (gUnitTypes[type].targetFlags & kPoisonArrowFlag)) {
    UnitAt(target).life |= LIFE_EFFECT_6;
    // A quarter of the damage plus one, capped: damage 20 holds for 6 ticks, while 100 would give
    // 26 and is cut to 11.
    UnitHold(target, std::min(static_cast<uint32_t>(damage / 4 + 1), kMaxHoldTicks));
  }
}

void BouncingImpact(uint32_t effect, const WeaponRecord& w) {
  EffectRecord& e = EffectAt(effect);
  e.frame = 0;
  if (Dead(e.target)) return;
  int32_t damage = UnitDamageAgainst(e.source, e.target);
  // The first victim slot is empty on the first flight, which therefore deals full damage.
  if (e.hitUnits[kVictim0] != 0) {
    const int32_t left = static_cast<int32_t>(e.hitUnits[kLeft]);
    // n is the total number of flights, rebuilt from the bounces left and the victims recorded.
    // With three bounces and damage 100 it stays 4: the second flight has left 2 and one victim,
    // 100 / 4 * 3 = 75, then 50 and 25 follow. Dividing first drops the remainder, so 99 starts
    // from 24.
    const int32_t n = left + 2 + (e.hitUnits[kVictim0 + 1] != 0) + (e.hitUnits[kVictim0 + 2] != 0);
    damage = damage / n * (left + 1);
  }
  Strike(e, w, damage, w.radius);
}

// Deals no damage: it holds the target and marks it as bubbled. With a dead target there is
// nothing to enclose, so the effect ends at once.
void BubbleImpact(uint32_t effect) {
  EffectRecord& e = EffectAt(effect);
  if (Dead(e.target)) {
    EffectFree(effect);
    return;
  }
  UnitRecord& t = UnitAt(e.target);
  e.x = t.x;
  e.y = t.y;
  e.steps = 0;
  e.frame = 0;
  // Set before the flag is tested, so a second bubble still renews the hold before it is freed.
  // Damage 100 holds for 201 ticks.
  UnitHold(e.target, static_cast<uint32_t>(2 * UnitDamageAgainst(e.source, e.target) + 1));
  // Just one effect stays per bubbled unit: the one that set the flag plays the animation.
  if (UnitAt(e.target).life & LIFE_EFFECT_17) EffectFree(effect);
  else UnitAt(e.target).life |= LIFE_EFFECT_17;
}

void Impact(uint32_t effect, const WeaponRecord& w) {
  const int32_t kind = static_cast<int32_t>(EffectAt(effect).kind);
  if (IsHoldingShot(kind)) HoldingImpact(effect, w);
  else if (kind == kBouncingShot) BouncingImpact(effect, w);
  else if (kind == kBubble) BubbleImpact(effect);
  else StandardImpact(effect, w);
}

// ---- flight ----------------------------------------------------------------

struct FlightRule {
  // Reaim, pierce and countSteps apply to every step within a tick, advanceFrame once at the end
  // of the tick.
  bool reaim, pierce, countSteps, advanceFrame;
};

FlightRule RuleOf(int32_t kind, const WeaponRecord& w) {
  // These kinds turn toward their target whatever the weapon's moveFlags say, and they do not
  // pierce.
  if (IsHoldingShot(kind) || kind == kBouncingShot || kind == kBubble) return {true, false, true, true};
  return {(w.moveFlags & MISSILE_HOMING) != 0, (w.moveFlags & MISSILE_PIERCING) != 0, true, true};
}

// `speed` steps (a speed of 0 never counts down to the end of the loop, so
// the shot flies until it arrives or its steps run out), then the flight
// animation's frame.
void Fly(uint32_t effect, const WeaponRecord& w, FlightRule rule) {
  // Unsigned, so that counting down from 0 wraps to the largest value instead of ending the loop.
  uint32_t repeats = static_cast<uint32_t>(w.speed);
  do {
    // Reaim comes first so the step uses the new heading, and pierce strikes at the position
    // before the move.
    if (rule.reaim) MissileReaim(effect);
    if (rule.pierce) MissilePierce(effect);
    EffectRecord& e = EffectAt(effect);
    // Counted before moving, so the step that reaches 0 frees the shot where it is: 66 steps allow
    // 65 moves. No impact follows.
    if (rule.countSteps && --e.steps == 0) {
      EffectFree(effect);
      return;
    }
    if (MissileStep(effect, w.moveFlags) == FlightResult::Arrived) {
      // The impact sets the frame for the hit phase, so returning here keeps the flight animation
      // from advancing it.
      Impact(effect, w);
      return;
    }
  } while (--repeats != 0);
  if (!rule.advanceFrame) return;
  EffectRecord& e = EffectAt(effect);
  // With arrowSprites 1 the cycle is an eighth of moveFrames, so 40 gives 5 frames. If the result
  // is 0, the frame simply stays 0.
  const int32_t wrap = w.arrowSprites == 1 ? w.moveFrames / 8 : w.moveFrames;
  if (++e.frame >= wrap) e.frame = 0;
}

void TrailFlight(uint32_t effect, const WeaponRecord& w) {
  EffectRecord& e = EffectAt(effect);
  // A copy stands still and plays each frame for two ticks: with moveFrames 2 it shows 0, 0, 1, 1
  // and is freed when steps reaches 4.
  if (e.state & EFFECT_TRAIL) {
    ++e.steps;
    if (e.steps >= 2 * w.moveFrames) EffectFree(effect);
    else e.frame = e.steps / 2;
    return;
  }
  FlightRule rule = RuleOf(kTrailShot, w);
  uint32_t copy = 0;
  // Made before the shot moves, so the copy stays at the position being left. With a full pool the
  // shot flies on without a copy, and its own frame advances in that tick.
  if (EffectAlloc(copy)) {
    const EffectRecord& shot = EffectAt(effect);
    EffectRecord& c = EffectAt(copy);
    c.x = shot.x;
    c.y = shot.y;
    c.kind = shot.kind;
    c.facing = shot.facing;
    c.steps = 0;
    c.frame = 0;
    // The trail bit sends the copy into the branch above, which reads neither source nor target,
    // so those are not filled in.
    c.state = shot.state | EFFECT_TRAIL;
    rule.advanceFrame = false;
  }
  Fly(effect, w, rule);
}

// ---- hit phases ------------------------------------------------------------

void StandardHitPhase(uint32_t effect, const WeaponRecord& w) {
  // No hit animation: the effect ends on its first hit tick without looking at the strike frames.
  if (w.hitFrames == 0) {
    EffectFree(effect);
    return;
  }
  // Keeps the loop within the table's entries even if the count is negative or too large.
  const int32_t count = std::clamp(w.strikeFrameCount, 0, WEAPON_ORDER_SIZE);
  const int32_t frame = EffectAt(effect).frame;
  for (int32_t i = 0; i < count; ++i)
    if (w.strikeFrames[i] == frame) {
      StrikeSplash(EffectAt(effect), w);
      // Leaving at the first match makes a repeated entry strike once per tick.
      break;
    }
  EffectRecord& e = EffectAt(effect);
  // Advanced after the comparison, so the current frame gets its strike before the effect can end.
  if (++e.frame >= w.hitFrames) EffectFree(effect);
}

void BouncingHitPhase(uint32_t effect, const WeaponRecord& w) {
  EffectRecord& e = EffectAt(effect);
  // The last flight, or one whose bounce was already tried, just plays its hit frames.
  if (e.hitUnits[kLeft] == 0) return StandardHitPhase(effect, w);
  const uint32_t next = FindBounceTarget(effect);
  uint32_t made = 0;
  bool fired = false;
  if (next != 0) {
    // The weapons come from the first shooter's type, not from that of the unit struck, which
    // merely serves as the launching unit.
    const uint32_t firstType = UnitAt(e.source).type;
    const UnitTypeRecord* t = firstType < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? &gUnitTypes[firstType] : nullptr;
    fired = t != nullptr && FireWeaponEffect(e.target, next, t->groundWeapon, t->airWeapon, made);
  }
  EffectRecord& shot = EffectAt(effect);
  // No unit in reach, or the firing failed: clearing the count stops further attempts on later
  // ticks.
  if (!fired) {
    shot.hitUnits[kLeft] = 0;
    return StandardHitPhase(effect, w);
  }
  const uint32_t left = shot.hitUnits[kLeft];
  // The remaining bounces pass to the new shot. Leaving them here would launch another one on the
  // next tick.
  shot.hitUnits[kLeft] = 0;
  // A close-combat weapon can report success without making an effect, so there may be no record
  // to fill in.
  if (made == 0) return;
  EffectRecord& n = EffectAt(made);
  // Firing set the struck unit as the source. Restoring the first shooter keeps the credit, the
  // damage and the choice of enemies with it.
  n.source = shot.source;
  // Replaces the count that firing derived from the struck unit's level.
  n.hitUnits[kLeft] = left - 1;
  n.hitUnits[kVictim0] = shot.hitUnits[kVictim0];
  n.hitUnits[kVictim0 + 1] = shot.hitUnits[kVictim0 + 1];
  n.hitUnits[kVictim0 + 2] = 0;
  // The new flight continues from the impact position instead of the struck unit's launch point.
  n.x = shot.x;
  n.y = shot.y;
  n.frame = shot.frame;
  // Stores the unit just struck in the first free slot. After the first impact that is slot 0,
  // then 1, then 2, so a later bounce cannot return to an earlier victim.
  int slot = BOUNCE_VICTIM_COUNT - 1;
  for (int i = 0; i < BOUNCE_VICTIM_COUNT; ++i)
    if (n.hitUnits[kVictim0 + i] == 0) {
      slot = i;
      break;
    }
  n.hitUnits[kVictim0 + slot] = shot.target;
}

void BeamHitPhase(uint32_t effect, const WeaponRecord& w) {
  EffectRecord& e = EffectAt(effect);
  if (Dead(e.source)) {
    EffectFree(effect);
    return;
  }
  // Steps is 0 on the first tick alone, which makes this the beam's single strike; radius 0 keeps
  // it from splashing.
  if (e.steps == 0) Strike(e, w, UnitDamageAgainst(e.source, e.target), 0);
  EffectRecord& b = EffectAt(effect);
  ++b.steps;
  ++b.frame;
  if (b.steps >= w.hitFrames) {
    EffectFree(effect);
    return;
  }
  MapPoint launch, aim;
  // Both ends are read again each tick, so the line follows the shooter and the target as they
  // move.
  MissileAimPoints(b.source, b.target, launch, aim);
  b.x = launch.x;
  b.y = launch.y;
  b.errorX = aim.x;
  b.errorY = aim.y;
}

void PlacedHitPhase(uint32_t effect, const WeaponRecord& w) {
  EffectRecord& e = EffectAt(effect);
  if (Dead(e.source)) {
    EffectFree(effect);
    return;
  }
  // Here steps is a flag for the opening strike, which goes straight to the target with radius 0.
  // Strikes from the strike frames that follow use the weapon's radius.
  if (e.steps == 0) {
    e.steps = 1;
    Strike(e, w, UnitDamageAgainst(e.source, e.target), 0);
  }
  StandardHitPhase(effect, w);
}

void BubbleHitPhase(uint32_t effect, const WeaponRecord& w) {
  EffectRecord& e = EffectAt(effect);
  if (Dead(e.target)) {
    EffectFree(effect);
    return;
  }
  const UnitRecord& t = UnitAt(e.target);
  // Keeps the bubble on its unit.
  e.x = t.x;
  e.y = t.y;
  // While the unit is bubbled, frames 0 to 8 repeat. Once the flag is cleared, the frame runs on
  // from where it is up to hitFrames, and the effect ends.
  if (t.life & LIFE_EFFECT_17) {
    if (++e.frame >= kBubbleLoopFrames) e.frame = 0;
    return;
  }
  if (++e.frame >= w.hitFrames) EffectFree(effect);
}

void HitPhase(uint32_t effect, const WeaponRecord& w) {
  switch (static_cast<int32_t>(EffectAt(effect).kind)) {
    case kBouncingShot: return BouncingHitPhase(effect, w);
    case kBeam: return BeamHitPhase(effect, w);
    case kAtTarget:
    case kAtShooter: return PlacedHitPhase(effect, w);
    case kBubble: return BubbleHitPhase(effect, w);
    default: return StandardHitPhase(effect, w);
  }
}

void Flight(uint32_t effect, const WeaponRecord& w) {
  const int32_t kind = static_cast<int32_t>(EffectAt(effect).kind);
  if (kind == kTrailShot) return TrailFlight(effect, w);
  if (kind == kBeam || kind == kAtTarget || kind == kAtShooter) return;  // they begin in their hit phase
  Fly(effect, w, RuleOf(kind, w));
}

// Makes an effect that starts in its hit phase at a fixed point. Steps 0 arms the opening strike,
// and the sound plays after a record was obtained, so a full pool stays silent.
bool Place(int32_t weapon, uint32_t shooter, uint32_t target, MapPoint at, uint32_t& effect) {
  if (!EffectAlloc(effect)) return false;
  EffectRecord& e = EffectAt(effect);
  e.source = shooter;
  e.target = target;
  e.frame = 0;
  e.steps = 0;
  e.facing = 0;
  e.state = EFFECT_HIT_PHASE;
  e.x = at.x;
  e.y = at.y;
  e.kind = static_cast<uint32_t>(weapon);
  PlayWeaponLaunchSound(weapon, shooter);
  return true;
}

}  // namespace

int32_t ChooseWeapon(int32_t groundWeapon, int32_t airWeapon, uint32_t target) {
  return MoveClassOf(target) == kSkyClass ? airWeapon : groundWeapon;
}

// Also true when the weapon has no start frames and no effect is made. False means a type or
// weapon outside its table, or a full pool.
bool StartWeaponFlash(uint32_t shooter, uint32_t target) {
  const UnitRecord& s = UnitAt(shooter);
  if (s.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return false;
  const int32_t weapon = ChooseWeapon(gUnitTypes[s.type].groundWeapon, gUnitTypes[s.type].airWeapon, target);
  if (weapon < 0 || weapon >= WEAPON_COUNT) return false;
  const WeaponRecord& w = gWeaponTable[weapon];
  if (w.startFrames == 0) return true;
  uint32_t effect = 0;
  if (!EffectAlloc(effect)) return false;
  EffectRecord& e = EffectAt(effect);
  e.kind = static_cast<uint32_t>(weapon);
  e.state = EFFECT_START_PHASE;
  e.frame = 0;
  e.steps = 0;
  // The target is not stored, since the start phase only counts frames.
  e.source = shooter;
  const MapPoint at = w.flashAtMuzzle != 0 ? UnitLaunchPoint(shooter) : MapPoint{s.x, s.y};
  e.x = at.x;
  e.y = at.y;
  return true;
}

// The weapon index is not checked here, so the caller must have done so. A launchSound of -1 means
// silence; otherwise it is an offset from the weapon's first sound, such as 40 + 2 = 42.
void PlayWeaponLaunchSound(int32_t weapon, uint32_t unit) {
  const WeaponRecord& w = gWeaponTable[weapon];
  if (w.launchSound == -1 || gWorldGameHooks.requestUnitSound == nullptr) return;
  gWorldGameHooks.requestUnitSound(gWeaponFirstSound[weapon] + w.launchSound, unit);
}

bool LaunchWeaponMissile(int32_t weapon, uint32_t shooter, uint32_t target, uint32_t& effect) {
  if (!EffectAlloc(effect)) return false;
  EffectRecord& e = EffectAt(effect);
  e.kind = static_cast<uint32_t>(weapon);
  // Records are reused, so hits from an earlier shot must be cleared, or piercing would take those
  // units as already struck.
  e.hitCount = 0;
  return MissileSetup(effect, shooter, target, gWeaponTable[weapon].moveFlags);
}

// On success, effect may still be 0: close combat makes none and returns whatever gShotDamage
// reports. A caller that wants the record must check the index too.
bool FireWeaponEffect(uint32_t shooter, uint32_t target, int32_t groundWeapon, int32_t airWeapon, uint32_t& effect) {
  effect = 0;
  const int32_t weapon = ChooseWeapon(groundWeapon, airWeapon, target);
  if (weapon < 0 || weapon >= WEAPON_COUNT) return false;
  const WeaponRecord& w = gWeaponTable[weapon];
  if (IsCloseCombat(weapon)) {
    PlayWeaponLaunchSound(weapon, shooter);
    // The splash of a close-combat weapon centres on its target.
    return gShotDamage(shooter, target, UnitDamageAgainst(shooter, target), w.radius, UnitCentre(target),
                      w.targetMask, w.includeAllies);
  }
  switch (weapon) {
    case kBeam: {
      if (!EffectAlloc(effect)) return false;
      EffectRecord& e = EffectAt(effect);
      e.kind = static_cast<uint32_t>(weapon);
      e.source = shooter;
      e.target = target;
      MapPoint launch, aim;
      MissileAimPoints(shooter, target, launch, aim);
      e.x = launch.x;
      e.y = launch.y;
      e.errorX = aim.x;
      e.errorY = aim.y;
      e.frame = 0;
      e.steps = 0;
      e.state = EFFECT_HIT_PHASE;
      PlayWeaponLaunchSound(weapon, shooter);
      return true;
    }
    case kAtTarget: return Place(weapon, shooter, target, UnitCentre(target), effect);
    case kAtShooter: return Place(weapon, shooter, target, {UnitAt(shooter).x, UnitAt(shooter).y}, effect);
    default: break;
  }
  // Missiles sound before a record is requested, so a firing that then fails on a full pool is
  // still heard.
  PlayWeaponLaunchSound(weapon, shooter);
  if (!LaunchWeaponMissile(weapon, shooter, target, effect)) {
    effect = 0;
    return false;
  }
  if (weapon == kBouncingShot) {
    EffectRecord& e = EffectAt(effect);
    // The bounce data shares hitUnits with the piercing record, so old values must go before the
    // first impact reads them.
    for (int i = 0; i < BOUNCE_VICTIM_COUNT; ++i) e.hitUnits[kVictim0 + i] = 0;
    const int32_t level = UnitAt(shooter).level;
    e.hitUnits[kLeft] = level >= 4 ? 3 : level >= 2 ? 2 : 1;
    // Replaces the range-based count that setup stored. At 2 pixels a step, 8192 steps cover 16384
    // pixels.
    e.steps = kBouncingShotSteps;
  }
  return true;
}

bool FireWeapon(uint32_t shooter, uint32_t target, int32_t groundWeapon, int32_t airWeapon) {
  uint32_t effect = 0;
  return FireWeaponEffect(shooter, target, groundWeapon, airWeapon, effect);
}

void UpdateWeaponEffect(uint32_t effect) {
  const EffectRecord& e = EffectAt(effect);
  // The kind indexes the weapon table directly, so it must be a valid weapon index.
  const WeaponRecord& w = gWeaponTable[e.kind];
  // Every kind plays its start flash out; a close-combat kind has no flight
  // or hit phase of its own.
  if (e.state & EFFECT_START_PHASE) {
    EffectRecord& s = EffectAt(effect);
    if (++s.frame >= w.startFrames) EffectFree(effect);
    return;
  }
  // Tested after the start phase; the other way round, a close-combat flash would be freed on its
  // first tick.
  if (IsCloseCombat(static_cast<int32_t>(e.kind))) {
    EffectFree(effect);
    return;
  }
  if (e.state & EFFECT_HIT_PHASE) HitPhase(effect, w);
  else Flight(effect, w);
}

// Returns the first suitable unit in live-list order, not the nearest, or 0 if there is none.
// Distances are taken from the unit just struck, alliance and visibility from the first shooter's
// owner.
uint32_t FindBounceTarget(uint32_t effect) {
  EffectRecord& e = EffectAt(effect);
  const uint32_t s = e.source, t = e.target;
  const MapPoint p{UnitAt(t).x, UnitAt(t).y};
  // A bounce reaches half as far as a normal attack by the first shooter.
  const int32_t range = UnitAttackRange(s, t) / 2;
  const uint32_t ownerS = UnitAt(s).owner;
  const uint32_t victims[BOUNCE_VICTIM_COUNT] = {e.hitUnits[kVictim0], e.hitUnits[kVictim0 + 1],
                                                 e.hitUnits[kVictim0 + 2]};
  const uint32_t mask = gWeaponTable[kBouncingShot].targetMask;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if ((r.life & (LIFE_BUILDER_INSIDE | LIFE_DEAD | LIFE_UNATTACKABLE)) || (r.state & STATE_KILL_REQUEST)) continue;
    // Besides allies, this leaves out the unit just struck and the earlier victims. Empty victim
    // slots hold 0, which no listed unit has.
    if (OwnersAllied(ownerS, r.owner) || u == t || std::find(victims, victims + BOUNCE_VICTIM_COUNT, u) != victims + BOUNCE_VICTIM_COUNT)
      continue;
    const int32_t cls = MoveClassOf(u);
    // Bit cls of the mask must be set: class 3 needs a mask containing 8. The test for a negative
    // class comes first, because shifting by -1 is undefined.
    if (cls < 0 || !(mask >> cls & 1) || !UnitVisibleTo(u, ownerS)) continue;
    if (cls == kBuildingClass) {
      // A building qualifies only when its box covers the struck unit's position; distance to its
      // centre plays no part.
      if (UnitBoxContains(u, p.x, p.y)) return u;
    } else {
      const MapPoint c = UnitCentre(u);
      if (ApproxDistance(p.x - c.x, p.y - c.y) < range) return u;
    }
  }
  return 0;
}

// Must run before combat code can start flashes or fire through gCombatHooks.
void WeaponShotsInstall() {
  gCombatHooks.startWeaponFlash = StartWeaponFlash;
  gCombatHooks.fireWeapon = FireWeapon;
}
