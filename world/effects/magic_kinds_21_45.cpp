// The magic kinds 21-45 that do more than the standard update.
#include "world/combat/damage.h"
#include "world/effects/magic_effect.h"
#include "world/effects/magic_kinds.h"
#include "world/effects/missile_flight.h"
#include "world/map/cell_passable.h"
#include "world/map/work_contact.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_tables.h"
#include "world/rules/unit_clamps.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/unit_centre.h"
#include "world/types/unit_types.h"
#include "world/update/unit_create.h"
#include "world/upgrades/upgrade_bonus.h"

namespace {

constexpr int32_t kSizeLarge = 2;
constexpr int32_t kTotemHealedType = 49;
constexpr uint32_t kStatusLinking = 1u << 13;
constexpr uint32_t kCastingGroup = 1;
constexpr int32_t kCarrierFadeTicks = 31;
constexpr int32_t kChannelCloseFrames = 62;

}  // namespace

// Kind 21: the caster spends mana for damage scaled by the target's size.
void MagicManaBurstUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (e.target != 0) EffectToUnit(e, e.target);
  if (MagicStrikeStep(m, e.steps) && !UnitGone(e.target) && e.source != 0) {
    UnitRecord& c = UnitAt(e.source);
    const int32_t amount = c.mp < m.manaEffect ? c.mp : m.manaEffect;
    c.mp -= amount;
    const int32_t size = TypeOf(e.target).size;
    const int32_t percent = size >= 0 && size <= 2 ? m.advantageDamage[5 + size] : 0;
    AreaDamageFixed(e.source, e.target, MapPoint{e.x, e.y}, m.radius, amount * percent / 100, m.targetMask,
                    m.includeAllies);
  }
  MagicEffectHitAdvance(effect, k);
}

namespace {

// Roots the ground units around the entangle: each gets an attached copy
// that counts on from the entangle's step and frees it at `value`.
void EntangleSpread(const EffectRecord& e, const MagicRecord& m) {
  constexpr uint32_t barred = LIFE_OUT_OF_WORLD | LIFE_UNATTACKABLE;
  const EffectRecord parent = e;
  bool full = false;
  ForEachLiveUnit([&](uint32_t u) {
    if (full) return;
    UnitRecord& r = UnitAt(u);
    const UnitTypeRecord& t = TypeOf(u);
    if ((r.status & STATUS_CANNOT_MOVE) || (r.life & barred) || t.moveType != MOVE_CLASS_LAND || t.size == kSizeLarge ||
        !UnitWithin(u, parent.x, parent.y, m.radius))
      return;
    uint32_t copy = 0;
    if (!EffectAlloc(copy)) {
      full = true;
      return;
    }
    EffectRecord& c = EffectAt(copy);
    c.kind = parent.kind;
    c.state = EFFECT_ATTACHED;
    c.source = parent.source;
    c.steps = parent.steps;
    c.value = parent.value;
    c.target = u;
    // The copy is drawn at its unit from the entangle's first rooted frame.
    c.frame = m.attackEffect;
    c.x = r.x;
    c.y = r.y;
    r.status |= STATUS_CANNOT_MOVE;
  });
}

}  // namespace

// Kind 22: roots the ground units around it every eighth step for `value`
// steps, then plays out its animation.
void MagicEntangleUpdate(uint32_t effect, int32_t k) {
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (e.state & EFFECT_ATTACHED) {
    const bool dead = UnitGone(e.target);
    if (!dead) e.steps += 1;
    if (dead || e.steps >= e.value) {
      if (e.target != 0) UnitAt(e.target).status &= ~STATUS_CANNOT_MOVE;
      EffectFree(effect);
      return;
    }
    EffectToUnit(e, e.target);
    e.frame += 1;
    if (e.frame > m.defenceEffect) e.frame = m.attackEffect;
    return;
  }
  if (MagicStandardLeadIn(effect, k)) return;
  e.steps += 1;
  if (e.steps < e.value) {
    e.frame += 1;
    if (e.frame > m.defenceEffect) e.frame = m.attackEffect;
    if (e.steps % 8 == 0) EntangleSpread(e, m);
    return;
  }
  e.frame += 1;
  if (e.frame >= m.hitFrames) EffectFree(effect);
}

