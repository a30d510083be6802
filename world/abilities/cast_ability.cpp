#include "world/abilities/cast_ability.h"

#include "world/abilities/ability_checks.h"
#include "world/abilities/ability_place_effect.h"
#include "world/abilities/building_placement_check.h"
#include "world/abilities/cast_costs.h"
#include "world/abilities/magic_names.h"
#include "world/abilities/magic_start_effect.h"
#include "world/abilities/special_casts.h"
#include "world/effects/effect_pool.h"
#include "world/effects/magic_shield.h"
#include "world/effects/missile_flight.h"
#include "world/services/game_hooks.h"
#include "world/targeting/unit_centre.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_placement.h"

namespace {

// Kinds without a name of their own: the resource carrier, the channel and
// the worker's bolt.
constexpr int32_t MAGIC_CARRIER = 38, MAGIC_CHANNEL = 39, MAGIC_BOLT = 44;
constexpr int32_t kHurdleType = 125;
constexpr uint32_t kLinkRunning = 1u << 13;  // the caster's status while its link holds

const MagicRecord& MagicOf(const CastRequest& c) { return gMagicTable[c.kind]; }

bool MagicFlies(const MagicRecord& m) { return m.arrowSprites == 1 || m.moveFrames != 0; }

MapPoint PositionOf(uint32_t unit) { return {UnitAt(unit).x, UnitAt(unit).y}; }

bool Place(CastRequest& c) { return AbilityPlaceEffect(c.effect, c.kind, c.caster, c.target, c.point); }

bool PlaceAtTarget(CastRequest& c) {
  c.point = PositionOf(c.target);
  return Place(c);
}

bool PlaceShield(CastRequest& c) {
  UnitRecord& t = UnitAt(c.target);
  t.life |= LIFE_SHIELDED;
  t.spellSource = c.effect;
  return Place(c);
}

bool PlaceWithStrengthKept(CastRequest& c) {
  EffectAt(c.effect).errorX = EffectAt(c.effect).value;
  return Place(c);
}

bool PlaceOnCaster(CastRequest& c) {
  c.target = c.caster;
  return Place(c);
}

bool PlaceAtCaster(CastRequest& c) {
  c.target = c.caster;
  c.point = PositionOf(c.caster);
  return Place(c);
}

bool PlacePortal(CastRequest& c) {
  EffectAt(c.effect).errorX = 0;
  return Place(c);
}

bool PlaceCloud(CastRequest& c) {
  EffectAt(c.effect).errorX = MagicOf(c).defenceEffect;
  return Place(c);
}

bool Illusion(CastRequest& c) {
  const bool cast = CastIllusion(c.effect, c.caster, c.target);
  if (!cast) c.effect = 0;
  return cast;
}

bool RaiseDead(CastRequest& c) {
  const bool cast = CastRaiseDead(c.effect, c.kind, c.caster, c.target);
  if (!cast) c.effect = 0;
  return cast;
}

// Stays where it is put, without a flight or a hit phase of its own.
bool Settle(CastRequest& c) {
  EffectRecord& e = EffectAt(c.effect);
  e.source = c.caster;
  e.target = c.target;
  e.x = c.point.x;
  e.y = c.point.y;
  e.state = 0;
  return true;
}

// One link at a time: a second cast while one holds makes nothing.
bool Link(CastRequest& c) {
  UnitRecord& a = UnitAt(c.caster);
  if (a.status & kLinkRunning) {
    EffectFree(c.effect);
    c.effect = 0;
    return true;
  }
  Place(c);
  EffectAt(c.effect).value = 0;
  a.status |= kLinkRunning;
  return true;
}

bool PlaceEmpty(CastRequest& c) {
  Place(c);
  EffectAt(c.effect).value = 0;
  return true;
}

bool Refuse(CastRequest& c) {
  EffectFree(c.effect);
  c.effect = 0;
  return false;
}

bool Carrier(CastRequest& c) {
  MagicFlightSetup(c.effect, c.caster, c.target, c.point);
  return true;
}

bool PlaceAtTargetCentre(CastRequest& c) {
  c.point = UnitCentre(c.target);
  return Place(c);
}

// From the caster's launch point to the target's centre, or to the point
// without a target; the worker state that casts it sets its style.
bool Bolt(CastRequest& c) {
  EffectRecord& e = EffectAt(c.effect);
  e.source = c.caster;
  e.target = c.target;
  const MapPoint start = UnitLaunchPoint(c.caster), end = c.target != 0 ? UnitCentre(c.target) : c.point;
  e.x = start.x;
  e.y = start.y;
  e.errorX = end.x;
  e.errorY = end.y;
  e.state = 0;
  return true;
}

// The meteor rain and the rising dead never take CastAbility's effect.
bool NotReached(CastRequest& c) { return Refuse(c); }

// Kinds whose preparation reads or marks the target unit, so that a cast
// without one would act on the pool's unused record 0.
bool NeedsTargetUnit(int32_t kind, const MagicRecord& m) {
  switch (kind) {
    case MAGIC_TELEPORT:
    case MAGIC_SUICIDE:  // the caster is the target
    case MAGIC_FAKE:     // the illusion and the raises refuse by themselves
    case MAGIC_RESURRECT:
    case MAGIC_REBIRTH:
    case MAGIC_BONE_FIGHTER:
    case MAGIC_SKY_FALLOUT:
    case 37:
    case MAGIC_BOLT:
    case 30:
    case 31:
      return false;
    case MAGIC_FALLOUT:
    case MAGIC_SHIELD:
    case MAGIC_CARRIER:
    case MAGIC_CHANNEL:
      return true;
    default:
      return MagicFlies(m);
  }
}

}  // namespace

