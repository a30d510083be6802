#include "world/combat/damage.h"

#include "world/combat/attack_reaction.h"
#include "world/combat/combat_hooks.h"
#include "world/combat/kill_credit.h"
#include "world/combat/under_attack_alert.h"
#include "world/orders/state_numbers.h"
#include "world/rules/unit_combat_values.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"

namespace {

constexpr int32_t kMoveClassBuilding = 1;
// Units an area pass never touches: working inside a building, dying, out
// of the world, not attackable.
constexpr uint32_t kAreaSkipped = LIFE_BUILDER_INSIDE | LIFE_DEAD | LIFE_OUT_OF_WORLD | LIFE_UNATTACKABLE;

enum class HitForm { Single, Area };

const UnitTypeRecord* TypeOf(const UnitRecord& u) {
  return u.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? &gUnitTypes[u.type] : nullptr;
}

bool UnderConstruction(const UnitRecord& u) {
  return u.type >= static_cast<uint32_t>(FIRST_BUILDING_TYPE) && u.bag[0] == 1;
}

// Damage D from attacker A on victim V; true when V was killed. A negative
// amount does nothing at all: no shield, no reaction, no alert. A shield named by `spellSource` takes the hit first
// when it is an active shield of V; any other mark of a shield is dropped and
// the hit lands whole.
bool ApplyDamage(uint32_t attacker, uint32_t victim, int32_t d, HitForm form) {
  UnitRecord& v = UnitAt(victim);
  if (d < 0) return false;
  if (v.life & LIFE_SHIELDED) {
    int32_t left = 0;
    if (CombatShieldAbsorb(victim, v.spellSource, d, &left)) {
      if (left > 0) return false;
      v.life &= ~LIFE_SHIELDED;
      CombatShieldRelease(v.spellSource);
      d = -left;
    } else {
      v.life &= ~LIFE_SHIELDED;
    }
  }
  if (UnderConstruction(v)) d *= 2;
  // Nothing is credited to, reacted against or alerted about a hit without
  // an attacker.
  const bool fromUnit = UnitOffsetValid(attacker);
  if (static_cast<uint32_t>(d) < static_cast<uint32_t>(v.hp)) {
    v.hp -= d;
    if (fromUnit) {
      UnitReactToAttack(attacker, victim);
      UnderAttackAlert(attacker, victim);
    }
    return false;
  }
  v.hp = 0;
  if (form == HitForm::Area) v.state |= STATE_KILL_REQUEST;
  if (fromUnit) {
    CountKill(attacker, victim);
    GrantKillExperience(attacker, victim);
    KillerAbsorbLife(attacker, victim);
  }
  if (form == HitForm::Single) {
    v.state |= STATE_KILL_REQUEST;
    if (fromUnit) UnderAttackAlert(attacker, victim);
  }
  return true;
}

// The area pass shared by the three forms: every live unit that the filter
// admits takes `damage` (of the attacker and victim, before the fall-off):
// units with a linear fall-off over the radius, buildings whole when the
// point lies in their selection rectangle.
template <typename Admits, typename Damage>
void AreaPass(uint32_t attacker, uint32_t primary, MapPoint point, int32_t radius, int32_t friendlyFire,
              Admits admits, Damage damage) {
  const uint32_t owner = UnitOffsetValid(attacker) ? UnitAt(attacker).owner : UINT32_MAX;
  const uint32_t excluded = friendlyFire == 1 ? 0 : PlayerAllianceMask(owner);
  for (uint32_t victim = gMapHeaderBlock.unitLive; victim != 0;) {
    const uint32_t next = UnitAt(victim).next;
    const UnitRecord& v = UnitAt(victim);
    const UnitTypeRecord* t = TypeOf(v);
    const bool skipped = (v.life & kAreaSkipped) || (v.state & STATE_KILL_REQUEST) || t == nullptr ||
                         (victim != primary && ((v.owner < 32 && (excluded >> v.owner & 1)) || victim == attacker)) ||
                         !admits(*t);
    if (!skipped) {
      const int32_t left = v.x + t->selectRect[0], top = v.y + t->selectRect[1];
      if (t->moveType == kMoveClassBuilding) {
        if (point.x >= left && point.x <= left + t->selectRect[2] && point.y >= top &&
            point.y <= top + t->selectRect[3])
          ApplyDamage(attacker, victim, damage(victim), HitForm::Area);
      } else {
        const int32_t r = ApproxDistance(point.x - (left + (t->selectRect[2] >> 1)),
                                         point.y - (top + (t->selectRect[3] >> 1)));
        if (r < radius) {
          // 0 <= r < radius, so the fall-off of a positive amount stays below
          // it; the product is taken in 64 bits since trigger amounts may be
          // large. A negative amount passes on unchanged and does nothing.
          const int32_t f = damage(victim);
          const int64_t falloff = f > 0 ? int64_t{f} * r / radius : 0;
          ApplyDamage(attacker, victim, f - static_cast<int32_t>(falloff), HitForm::Area);
        }
      }
    }
    victim = next;
  }
}

bool ClassIn(const UnitTypeRecord& t, uint32_t classMask) {
  return t.moveType >= 0 && t.moveType < 32 && (classMask >> t.moveType & 1) != 0;
}

// A source out of the world deals nothing, unless it rides in a transport.
bool SourceDeals(uint32_t source) {
  const UnitRecord& s = UnitAt(source);
  return !(s.life & LIFE_OUT_OF_WORLD) || (s.state & STATE_CODE_MASK) == STATE_INSIDE;
}

}  // namespace