// Kind 23: a unit of type `attackEffect` appears for the caster's owner; when
// none can be made the caster gets its mana back.
void MagicSummonUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  const EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (MagicStrikeStep(m, e.steps) && e.source != 0) {
    const uint32_t u = UnitCreate(m.attackEffect, static_cast<int32_t>(UnitAt(e.source).owner), e.x, e.y);
    if (u != 0) {
      UnitEnterWorld(u);
      UnitRecord& r = UnitAt(u);
      r.maxMp = r.mp = m.manaEffect;
      r.hp = r.maxHp;
    } else {
      UnitAddMana(UnitAt(e.source), m.mpCost);
    }
  }
  MagicEffectHitAdvance(effect, k);
}

namespace {

void LinkEnd(uint32_t effect) {
  const uint32_t caster = EffectAt(effect).source;
  if (caster != 0) UnitAt(caster).status &= ~kStatusLinking;
  EffectFree(effect);
}

}  // namespace

// Kind 24: a link that costs the caster a hit point every `hitPointEffect`
// ticks and the target one every `attackEffect` ticks while the caster keeps
// casting within range.
void MagicLinkUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  const uint32_t caster = e.source, target = e.target;
  if (UnitGone(caster) || UnitGone(target) || UnitAt(caster).hp <= 1 || UnitOrderGroup(caster) != kCastingGroup ||
      UnitCentreDistance(caster, target) / 2 > m.radius) {
    LinkEnd(effect);
    return;
  }
  EffectToUnit(e, caster);
  e.steps += 1;
  if (e.steps >= m.hitPointEffect) {
    e.steps = 0;
    if (DamageUnit(caster, caster, 1, 0, MapPoint{e.x, e.y}, m.targetMask, m.includeAllies)) {
      EffectFree(effect);
      return;
    }
  }
  e.value += 1;
  if (e.value >= m.attackEffect) {
    e.value = 0;
    if (DamageUnit(caster, target, 1, 0, MapPoint{e.x, e.y}, m.targetMask, m.includeAllies)) {
      LinkEnd(effect);
      return;
    }
  }
  MagicEffectHitSounds(effect, k);
  e.frame = NextFrame(e.frame, m.hitFrames);
}

// Kinds 25 and 28: the raised unit plays its death backwards, then comes
// back into the world.
void MagicRiseUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  EffectRecord& e = EffectAt(effect);
  if (e.frame != 0) {
    e.frame -= 1;
    return;
  }
  if (e.target != 0) UnitAt(e.target).life &= ~LIFE_OUT_OF_WORLD;
  EffectFree(effect);
}

// Kind 26: for `manaEffect` steps, heals the allied units of type 49 around
// it by a hit point every `hitPointEffect` steps, its animation looping
// between `attackEffect` and `defenceEffect`; then plays out.
void MagicTotemUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (e.steps < m.manaEffect) {
    e.steps += 1;
    e.value += 1;
    if (e.value >= m.hitPointEffect) {
      e.value = 0;
      const uint32_t owner = UnitAt(e.source).owner;
      const int32_t x = e.x, y = e.y;
      ForEachLiveUnit([&](uint32_t u) {
        const UnitRecord& r = UnitAt(u);
        if (r.type == static_cast<uint32_t>(kTotemHealedType) && !(r.life & (LIFE_DEAD | LIFE_OUT_OF_WORLD)) &&
            PlayerCountsAllied(owner, r.owner) && UnitWithin(u, x, y, m.radius))
          UnitAddHitPoints(UnitAt(u), 1);
      });
    }
    if (e.frame >= m.defenceEffect) e.frame = m.attackEffect - 1;
  }
  e.frame += 1;
  if (e.frame >= m.hitFrames) EffectFree(effect);
  else MagicEffectHitSounds(effect, k);
}

