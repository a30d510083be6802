// The magic kinds 0-20 that do more than the standard update.
#include "world/combat/damage.h"
#include "world/effects/magic_effect.h"
#include "world/effects/magic_kinds.h"
#include "world/items/item_sums.h"
#include "world/map/cell_passable.h"
#include "world/orders/order_requests.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/update/unit_placement.h"

namespace {

constexpr uint32_t kShieldEffectKind = FIRST_MAGIC_EFFECT_KIND + 2;
constexpr uint32_t kDrainEffectKind = FIRST_MAGIC_EFFECT_KIND + 0;
constexpr uint32_t kAreaDrainEffectKind = FIRST_MAGIC_EFFECT_KIND + 16;
// Self-target flags of a type: what magic may do to its units.
constexpr uint32_t kTargetHealing = 1u << 4;
constexpr uint32_t kTargetMassTemper = 1u << 9;
constexpr uint32_t kTargetGas = 1u << 8;
// Innate abilities of a type.
constexpr uint32_t kInnateCloaking = 1u << 1;
constexpr uint32_t kStatusHiding = 1u << 11;

}  // namespace

// Kind 0: takes one hit point a tick down to 1, the animation looping.
void MagicDrainUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  EffectRecord& e = EffectAt(effect);
  if (e.target == 0 || UnitAt(e.target).hp <= 1) {
    EffectFree(effect);
    return;
  }
  UnitAt(e.target).hp -= 1;
  EffectToUnit(e, e.target);
  MagicEffectHitSounds(effect, k);
  const int32_t end = MagicOf(k).hitFrames;
  e.steps = NextFrame(e.steps, end);
  e.frame = NextFrame(e.frame, end);
}

// Kind 1: a building is struck at the centre of its selection rectangle and
// the effect stays there.
void MagicBoltUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  EffectRecord& e = EffectAt(effect);
  if (e.target == 0 || TypeOf(e.target).moveType != MOVE_CLASS_BUILDING) {
    MagicEffectHitPhase(effect, k);
    return;
  }
  const UnitRecord& b = UnitAt(e.target);
  const UnitTypeRecord& t = TypeOf(e.target);
  e.x = b.x + t.selectRect[0] + static_cast<int32_t>(static_cast<uint32_t>(t.selectRect[2]) >> 1);
  e.y = b.y + t.selectRect[1] + static_cast<int32_t>(static_cast<uint32_t>(t.selectRect[3]) >> 1);
  MagicEffectStrikeAndAdvance(effect, k);
}

// Kind 2: the shield loses a point every other tick; the damage rule spends
// it too.
void MagicShieldUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  EffectRecord& e = EffectAt(effect);
  if (UnitGone(e.target)) {
    ShieldEffectRelease(effect);
    return;
  }
  EffectToUnit(e, e.target);
  const int32_t end = MagicOf(k).hitFrames;
  e.steps = NextFrame(e.steps, end);
  e.frame = NextFrame(e.frame, end);
  if (gMapHeaderBlock.tick % 2 != 0) return;
  e.value -= 1;
  if (e.value > 0) return;
  UnitAt(e.target).life &= ~LIFE_SHIELDED;
  ShieldEffectRelease(effect);
}

// Kind 3: marks every unit that accepts it within the radius with the
// defence countdown, for `errorX` ticks.
void MagicDefenceAuraUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  EffectRecord& e = EffectAt(effect);
  e.errorX -= 1;
  if (e.errorX <= 0) {
    EffectFree(effect);
    return;
  }
  const MagicRecord& m = MagicOf(k);
  ForEachLiveUnit([&](uint32_t u) {
    const UnitTypeRecord& t = TypeOf(u);
    if ((t.targetFlags & kTargetMassTemper) && t.moveType != MOVE_CLASS_SKY && UnitWithin(u, e.x, e.y, m.radius))
      UnitAt(u).life |= LIFE_DEFENCE_MARK;
  });
  e.steps = NextFrame(e.steps, m.hitFrames);
  e.frame = NextFrame(e.frame, m.hitFrames);
}

