/*
 * Flies missiles and magic along straight lines in whole-number steps. A setup call works out the
 * line from a start point to the target's centre and stores it in the effect record; each step
 * call then advances the record once and reports whether it is moving, has arrived or is lost.
 * Missiles and magic share the line code but end by different tests. Piercing shots strike through
 * a separate call that walks the live units.
 */
#include "world/effects/missile_flight.h"

#include "world/combat/damage.h"
#include "world/effects/effect_pool.h"
#include "world/rules/unit_attack_range.h"
#include "world/rules/unit_combat_values.h"
#include "world/services/direction_tables.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"
#include "world/targeting/unit_centre.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

// MissilePierce calls through this pointer without a null check, so a replacement must be a real
// function.
ShotDamageRule gShotDamage = DamageUnit;

namespace {

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// The shared line step: advances the major axis every step and the minor
// one when its accumulator says so.
void LineStep(EffectRecord& e) {
  // The major axis keeps its error fixed at its span as the threshold, while the minor error grows
  // by its own span. With spans 10 and 4, X-major, the minor error starts at 4 and runs 8, 12
  // (step Y, leaving 2), 6, 10 (step Y, leaving 0), 4: five steps move 10 in x and 4 in y.
  if (e.state & EFFECT_Y_MAJOR) {
    e.y += e.stepY;
    uint32_t t = static_cast<uint32_t>(e.errorX) + static_cast<uint32_t>(e.spanX);
    if (static_cast<uint32_t>(e.errorY) <= t) {
      t -= static_cast<uint32_t>(e.spanY);
      e.x += e.stepX;
    }
    e.errorX = static_cast<int32_t>(t);
  } else {
    e.x += e.stepX;
    uint32_t t = static_cast<uint32_t>(e.errorY) + static_cast<uint32_t>(e.spanY);
    if (static_cast<uint32_t>(e.errorX) <= t) {
      e.y += e.stepY;
      t -= static_cast<uint32_t>(e.spanX);
    }
    e.errorY = static_cast<int32_t>(t);
  }
}

// Heading and spans from (x, y) toward aim.
void AimLine(EffectRecord& e, MapPoint from, MapPoint aim) {
  const SignStep s = MissileHeading(from, aim);
  e.facing = s.facing;
  e.stepX = s.stepX;
  e.stepY = s.stepY;
  e.spanX = e.errorX = Abs(aim.x - from.x);
  e.spanY = e.errorY = Abs(aim.y - from.y);
}

// A new straight line from start toward aim, not yet any closer to it.
void StartLine(EffectRecord& e, MapPoint start, MapPoint aim) {
  AimLine(e, start, aim);
  e.aimX = aim.x;
  e.aimY = aim.y;
  e.lastDistance = ~0u;
  // Assigning the state drops every flag of an earlier phase; equal spans count as X-major.
  e.state = e.spanX < e.spanY ? EFFECT_Y_MAJOR : 0;
  e.x = start.x;
  e.y = start.y;
}

uint32_t Distance(int32_t x, int32_t y, MapPoint to) {
  return static_cast<uint32_t>(ApproxDistance(x - to.x, y - to.y));
}

// A straight flight keeps going while each step brings it closer to its aim
// point (compared unsigned; `lastDistance` starts at all ones).
bool CloserToAim(EffectRecord& e) {
  const uint32_t d = Distance(e.x, e.y, {e.aimX, e.aimY});
  if (e.lastDistance <= d) return false;
  e.lastDistance = d;
  return true;
}

FlightResult Arrive(EffectRecord& e) {
  e.state = EFFECT_HIT_PHASE;
  e.steps = 0;
  return FlightResult::Arrived;
}

// Arrival after a step that went too far: the hit phase starts where the
// flight was before that step.
FlightResult ArriveBack(EffectRecord& e, int32_t x0, int32_t y0) {
  e.x = x0;
  e.y = y0;
  return Arrive(e);
}

}  // namespace

bool OwnersAllied(uint32_t owner, uint32_t other) {
  // The bounds protect the array index and the shift, so an owner out of range is allied with
  // nobody. Only the mask of `owner` is read: owner 1 and other 3 test bit 3 of entry 1.
  return owner < static_cast<uint32_t>(PLAYER_SETUP_SLOTS) && other < 32 &&
         (gPlayerSlots.allianceMask[owner] >> other & 1) != 0;
}