bool DamageUnit(uint32_t attacker, uint32_t target, int32_t amount, int32_t radius, MapPoint point, uint32_t classMask,
                int32_t friendlyFire) {
  if (target == 0) {
    if (radius != 0) AreaDamageByRules(attacker, 0, point, radius, classMask, friendlyFire);
    return false;
  }
  if (!UnitOffsetValid(target)) return true;
  if (radius != 0) {
    AreaDamageByRules(attacker, target, point, radius, classMask, friendlyFire);
    return (UnitAt(target).state & STATE_KILL_REQUEST) != 0;
  }
  const UnitRecord& t = UnitAt(target);
  if ((t.life & LIFE_OUT_OF_WORLD) || (t.state & STATE_KILL_REQUEST)) return true;
  return ApplyDamage(attacker, target, amount, HitForm::Single);
}

void AreaDamageByRules(uint32_t attacker, uint32_t primary, MapPoint point, int32_t radius, uint32_t classMask,
                       int32_t friendlyFire) {
  AreaPass(
      attacker, primary, point, radius, friendlyFire, [&](const UnitTypeRecord& t) { return ClassIn(t, classMask); },
      [&](uint32_t victim) { return UnitDamageAgainst(attacker, victim); });
}

void AreaDamageFixed(uint32_t source, uint32_t primary, MapPoint point, int32_t radius, int32_t amount,
                     uint32_t classMask, int32_t friendlyFire) {
  if (radius == 0) {
    DamageUnit(source, primary, amount, 0, point, classMask, friendlyFire);
    return;
  }
  if (!SourceDeals(source)) return;
  AreaPass(
      source, primary, point, radius, friendlyFire, [&](const UnitTypeRecord& t) { return ClassIn(t, classMask); },
      [&](uint32_t) { return amount; });
}

void AreaDamageByFlags(uint32_t source, uint32_t primary, MapPoint point, int32_t radius, int32_t amount,
                       uint32_t targetFlags, int32_t friendlyFire) {
  if (radius == 0 || !SourceDeals(source)) return;
  AreaPass(
      source, primary, point, radius, friendlyFire,
      [&](const UnitTypeRecord& t) { return (t.targetFlags & targetFlags) != 0; }, [&](uint32_t) { return amount; });
}