// Kind 4: on the first strike step the caster moves to the effect's point,
// or to the nearest free point around it; a caster that died meanwhile is
// moved all the same.
void MagicTeleportUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  EffectRecord& e = EffectAt(effect);
  const uint32_t caster = e.source;
  if (e.steps == MagicFirstStrike(MagicOf(k)) && caster != 0) {
    MapPoint at{e.x, e.y};
    bool found = CellPassableForUnit(caster, at);
    if (!found) found = FindFreeAirPoint(caster, e.x, e.y, at);
    if (found) {
      ClearBuildingFootprint(caster);
      UnitRecord& u = UnitAt(caster);
      u.x = u.cellX = at.x;
      u.y = u.cellY = at.y;
      u.status &= ~STATUS_CANNOT_MOVE;
      e.x = at.x;
      e.y = at.y;
      MarkBuildingFootprint(caster);
    }
  }
  MagicEffectHitAdvance(effect, k);
}

// Kind 5: every fourth step the units around the portal are taken into the
// portal's spin; the portal lasts `hitPointEffect` ticks.
void MagicPortalUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (e.steps % 4 == 0) {
    constexpr uint32_t barred = LIFE_DEAD | LIFE_OUT_OF_WORLD | LIFE_EFFECT_27 | LIFE_UNATTACKABLE;
    ForEachLiveUnit([&](uint32_t u) {
      UnitRecord& r = UnitAt(u);
      // A unit already marked for death stays out: the portal's state would
      // wipe the mark and leave it alive without hit points.
      if (r.type >= static_cast<uint32_t>(FIRST_BUILDING_TYPE) || (r.life & barred) ||
          (r.state & STATE_KILL_REQUEST) || TypeOf(u).moveType == MOVE_CLASS_SKY ||
          !UnitWithin(u, e.x, e.y, m.radius))
        return;
      UnitGoIdle(u);
      r.pending.code = 0;
      r.queueCount = 0;
      r.state = STATE_PORTAL;
      r.stateTimer = 0;
      r.target = 0;
      r.life = (r.life | LIFE_EFFECT_27) & ~(LIFE_EFFECT_5 | LIFE_EFFECT_6 | LIFE_EFFECT_17);
      r.status &= ~STATUS_CANNOT_MOVE;
      r.airSpeed = 0;
      r.airSubX = r.airSubY = 0;
      r.flightX = r.flightY = 0.0f;
      if (m.launchSound != -1) RequestMagicUnitSound(k, m.launchSound, u);
    });
  }
  e.steps = NextFrame(e.steps, m.hitFrames);
  e.frame = NextFrame(e.frame, m.hitFrames);
  e.errorX += 1;
  if (e.errorX >= m.hitPointEffect) EffectFree(effect);
}

// Kind 9: waits `errorX` ticks, then falls as the standard update.
void MagicDelayedStrikeUpdate(uint32_t effect, int32_t k) {
  EffectRecord& e = EffectAt(effect);
  if (e.errorX != 0) {
    e.errorX -= 1;
    return;
  }
  MagicEffectStandard(effect, k);
}

// Kind 11: turns the target to stone for `value` + 1 ticks.
void MagicStoneUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  EffectRecord& e = EffectAt(effect);
  if (e.target != 0) {
    EffectToUnit(e, e.target);
    if (e.steps == MagicFirstStrike(MagicOf(k))) {
      UnitAt(e.target).life |= LIFE_EFFECT_5;
      UnitHold(e.target, static_cast<uint32_t>(e.value + 1));
    }
  }
  MagicEffectHitAdvance(effect, k);
}

// Kind 12: the caster dies with its strike.
void MagicSacrificeUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  const EffectRecord& e = EffectAt(effect);
  const bool strike = e.steps == MagicFirstStrike(MagicOf(k));
  const uint32_t caster = e.source;
  MagicEffectHitPhase(effect, k);
  if (strike && caster != 0) UnitKill(caster);
}