// Kind 27: the caster takes `hitPointEffect` hit points and the target dies.
void MagicDeathTouchUpdate(uint32_t effect, int32_t k) {
  if (MagicStandardLeadIn(effect, k)) return;
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (e.target != 0) EffectToUnit(e, e.target);
  if (MagicStrikeStep(m, e.steps) && !UnitGone(e.source) && !UnitGone(e.target)) {
    UnitAddHitPoints(UnitAt(e.source), m.hitPointEffect);
    UnitKill(e.target);
  }
  MagicEffectHitAdvance(effect, k);
}

// Kinds 30 and 31 have no use: an effect of theirs goes at once.
void MagicReleaseUpdate(uint32_t effect, int32_t) { EffectFree(effect); }

// Kinds 32-35: an aura shown with its caster while the caster's status bit
// (14 + kind - 32) stays set; the frame is taken from the caster's slot and
// the tick so that units animate out of step.
void MagicStatusAuraUpdate(uint32_t effect, int32_t k) {
  EffectRecord& e = EffectAt(effect);
  const uint32_t bit = 1u << (14 + (k - 32));
  if (UnitGone(e.source) || !(UnitAt(e.source).status & bit)) {
    EffectFree(effect);
    return;
  }
  const int32_t frames = MagicOf(k).startFrames;
  const int32_t phase = static_cast<int32_t>((UnitSlot(e.source) + gMapHeaderBlock.tick) & 0xFFF);
  e.frame = frames > 0 ? phase % frames : 0;
  EffectToUnit(e, e.source);
}

// Kind 37: steps through the move order, then plays the hit phase.
void MagicSequenceUpdate(uint32_t effect, int32_t k) {
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (e.state & EFFECT_HIT_PHASE) {
    MagicEffectHitPhase(effect, k);
    return;
  }
  e.steps += 1;
  if (e.steps >= 0 && e.steps < m.moveFrames && e.steps < WEAPON_ORDER_SIZE) {
    e.frame = m.moveOrder[e.steps];
    return;
  }
  e.state = EFFECT_HIT_PHASE;
  e.steps = 0;
  e.frame = 0;
}

namespace {

void CarrierFade(uint32_t effect, int32_t k) {
  EffectRecord& e = EffectAt(effect);
  e.state |= EFFECT_FADING;
  e.value = kCarrierFadeTicks;
  MagicEffectMovePhase(effect, k);
}

}  // namespace

// Kind 38: the load a remote gatherer sends home. Its flashes show while the
// gatherer works; the load flies to the building and pays on arrival, turns
// to the next main building when its own is gone, and fades out unpaid when
// the gatherer stops sending or no building is left.
void MagicCarrierUpdate(uint32_t effect, int32_t k) {
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (e.state & EFFECT_START_PHASE) {
    if (UnitGone(e.source)) {
      EffectFree(effect);
      return;
    }
    const uint32_t code = UnitOrderCode(e.source);
    if (code == STATE_REMOTE_HARVEST) {
      e.frame = NextFrame(e.frame, m.startFrames);
    } else if (e.lastDistance != 1 && code == STATE_REMOTE_SEND) {
      EffectToUnit(e, e.source);
      e.frame = NextFrame(e.frame, m.startFrames);
    } else {
      EffectFree(effect);
    }
    return;
  }
  if (e.state & EFFECT_HIT_PHASE) {
    MagicEffectHitPhase(effect, k);
    return;
  }
  if (e.state & EFFECT_FADING) {
    e.value -= 1;
    if (e.value <= 0) EffectFree(effect);
    else MagicEffectMovePhase(effect, k);
    return;
  }
  if (UnitGone(e.source) || UnitOrderCode(e.source) != STATE_REMOTE_SEND) {
    CarrierFade(effect, k);
    return;
  }
  if (UnitGone(e.target)) {
    const uint32_t home = FindOwnMainBuilding(e.source);
    if (home == 0) {
      CarrierFade(effect, k);
      return;
    }
    MagicFlightSetup(effect, e.source, home, MapPoint{e.x, e.y});
    return;
  }
  MagicEffectMovePhase(effect, k);
}

