/*
 * Plays an attack one tick at a time, with its progress kept in the attacker's record: STATUS_BUSY
 * marks a swing under way, stateTimer its frame, busyTicks the cooldown and STATUS_HIT_DELIVERED a
 * blow already struck. UnitAttackStep either tries to open a swing or plays one frame of it. A hit
 * frame goes through CombatFireWeapon, which hands the shot to the hook or, without one, strikes
 * through DamageUnit. EndOfFrame closes both ways of playing a frame and sets the cooldown when
 * the last one is done.
 */
#include "world/combat/attack_step.h"

#include "platform/records/field_copy.h"
#include "world/abilities/ai_combat_ability.h"
#include "world/combat/combat_hooks.h"
#include "world/combat/damage.h"
#include "world/rules/unit_combat_values.h"
#include "world/services/game_hooks.h"
#include "world/targeting/target_choice.h"
#include "world/targeting/target_rules.h"
#include "world/targeting/unit_centre.h"
#include "world/targeting/unit_facing.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int kAttackAction = 2;           // the swing's animation
constexpr uint32_t kContactType = 106;     // reaches by its own collision box
constexpr int32_t kMoveClassSky = 3;
// Cleared when a swing starts, with the hit-delivered bit.
constexpr uint32_t kSwingStartCleared = 0x7 | STATUS_HIT_DELIVERED;

// A number outside the table, such as -1, gives null, which the callers treat as having no weapon.
const WeaponRecord* WeaponNumbered(int32_t w) { return w >= 0 && w < WEAPON_COUNT ? &gWeaponTable[w] : nullptr; }

void Face(UnitRecord& a, uint32_t attacker, uint32_t target) {
  // A result of 0 means no new direction, so the unit keeps the one it has.
  const int32_t d = FaceTarget(attacker, target);
  if (d != 0) a.direction = static_cast<uint32_t>(d);
}

// The point the range test measured to: the target's centre for a missile
// weapon, its position for the contact type, else the far (right, bottom)
// corner of its collision rectangle.
MapPoint RangePoint(uint32_t attacker, uint32_t target) {
  const UnitRecord& a = UnitAt(attacker);
  const UnitRecord& t = UnitAt(target);
  const UnitTypeRecord& at = gUnitTypes[a.type];
  const WeaponRecord* ground = WeaponNumbered(at.groundWeapon);
  if (ground != nullptr && ground->kind != 0) return UnitCentre(target);
  if (a.type == kContactType) return {t.x, t.y};
  const UnitTypeRecord& tt = gUnitTypes[t.type];
  // Entries 0 and 1 are offsets from the position, 2 and 3 the size: x 100 with offset 4 and width
  // 24 gives 128.
  return {t.x + tt.collisionRect[0] + tt.collisionRect[2], t.y + tt.collisionRect[1] + tt.collisionRect[3]};
}

// The swing's frame counter moves on; after its last frame the cooldown
// starts.
int32_t EndOfFrame(uint32_t attacker, UnitRecord& a, const UnitTypeRecord& at) {
  a.stateTimer += 1;
  // With a length of 4 the timer goes through 1, 2 and 3 as swinging and ends the swing on
  // reaching 4. Both sides are widened to 64 bits so that signed and unsigned values compare by
  // their true size.
  if (int64_t{at.aniLength[kAttackAction]} > int64_t{a.stateTimer}) return ATTACK_SWINGING;
  a.status &= ~(STATUS_BUSY | STATUS_HIT_DELIVERED);
  a.stateTimer = 0;
  const int32_t delay = UnitAttackDelay(attacker);
  if (delay != 0) a.busyTicks = static_cast<uint32_t>(delay);
  return ATTACK_SWING_ENDED;
}

// Only the swing bit is dropped here; the timer and the hit bit may stay stale because the next
// swing start resets both.
int32_t Lost(UnitRecord& a) {
  a.status &= ~STATUS_BUSY;
  return ATTACK_TARGET_LOST;
}

}  // namespace

