/*
 * Fills the magic table with plain values and then casts from it, one kind every fourth tick. The
 * tick picks a caster, a target and a point near the target, and Cast prepares the effect records
 * and unit bits that the kind needs. All choices are drawn from the run's generator, so the number
 * and order of draws are part of the result: one draw more, less or moved changes every later one.
 * A full effect pool is no error; the cast then just leaves out what found no slot.
 */
#include "world/runner/scenario_magic.h"

#include <cstdlib>

#include "world/effects/effect_pool.h"
#include "world/effects/missile_flight.h"
#include "world/map/map_layers.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/targeting/unit_centre.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

// Counts the turns in which a caster and a target were found, even if the cast then placed no
// effect.
uint64_t gScenarioMagicCasts[MAGIC_COUNT];

namespace {

constexpr uint32_t kFirstKind = FIRST_MAGIC_EFFECT_KIND;
// ScenarioMagicTable gives these a moveFrames of 6, which makes Place send them flying from the
// caster. Kinds 16, 37 and 38 get their flight frames one by one there, as Cast prepares them in
// its own cases.
constexpr int32_t kFlyingKinds[] = {1, 6, 11, 21, 27, 29};

uint32_t Alloc() {
  // Index 0 stands for no effect, so callers test for 0 before they touch a record.
  uint32_t e = 0;
  return EffectAlloc(e) ? e : 0;
}

// A new effect of the kind with its counters at 0 and the magic's strength.
uint32_t NewEffect(int32_t k, uint32_t caster, uint32_t target, int32_t x, int32_t y, uint32_t state) {
  const uint32_t e = Alloc();
  if (e == 0) return 0;
  EffectRecord& r = EffectAt(e);
  r.kind = kFirstKind + static_cast<uint32_t>(k);
  r.state = state;
  r.frame = r.steps = 0;
  // The strength is kept without its sign. Cast overwrites it afterwards for the kinds that start
  // from another value.
  r.value = std::abs(gMagicTable[k].hitPointEffect);
  r.source = caster;
  r.target = target;
  r.x = x;
  r.y = y;
  r.errorX = r.errorY = 0;
  r.lastDistance = 0;
  return e;
}

// The casting flash at the caster.
void Flash(int32_t k, uint32_t caster, int32_t marker = 0) {
  const UnitRecord& a = UnitAt(caster);
  const uint32_t e = NewEffect(k, caster, 0, a.x, a.y, EFFECT_START_PHASE);
  // The marker travels in lastDistance, which a flash does not need for a distance; only kind 38
  // passes one other than 0.
  if (e != 0) EffectAt(e).lastDistance = static_cast<uint32_t>(marker);
}

// The effect proper at the target or point: flying from the caster when the
// magic has a flight, else placed in its hit phase.
uint32_t Place(int32_t k, uint32_t caster, uint32_t target, MapPoint p) {
  const MagicRecord& m = gMagicTable[k];
  if ((m.arrowSprites == 1 || m.moveFrames != 0) && target != 0) {
    const uint32_t e = NewEffect(k, caster, target, 0, 0, 0);
    if (e == 0) return 0;
    MapPoint launch{}, aim{};
    // Only the launch point is used here; the flight setup is given the target itself, so aim is
    // dropped.
    MissileAimPoints(caster, target, launch, aim);
    MagicFlightSetup(e, caster, target, launch);
    return e;
  }
  return NewEffect(k, caster, target, p.x, p.y, EFFECT_HIT_PHASE);
}

void Cast(int32_t k, uint32_t a, uint32_t t, MapPoint p, ScenarioRandom& r) {
  UnitRecord& caster = UnitAt(a);
  UnitRecord& target = UnitAt(t);
  const MagicRecord& m = gMagicTable[k];
  // The flash takes its slot before the effect proper does. Kinds 18 and 19 go without one, as
  // their own case places an effect at the caster.
  if (m.startFrames > 0 && k != 18 && k != 19) Flash(k, a);
  switch (k) {
    case 2: {
      // One shield at a time: a shielded target keeps the effect that its spellSource names. The
      // bit is set only once the new effect exists, so a full pool leaves the unit as it was.
      if (target.life & LIFE_SHIELDED) break;
      const uint32_t e = Place(k, a, t, p);
      if (e == 0) break;
      target.life |= LIFE_SHIELDED;
      target.spellSource = e;
      break;
    }
    case 3: case 5: case 13: {
      const uint32_t e = Place(k, a, t, p);
      // These kinds use errorX as a parameter: with this table kind 3 gets its strength of 6, kind
      // 13 its defenceEffect of 20 and kind 5 gets 0.
      if (e != 0) EffectAt(e).errorX = k == 3 ? EffectAt(e).value : k == 13 ? m.defenceEffect : 0;
      break;
    }
    case 4: Place(k, a, a, p); break;
    case 9:
      // A meteor rain: delayed strikes scattered around the point.
      for (int32_t n = m.manaEffect; n > 0; --n) {
        // Drawn in this order: y, then x (the committed streams were made so).
        const int32_t y = p.y + static_cast<int32_t>(r.Below(static_cast<uint32_t>(m.defenceEffect))) - m.defenceEffect / 2;
        // With a defenceEffect of 128 the draw is 0 to 127, so each offset lies between -64 and
        // 63.
        const int32_t x = p.x + static_cast<int32_t>(r.Below(static_cast<uint32_t>(m.defenceEffect))) - m.defenceEffect / 2;
        const uint32_t e = NewEffect(k, a, 0, x, y, EFFECT_HIT_PHASE);
        // With an attackEffect of 10 this gives 1 to 10. The draw is made only for a strike that
        // got a slot.
        if (e != 0) EffectAt(e).errorX = static_cast<int32_t>(r.Below(static_cast<uint32_t>(m.attackEffect))) + 1;
      }
      break;
    case 12: Place(k, a, a, MapPoint{caster.x, caster.y}); break;
    case 16: case 37: NewEffect(k, a, t, p.x, p.y, 0); break;
    case 18: case 19:
      if (k == 19) caster.status |= 1u << 11;
      NewEffect(k, a, 0, caster.x, caster.y, 0);
      break;
    case 24: {
      // Status bit 13 keeps a caster to one such effect while it is set. It is raised after the
      // effect is made, so a failed cast does not block the next.
      if (caster.status & (1u << 13)) break;
      const uint32_t e = Place(k, a, t, p);
      if (e == 0) break;
      EffectAt(e).value = 0;
      caster.status |= 1u << 13;
      break;
    }
    case 25: case 28: {
      // A raised unit plays its death backwards while out of the world.
      const uint32_t e = Place(k, a, t, p);
      if (e == 0) break;
      // Takes the target out of the world only when there is an effect to play on it.
      target.life |= LIFE_OUT_OF_WORLD;
      EffectAt(e).frame = 5;
      break;
    }
    case 26: {
      const uint32_t e = Place(k, a, t, p);
      if (e != 0) EffectAt(e).value = 0;
      break;
    }
    case 30: case 31:
      // Only a loaded file holds these; they go on their first tick.
      NewEffect(k, a, t, p.x, p.y, EFFECT_HIT_PHASE);
      break;
    // Each aura has its own status bit, 14 to 17: kind 34 uses 14 + 34 - 32 = 16.
    case 32: case 33: case 34: case 35:
      // The aura runs while the caster's status bit stays; the next cast
      // of the kind on a caster that has it takes the bit away.
      if (caster.status & (1u << (14 + k - 32))) {
        caster.status &= ~(1u << (14 + k - 32));
      } else {
        caster.status |= 1u << (14 + k - 32);
        NewEffect(k, a, 0, caster.x, caster.y, EFFECT_START_PHASE);
      }
      break;
    case 38: {
      // A second flash, marked with 1, besides the plain one made above.
      Flash(k, a, 1);
      const uint32_t e = NewEffect(k, a, t, 0, 0, 0);
      if (e == 0) break;
      // Launched from the caster's own position rather than from a missile's launch point.
      MagicFlightSetup(e, a, t, MapPoint{caster.x, caster.y});
      EffectAt(e).value = 10;
      break;
    }
    case 39: {
      const MapPoint c = UnitCentre(t);
      Place(k, a, t, c);
      break;
    }
    case 44: {
      // The starting state, 0 to 2, is drawn before the slot is asked for, so a full pool does not
      // shift the later draws.
      const uint32_t e = NewEffect(k, a, t, 0, 0, r.Below(3));
      if (e == 0) break;
      MapPoint launch{}, aim{};
      MissileAimPoints(a, t, launch, aim);
      EffectAt(e).x = launch.x, EffectAt(e).y = launch.y;
      // errorX and errorY hold the aim point here, not a flight's running error.
      EffectAt(e).errorX = aim.x, EffectAt(e).errorY = aim.y;
      break;
    }
    case 45: break;  // the level-up shows only its flash
    default: Place(k, a, t, p); break;
  }
}

// The n-th live unit of a type below 96 and an owner below 8, or 0.
uint32_t PickUnit(uint32_t n) {
  // Walks the live list twice, first to count the units that fit and then to reach the chosen one.
  // With 5 that fit, n = 12 becomes 2 and the third is returned.
  uint32_t count = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    if (UnitAt(u).type < static_cast<uint32_t>(FIRST_BUILDING_TYPE) && UnitAt(u).owner < 8) ++count;
  if (count == 0) return 0;
  n %= count;
  // The decrement comes last in the condition, so n goes down only for units that fit.
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    if (UnitAt(u).type < static_cast<uint32_t>(FIRST_BUILDING_TYPE) && UnitAt(u).owner < 8 && n-- == 0) return u;
  return 0;
}

}  // namespace