const AbilityPreparation AbilityKindTable[MAGIC_COUNT] = {
    PlaceAtTarget,          // 0
    Place,                  // 1
    PlaceShield,            // 2
    PlaceWithStrengthKept,  // 3
    PlaceOnCaster,          // 4
    PlacePortal,            // 5
    Place,                  // 6
    Place,                  // 7
    Illusion,               // 8
    NotReached,             // 9
    RaiseDead,              // 10
    Place,                  // 11
    PlaceAtCaster,          // 12
    PlaceCloud,             // 13
    Place,                  // 14
    NotReached,             // 15
    Settle,                 // 16
    Place,                  // 17
    Place,                  // 18
    Place,                  // 19
    Place,                  // 20
    Place,                  // 21
    Place,                  // 22
    Place,                  // 23
    Link,                   // 24
    RaiseDead,              // 25
    PlaceEmpty,             // 26
    Place,                  // 27
    RaiseDead,              // 28
    Place,                  // 29
    Refuse,                 // 30
    Refuse,                 // 31
    Place,                  // 32
    Place,                  // 33
    Place,                  // 34
    Place,                  // 35
    Place,                  // 36
    Settle,                 // 37
    Carrier,                // 38
    PlaceAtTargetCentre,    // 39
    Place,                  // 40
    Place,                  // 41
    Place,                  // 42
    Place,                  // 43
    Bolt,                   // 44
    Place,                  // 45
};

bool CastAbility(int32_t kind, uint32_t caster, uint32_t target, int32_t x, int32_t y, uint32_t* effect) {
  if (effect) *effect = 0;
  if (kind < 0 || kind >= MAGIC_COUNT || (target != 0 && !UnitOffsetValid(target))) return false;
  const MagicRecord& m = gMagicTable[kind];
  int itemSlot = 0;
  const bool granted = UnitHasItemKind(caster, kind, &itemSlot);
  // A shield on a unit that has one only renews its strength. A unit's mark
  // of a shield is trusted only while it names that unit's active shield;
  // otherwise the cast makes a new one.
  const bool refresh = kind == MAGIC_SHIELD && target != 0 && (UnitAt(target).life & LIFE_SHIELDED) &&
                       ShieldEffectActiveOn(target, UnitAt(target).spellSource);
  // The renewal, the meteor rain and the rising dead pay their costs even
  // with an item that grants them, so they ask what a caster without one is
  // asked.
  const bool paysWithItem = refresh || kind == MAGIC_METEO || kind == MAGIC_RISE_DEATH;
  if (!CasterCanPay(caster, m) && (!granted || paysWithItem)) return false;
  if (refresh) {
    CasterPay(caster, m);
    EffectAt(UnitAt(target).spellSource).value = CastStrength(caster, m);
    return true;
  }
  if (kind == MAGIC_METEO) return CastMeteorRain(caster, {x, y});
  if (kind == MAGIC_RISE_DEATH) return CastRiseDeath(caster, {x, y});
  if (kind == MAGIC_JUMP_PORTAL && target != 0 && (UnitAt(target).life & (LIFE_DEAD | LIFE_OUT_OF_WORLD))) return false;
  if (kind == MAGIC_HURDLE) {
    x &= ~31;
    y &= ~31;
    // Every machine runs the cast, so the site is judged on the shared map,
    // not on what the local player has seen; the cast builds nothing, so it
    // leaves the current builder as it was.
    const uint32_t builder = gCurrentBuilder;
    const bool siteFree = BuildingPlacementCheckAny(caster, kHurdleType, x, y);
    gCurrentBuilder = builder;
    if (!siteFree) return false;
  }
  if (target == 0 && NeedsTargetUnit(kind, m)) return false;
  uint32_t e = 0;
  if (!EffectAlloc(e)) return false;
  if (granted) {
    UnitAt(caster).bag[itemSlot] = 0;
    if (gWorldGameHooks.avatarUpdateFromUnit) gWorldGameHooks.avatarUpdateFromUnit(caster);
  } else {
    CasterPay(caster, m);
  }
  EffectRecord& r = EffectAt(e);
  r.value = CastStrength(caster, m);
  r.steps = 0;
  r.frame = 0;
  r.kind = FIRST_MAGIC_EFFECT_KIND + static_cast<uint32_t>(kind);
  CastRequest cast{e, kind, caster, target, {x, y}};
  const bool made = AbilityKindTable[kind](cast);
  if (made && effect) *effect = cast.effect;
  return made;
}