bool CombatFireWeapon(uint32_t shooter, uint32_t target, int32_t groundWeapon, int32_t airWeapon) {
  ++gCombatHookCalls.fireWeapon;
  if (gCombatHooks.fireWeapon) return gCombatHooks.fireWeapon(shooter, target, groundWeapon, airWeapon);
  const UnitRecord& t = UnitAt(target);
  // The type is checked before it indexes the table; a target of unknown type is met with the
  // ground weapon.
  const bool sky = t.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) && gUnitTypes[t.type].moveType == kMoveClassSky;
  const WeaponRecord* w = WeaponNumbered(sky ? airWeapon : groundWeapon);
  if (w == nullptr || w->kind != 0) return false;
  // This amount counts only for a weapon of radius 0; with a radius DamageUnit works out the
  // damage for each victim itself.
  const int32_t amount = UnitDamageAgainst(shooter, target);
  return DamageUnit(shooter, target, amount, w->radius, UnitCentre(target), w->targetMask, w->includeAllies);
}

int32_t UnitAttackStep(uint32_t attacker) {
  UnitRecord& a = UnitAt(attacker);
  uint32_t target = a.target;
  // The target and the type come from the record and index the pool and the type table, so both
  // are checked before either is used.
  if (!UnitOffsetValid(target) || a.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return Lost(a);
  const UnitTypeRecord& at = gUnitTypes[a.type];
  if (UnitAt(target).life & LIFE_OUT_OF_WORLD) return Lost(a);
  if (!(a.status & STATUS_BUSY)) {
    if (UnitAt(target).life & LIFE_DEAD) return Lost(a);
    if (a.busyTicks != 0) {
      Face(a, attacker, target);
      return ATTACK_COOLING;
    }
    // An invalid target ends the swing; one out of range leaves the swing
    // bit to the caller, who chooses again.
    const TargetRange range = UnitTargetInRange(attacker, target);
    if (range == TargetRange::Invalid) return Lost(a);
    if (range == TargetRange::OutOfRange) return ATTACK_TARGET_LOST;
    const MapPoint q = RangePoint(attacker, target);
    // A cast leaves STATUS_BUSY clear, so the next tick comes through this branch again instead of
    // playing a swing.
    if (AiCombatAbility(attacker, q.x, q.y)) return ATTACK_SWING_STARTED;
    CombatStartWeaponFlash(attacker, target);
    a.status |= STATUS_BUSY;
    a.status &= ~kSwingStartCleared;
    a.stateTimer = 0;
    return ATTACK_SWING_STARTED;
  }
  // Once the hit is delivered, the target's death no longer matters and the swing runs to its end.
  if (!(a.status & STATUS_HIT_DELIVERED) && (UnitAt(target).life & LIFE_DEAD)) {
    const WeaponRecord* w = WeaponNumbered(UnitWeaponAgainst(attacker, target));
    if (w != nullptr && w->kind != 0) {
      // A missile weapon turns to another target mid-swing; close combat
      // plays the swing out against nothing.
      const uint32_t next = AcquireTarget(attacker);
      if (next == 0) return Lost(a);
      a.target = next;
      a.targetX = UnitAt(next).x;
      a.targetY = UnitAt(next).y;
      // The new target is kept even when it is out of reach; only the swing is given up.
      if (UnitTargetInRange(attacker, next) != TargetRange::InRange) {
        a.status &= ~STATUS_BUSY;
        return ATTACK_OUT_OF_REACH;
      }
      // The swing goes on at its current frame against the new target and does not start over.
      target = next;
    } else {
      return EndOfFrame(attacker, a, at);
    }
  }
  Face(a, attacker, target);
  if (gWorldGameHooks.playUnitSoundSlot2) gWorldGameHooks.playUnitSoundSlot2(attacker);
  // The timer is tested before EndOfFrame raises it, so frames count from 0: a hit frame of 1
  // strikes on the second tick after the one that started the swing.
  if (OnHitFrame(at, a.stateTimer)) {
    CombatFireWeapon(attacker, target, at.groundWeapon, at.airWeapon);
    a.status |= STATUS_HIT_DELIVERED;
  }
  return EndOfFrame(attacker, a, at);
}

bool OnHitFrame(const UnitTypeRecord& t, uint32_t frame) {
  for (const int32_t f : FEN_FIELD_COPY(t, attackPoints)) {
    if (f == -1) return false;
    // The cast lets a stored negative other than -1 compare as a huge frame number, and the search
    // goes on past it.
    if (static_cast<uint32_t>(f) == frame) return true;
  }
  return false;
}