// Kind 13: a cloud that strikes the units that take gas for `errorX` ticks.
void MagicCloudUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (MagicStrikeStep(m, e.steps))
    AreaDamageByFlags(e.source, e.target, MapPoint{e.x, e.y}, m.radius, e.value, kTargetGas, m.includeAllies);
  MagicEffectHitSounds(effect, k);
  e.steps = NextFrame(e.steps, m.hitFrames);
  e.frame = NextFrame(e.frame, m.hitFrames);
  e.errorX -= 1;
  if (e.errorX <= 0) EffectFree(effect);
}

namespace {

// The area drain's spreading: a drain copy on every unit that qualifies,
// until the pool runs out.
void AreaDrainSpread(const EffectRecord& e, const MagicRecord& m) {
  constexpr uint32_t barred = LIFE_DEAD | LIFE_OUT_OF_WORLD | LIFE_UNATTACKABLE;
  const uint32_t kind = e.kind, caster = e.source;
  const int32_t x = e.x, y = e.y;
  bool full = false;
  ForEachLiveUnit([&](uint32_t u) {
    if (full) return;
    const UnitRecord& r = UnitAt(u);
    const UnitTypeRecord& t = TypeOf(u);
    if ((r.life & barred) || !(t.targetFlags & kTargetHealing) || static_cast<uint32_t>(t.moveType) >= 32 ||
        !(m.targetMask >> t.moveType & 1) || !UnitWithin(u, x, y, m.radius))
      return;
    uint32_t copy = 0;
    if (!EffectAlloc(copy)) {
      full = true;
      return;
    }
    EffectRecord& c = EffectAt(copy);
    c.kind = kind;
    c.state = EFFECT_HIT_PHASE;
    c.frame = 0;
    c.steps = 0;
    c.source = caster;
    c.target = u;
    c.x = r.x;
    c.y = r.y;
  });
}

}  // namespace

// Kind 16: halfway through its animation the cloud leaves a drain on every
// unit that may be healed within its radius; each drain takes a hit point a
// tick down to `hitPointEffect` percent of the unit's maximum.
void MagicAreaDrainUpdate(uint32_t effect, int32_t k) {
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (e.state & EFFECT_START_PHASE) {
    MagicEffectStartPhase(effect, k);
    return;
  }
  if (!(e.state & EFFECT_HIT_PHASE)) {
    e.steps += 1;
    e.frame += 1;
    if (e.frame >= m.moveFrames) {
      EffectFree(effect);
      return;
    }
    if (e.steps == m.moveFrames / 2) AreaDrainSpread(e, m);
    return;
  }
  UnitRecord& t = UnitAt(e.target);
  if (e.target == 0 || t.hp <= t.maxHp * m.hitPointEffect / 100) {
    EffectFree(effect);
    return;
  }
  t.hp -= 1;
  e.frame = NextFrame(e.frame, m.hitFrames);
  EffectToUnit(e, e.target);
  MagicEffectHitSounds(effect, k);
}

// Kind 17: ends the stone, the shield and the drains on its target.
void MagicDispelUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  EffectRecord& e = EffectAt(effect);
  const uint32_t target = e.target;
  if (target != 0) EffectToUnit(e, target);
  if (target != 0 && e.steps == MagicFirstStrike(MagicOf(k))) {
    UnitRecord& t = UnitAt(target);
    if (t.life & LIFE_EFFECT_5) t.holdTicks = 1;
    if (t.life & LIFE_SHIELDED) {
      t.life &= ~LIFE_SHIELDED;
      for (uint32_t s = EffectActiveHead(); s != 0; s = EffectAt(s).next) {
        if (EffectAt(s).kind == kShieldEffectKind && EffectAt(s).target == target) {
          ShieldEffectRelease(s);
          break;
        }
      }
    }
    ForEachActiveEffect([&](uint32_t d) {
      const EffectRecord& r = EffectAt(d);
      if (r.target == target && (r.kind == kDrainEffectKind || r.kind == kAreaDrainEffectKind) &&
          (r.state & EFFECT_HIT_PHASE))
        EffectFree(d);
    });
  }
  MagicEffectHitAdvance(effect, k);
}