// Kind 39: the glow of a remote builder or repairer, then of the building
// while it is under construction, closing when it is done.
void MagicChannelUpdate(uint32_t effect, int32_t k) {
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (e.state & EFFECT_START_PHASE) {
    const uint32_t code = UnitGone(e.source) ? 0 : UnitOrderCode(e.source);
    if (code != STATE_REMOTE_REPAIR && code != STATE_REMOTE_BUILD) {
      EffectFree(effect);
      return;
    }
    EffectToUnit(e, e.source);
    e.frame = NextFrame(e.frame, m.startFrames);
  } else if (e.state & EFFECT_HIT_PHASE) {
    if (UnitGone(e.target)) {
      EffectFree(effect);
    } else if (UnitAt(e.target).bag[0] == 1) {
      e.frame = NextFrame(e.frame, m.hitFrames);
    } else {
      e.frame = 0;
      e.state = EFFECT_CLOSING;
    }
  } else if (e.state & EFFECT_CLOSING) {
    e.frame += 1;
    if (e.frame >= kChannelCloseFrames) EffectFree(effect);
  } else {
    EffectFree(effect);
  }
}

// Kind 40: on even ticks the caster spends `mpCost` mana to heal the target
// by `hitPointEffect`, up to its maximum with its owner's bonus.
void MagicHealUpdate(uint32_t effect, int32_t k) {
  EffectRecord& e = EffectAt(effect);
  const MagicRecord& m = MagicOf(k);
  if (e.state & EFFECT_START_PHASE) {
    if (e.source != 0) EffectToUnit(e, e.source);
    MagicEffectStartPhase(effect, k);
    return;
  }
  if (e.source != 0 && !UnitGone(e.target)) {
    UnitRecord& c = UnitAt(e.source);
    UnitRecord& t = UnitAt(e.target);
    const int32_t cap = t.maxHp + UpgradeBonusFor(BONUS_MAX_HP, t.owner, t.type);
    if (c.mp >= m.mpCost && cap > t.hp && gMapHeaderBlock.tick % 2 == 0) {
      c.mp -= m.mpCost;
      t.hp = t.hp + m.hitPointEffect < cap ? t.hp + m.hitPointEffect : cap;
    }
  }
  if (e.target != 0) EffectToUnit(e, e.target);
  MagicEffectHitAdvance(effect, k);
}

// Kind 42: the caster passes a mana point a tick to the target, up to its
// maximum with its owner's bonus.
void MagicManaTransferUpdate(uint32_t effect, int32_t k) {
  EffectRecord& e = EffectAt(effect);
  if (e.state & EFFECT_START_PHASE) {
    MagicEffectStartPhase(effect, k);
    return;
  }
  if (e.source != 0 && !UnitGone(e.target)) {
    UnitRecord& c = UnitAt(e.source);
    UnitRecord& t = UnitAt(e.target);
    if (c.mp != 0 && t.mp < t.maxMp + UpgradeBonusFor(BONUS_MAX_MP, t.owner, t.type)) {
      c.mp -= 1;
      t.mp += 1;
    }
  }
  if (e.target != 0) EffectToUnit(e, e.target);
  MagicEffectHitAdvance(effect, k);
}

// Kind 44: the beam of a remote worker, kept while the worker stays in the
// state its style names.
void MagicLightningUpdate(uint32_t effect, int32_t) {
  EffectRecord& e = EffectAt(effect);
  if (UnitGone(e.source)) {
    EffectFree(effect);
    return;
  }
  MapPoint from{}, aim{};
  MissileAimPoints(e.source, e.target, from, aim);
  e.x = from.x;
  e.y = from.y;
  const UnitRecord& c = UnitAt(e.source);
  const uint32_t code = c.state & STATE_CODE_MASK;
  bool keep = false;
  switch (e.state) {
    case 0: keep = code == STATE_REMOTE_BUILD && c.target == e.target; break;
    case 1: keep = code == STATE_REMOTE_HARVEST; break;
    case 2: keep = code == STATE_REMOTE_REPAIR; break;
    default: break;
  }
  if (!keep) EffectFree(effect);
}

// Kind 45: the level-up flash follows its unit.
void MagicLevelUpUpdate(uint32_t effect, int32_t k) {
  EffectRecord& e = EffectAt(effect);
  if (UnitGone(e.source)) {
    EffectFree(effect);
    return;
  }
  EffectToUnit(e, e.source);
  MagicEffectStandard(effect, k);
}