bool UnitBoxContains(uint32_t unit, int32_t x, int32_t y) {
  const UnitRecord& u = UnitAt(unit);
  if (u.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return false;
  const UnitTypeRecord& t = gUnitTypes[u.type];
  const int32_t left = u.x + t.selectRect[0], top = u.y + t.selectRect[1];
  // Both edges are inside: a box 32 wide with its left at 100 holds x from 100 to 132.
  return left <= x && x <= left + t.selectRect[2] && top <= y && y <= top + t.selectRect[3];
}

void MissileAimPoints(uint32_t shooter, uint32_t target, MapPoint& launch, MapPoint& aim) {
  launch = UnitLaunchPoint(shooter);
  aim = UnitCentre(target);
}

SignStep MissileHeading(MapPoint start, MapPoint aim) {
  const int32_t dx = aim.x - start.x, dy = aim.y - start.y;
  const int32_t sx = dx > 0 ? 2 : dx < 0 ? -2 : 0;
  int32_t sy = dy > 0 ? 2 : dy < 0 ? -2 : 0;
  // Without this a flight that starts on its aim point would have no step on either axis.
  if (dx == 0 && dy == 0) sy = -2;
  return {VectorToFacing(start.x, start.y, aim.x, aim.y), sx, sy};
}

bool MissileSetup(uint32_t effect, uint32_t shooter, uint32_t target, uint32_t moveFlags) {
  EffectRecord& e = EffectAt(effect);
  const int32_t range = UnitAttackRange(shooter, target);
  // The major axis moves 2 a step, so half the range plus 16 steps spans the range and 32 more:
  // range 100 gives 66.
  e.steps = (moveFlags & MISSILE_HOMING) ? range : static_cast<int32_t>(static_cast<uint32_t>(range) / 2 + 16);
  e.frame = 0;
  e.source = shooter;
  e.target = target;
  MapPoint launch, aim;
  MissileAimPoints(shooter, target, launch, aim);
  StartLine(e, launch, aim);
  return true;
}

FlightResult MissileStep(uint32_t effect, uint32_t moveFlags) {
  EffectRecord& e = EffectAt(effect);
  const int32_t x0 = e.x, y0 = e.y;
  LineStep(e);
  // Tested first, so piercing overrides homing; such a shot reports Moving on every step and its
  // caller has to end it.
  if (moveFlags & MISSILE_PIERCING) return FlightResult::Moving;
  if (!(moveFlags & MISSILE_HOMING)) {
    if (CloserToAim(e)) return FlightResult::Moving;
  } else if (!(e.state & EFFECT_CLOSING_IN)) {
    // A homing shot must first enter the target's box, then runs until its distance to the centre
    // stops shrinking. Distances of 6, 4, 5 land it back at the point that measured 4.
    if (UnitBoxContains(e.target, e.x, e.y)) {
      e.lastDistance = Distance(e.x, e.y, UnitCentre(e.target));
      e.state |= EFFECT_CLOSING_IN;
    }
    return FlightResult::Moving;
  } else {
    const uint32_t d = Distance(e.x, e.y, UnitCentre(e.target));
    if (e.lastDistance > d) {
      e.lastDistance = d;
      return FlightResult::Moving;
    }
  }
  return ArriveBack(e, x0, y0);
}

void MissileReaim(uint32_t effect) {
  EffectRecord& e = EffectAt(effect);
  const MapPoint here{e.x, e.y}, aim = UnitCentre(e.target);
  if (MissileHeading(here, aim).facing == e.facing) return;
  AimLine(e, here, aim);
  // Only the axis bit changes here, so a shot that is already closing in stays so and keeps its
  // `lastDistance`.
  e.state &= ~EFFECT_Y_MAJOR;
  if (e.spanX < e.spanY) e.state |= EFFECT_Y_MAJOR;
}

bool MissileAlreadyHit(uint32_t effect, uint32_t unit) {
  const EffectRecord& e = EffectAt(effect);
  const uint32_t n = e.hitCount < EFFECT_HIT_UNIT_COUNT ? e.hitCount : EFFECT_HIT_UNIT_COUNT;
  for (uint32_t i = 0; i < n; ++i)
    if (e.hitUnits[i] == unit) return true;
  return false;
}

void MissilePierce(uint32_t effect) {
  // The copy keeps position, source and target fixed for the whole walk; `kind` must be a weapon
  // index here.
  const EffectRecord shot = EffectAt(effect);
  const WeaponRecord& w = gWeaponTable[shot.kind];
  const uint32_t shooterOwner = UnitAt(shot.source).owner;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0;) {
    const uint32_t next = UnitAt(u).next;
    const UnitRecord& r = UnitAt(u);
    // The shot's own target is struck even when allied. The type check has to come before the
    // `gUnitTypes` lookup that it guards.
    const bool skip = (r.life & (LIFE_BUILDER_INSIDE | LIFE_DEAD | LIFE_UNATTACKABLE)) ||
                      (r.state & STATE_KILL_REQUEST) || MissileAlreadyHit(effect, u) ||
                      (u != shot.target && OwnersAllied(shooterOwner, r.owner)) ||
                      r.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT) ||
                      !(w.targetMask >> gUnitTypes[r.type].moveType & 1) || !UnitBoxContains(u, shot.x, shot.y);
    if (!skip) {
      gShotDamage(shot.source, u, UnitDamageAgainst(shot.source, u), 0, {shot.x, shot.y}, w.targetMask,
                 w.includeAllies);
      EffectRecord& e = EffectAt(effect);
      if (e.hitCount < EFFECT_HIT_UNIT_COUNT) e.hitUnits[e.hitCount++] = u;
      uint32_t hit = 0;
      // The damage is already done, so a full pool costs only the hit effect.
      if (w.hitSpriteCount != 0 && EffectAlloc(hit)) {
        EffectRecord& h = EffectAt(hit);
        h.kind = shot.kind;
        h.state = EFFECT_HIT_PHASE;
        h.frame = h.steps = h.value = 0;
        h.source = shot.source;
        h.target = u;
        h.x = shot.x;
        h.y = shot.y;
      }
    }
    u = next;
  }
}

void MagicFlightSetup(uint32_t effect, uint32_t caster, uint32_t target, MapPoint start) {
  EffectRecord& e = EffectAt(effect);
  e.source = caster;
  e.target = target;
  // Code that counts up before reading, as MagicSequenceUpdate does, then begins at entry 0.
  e.steps = -1;
  e.frame = 0;
  StartLine(e, start, UnitCentre(target));
}

FlightResult MagicFlightStep(uint32_t effect) {
  EffectRecord& e = EffectAt(effect);
  LineStep(e);
  // The box is tested before the distance, so a step that passes the aim point but lands inside
  // the box still arrives.
  if (UnitBoxContains(e.target, e.x, e.y)) return Arrive(e);
  // The line never turns: once the flight has passed the point it was aimed
  // at without meeting the box (the target walked off the line, or the box
  // lies between two steps) it could fly on for ever, holding its record.
  // It is lost there instead, and strikes nothing.
  return CloserToAim(e) ? FlightResult::Moving : FlightResult::Lost;
}