// Kind 18: the caster pays hit points for defence, which it loses again
// after `hitPointEffect` ticks. It pays once, on its first tick, also when
// the magic has no start animation to count through. The effect runs on
// when its caster dies, so a caster raised before it ends still gives the
// defence back.
void MagicHardenUpdate(uint32_t effect, int32_t k) {
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (e.source == 0) {
    EffectFree(effect);
    return;
  }
  UnitRecord& c = UnitAt(e.source);
  if (e.frame == 0 && e.steps == 0) {
    if (c.hp <= m.hpCost) {
      EffectFree(effect);
      return;
    }
    c.hp -= m.hpCost;
    c.dp += m.defenceEffect;
  }
  if (e.frame < m.startFrames) {
    EffectToUnit(e, e.source);
    e.frame += 1;
    return;
  }
  if (e.steps < m.hitPointEffect) {
    e.steps += 1;
    return;
  }
  c.dp -= m.defenceEffect;
  EffectFree(effect);
}

// Kind 19: keeps the caster hidden for a mana point every `hitPointEffect`
// ticks, until the mana or the hiding toggle runs out; it runs on when its
// caster dies. The count charges when it reaches `hitPointEffect` exactly,
// so an upkeep of 0 or less charges nothing.
void MagicHideUpkeepUpdate(uint32_t effect, int32_t k) {
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (e.source == 0) {
    EffectFree(effect);
    return;
  }
  if (e.frame < m.startFrames) {
    e.frame += 1;
    EffectToUnit(e, e.source);
    return;
  }
  UnitRecord& c = UnitAt(e.source);
  // Ends at no mana, and below it too: mana taken by other effects can leave
  // it negative, and a test for exactly 0 would then keep the caster hidden
  // for ever while its mana fell without end.
  if (c.mp <= 0) {
    c.status &= ~(kStatusHiding | STATUS_CLOAK);
    EffectFree(effect);
    return;
  }
  if (!(c.status & kStatusHiding)) {
    EffectFree(effect);
    return;
  }
  e.steps += 1;
  if (e.steps == m.hitPointEffect) {
    c.mp -= 1;
    e.steps = 0;
  }
}

// Kind 20: cloaks its target on the strike steps of its animation, then
// waits `value` ticks and uncloaks it unless something else cloaks it.
void MagicCloakUpdate(uint32_t effect, int32_t k) {
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (e.state & EFFECT_START_PHASE) {
    MagicEffectStartPhase(effect, k);
    return;
  }
  if (e.state & EFFECT_HIT_PHASE) {
    if (e.target != 0) EffectToUnit(e, e.target);
    if (MagicStrikeStep(m, e.steps) && !UnitGone(e.target)) UnitAt(e.target).status |= STATUS_CLOAK;
    MagicEffectHitSounds(effect, k);
    e.steps += 1;
    e.frame += 1;
    if (e.steps >= m.hitFrames) {
      e.steps = 0;
      e.state &= ~EFFECT_HIT_PHASE;
    }
    return;
  }
  if (UnitGone(e.target)) {
    EffectFree(effect);
    return;
  }
  e.steps += 1;
  if (e.steps < e.value) return;
  EffectFree(effect);
  const UnitRecord& t = UnitAt(e.target);
  if (!(t.life & LIFE_SUMMONED) && !(TypeOf(e.target).abilityFlags & kInnateCloaking) && UnitItemCloak(e.target) <= 0)
    UnitAt(e.target).status &= ~STATUS_CLOAK;
}