void ScenarioMagicTable() {
  // Every kind gets the same base values first; the lines after the loop set single kinds apart
  // and must stay after it, or the loop would write over them.
  for (int32_t k = 0; k < MAGIC_COUNT; ++k) {
    MagicRecord& m = gMagicTable[k];
    m.version = WEAPON_VERSION;
    m.id = k;
    m.targetMask = 0x1F;
    m.hpCost = 2, m.mpCost = 5;
    m.hitPointEffect = 6, m.manaEffect = 30, m.attackEffect = 2, m.defenceEffect = 5;
    m.radius = 96;
    m.startFrames = 2, m.hitFrames = 8;
    m.strikeFrameCount = 1;
    m.strikeFrames[0] = 2;
    m.launchSound = 0;
    m.hitSounds[0] = 1, m.hitSounds[1] = 0, m.hitSounds[2] = -1;
    for (int i = 0; i < 8; ++i) m.advantageDamage[i] = 100;
    for (int i = 0; i < WEAPON_ORDER_SIZE; ++i) m.moveOrder[i] = i % 5;
    gMagicFirstSound[k] = 10 * k;
  }
  for (int32_t k : kFlyingKinds) gMagicTable[k].moveFrames = 6;
  gMagicTable[5].hitPointEffect = 12;
  gMagicTable[9].manaEffect = 4, gMagicTable[9].attackEffect = 10, gMagicTable[9].defenceEffect = 128;
  gMagicTable[13].defenceEffect = 20;
  gMagicTable[16].moveFrames = 6, gMagicTable[16].hitPointEffect = 60;
  gMagicTable[18].hitPointEffect = 10;
  gMagicTable[19].hitPointEffect = 4;
  gMagicTable[22].hitPointEffect = 24;
  // For kind 23 attackEffect holds a unit type, not a strength.
  gMagicTable[23].attackEffect = SCENARIO_WALKER, gMagicTable[23].manaEffect = 20;
  gMagicTable[24].hitPointEffect = 5, gMagicTable[24].attackEffect = 3, gMagicTable[24].radius = 200;
  gMagicTable[26].manaEffect = 12, gMagicTable[26].hitPointEffect = 3, gMagicTable[26].hitFrames = 20;
  gMagicTable[37].moveFrames = 5;
  gMagicTable[38].moveFrames = 4;
  gMagicTable[40].mpCost = 2, gMagicTable[40].hitPointEffect = 3;
}

void ScenarioMagicTick(ScenarioRun& run) {
  if (gMapHeaderBlock.tick % 4 != 0) return;
  ScenarioRandom& r = run.random;
  // A full round takes 46 * 4 = 184 ticks: tick 180 casts kind 45, tick 184 kind 0 again.
  const int32_t k = static_cast<int32_t>((gMapHeaderBlock.tick / 4) % MAGIC_COUNT);
  // Caster and target are drawn in this order, even when no unit fits. Both may be the same unit.
  const uint32_t caster = PickUnit(r.Below(4096)), target = PickUnit(r.Below(4096));
  if (caster == 0 || target == 0) return;
  const UnitRecord& t = UnitAt(target);
  // Each offset is -32 to 32. The braces fix the order of the draws, x before y; function
  // arguments would not.
  const MapPoint p{t.x + static_cast<int32_t>(r.Below(65)) - 32, t.y + static_cast<int32_t>(r.Below(65)) - 32};
  Cast(k, caster, target, p, r);
  gScenarioMagicCasts[k] += 1;
}
