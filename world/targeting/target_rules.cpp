/*
 * Answers whether one unit may attack another and whether it reaches it at this moment.
 * UnitTargetInRange is the full check: it rejects bad, dead or removed targets, then asks
 * UnitCanAttackTarget about classes and weapon and TargetShownTo about sight, and only then
 * measures, in a way the weapon kind decides. The order matters, because the later steps use type
 * and weapon pointers without testing them again. Target choice calls the smaller checks directly.
 */
#include "world/targeting/target_rules.h"

#include "world/fog/unit_visibility.h"
#include "world/rules/unit_attack_range.h"
#include "world/targeting/unit_centre.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kLifeDead = 1u << 2;
constexpr uint32_t kLifeOutOfWorld = 1u << 7;
constexpr uint32_t kLifeUnattackable = 1u << 29;
constexpr int32_t kMoveClassFly = 2;
constexpr uint32_t kContactType = 106;

// Null for a type number outside the table; callers test for it or run after UnitCanAttackTarget
// has ruled it out.
const UnitTypeRecord* TypeOf(uint32_t unit) {
  const uint32_t type = UnitAt(unit).type;
  return type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? &gUnitTypes[type] : nullptr;
}

// The attacker's ground weapon, or null when its number names none.
const WeaponRecord* GroundWeapon(const UnitTypeRecord& t) {
  return t.groundWeapon >= 0 && t.groundWeapon < WEAPON_COUNT ? &gWeaponTable[t.groundWeapon] : nullptr;
}

// The attacker's collision rectangle scaled by two about its position and
// the target's at scale one overlap, edges included.
bool ReachesInClose(const UnitRecord& a, const UnitTypeRecord& at, const UnitRecord& t, const UnitTypeRecord& tt) {
  // A rectangle holds left and top offsets, then width and height. With -8, -8, 16, 16 for both,
  // an attacker at x 1000 spans 984 to 1016 and just touches a target at 1024, whose left edge is
  // 1016; at 1025 it misses.
  const int32_t left = a.x + 2 * at.collisionRect[0], right = left + 2 * at.collisionRect[2];
  const int32_t top = a.y + 2 * at.collisionRect[1], bottom = top + 2 * at.collisionRect[3];
  const int32_t tLeft = t.x + tt.collisionRect[0], tRight = tLeft + tt.collisionRect[2];
  const int32_t tTop = t.y + tt.collisionRect[1], tBottom = tTop + tt.collisionRect[3];
  return right >= tLeft && bottom >= tTop && left <= tRight && top <= tBottom;
}

}  // namespace

int32_t UnitSearchRange(uint32_t unit) {
  const UnitTypeRecord* t = TypeOf(unit);
  return t != nullptr ? t->detection : 0;
}

bool TargetIsDead(uint32_t target) {
  // Offset 0 skips the validity test and is judged by the dead bit of record 0.
  if (target != 0 && !UnitOffsetValid(target)) return true;
  return (UnitAt(target).life & kLifeDead) != 0;
}

bool PointInCollisionBox(uint32_t attacker, int32_t x, int32_t y) {
  const UnitTypeRecord* t = TypeOf(attacker);
  if (t == nullptr) return false;
  const UnitRecord& a = UnitAt(attacker);
  // The sums wrap as unsigned numbers, so a box that crosses coordinate 0 holds no point: a left
  // edge of -3 becomes a huge number while the right edge stays small.
  const uint32_t left = static_cast<uint32_t>(a.x + t->collisionRect[0]);
  const uint32_t top = static_cast<uint32_t>(a.y + t->collisionRect[1]);
  const uint32_t right = left + static_cast<uint32_t>(t->collisionRect[2]);
  const uint32_t bottom = top + static_cast<uint32_t>(t->collisionRect[3]);
  const uint32_t px = static_cast<uint32_t>(x), py = static_cast<uint32_t>(y);
  return px >= left && px <= right && py >= top && py <= bottom;
}

bool TargetShownTo(uint32_t attacker, uint32_t target) {
  const uint32_t owner = UnitAt(attacker).owner;
  return CellSeenNowBy(target, owner) && UnitVisibleTo(target, owner);
}

bool UnitCanAttackTarget(uint32_t attacker, uint32_t target) {
  const UnitRecord& t = UnitAt(target);
  if (t.life & kLifeUnattackable) return false;
  const UnitTypeRecord* at = TypeOf(attacker);
  const UnitTypeRecord* tt = TypeOf(target);
  if (at == nullptr || tt == nullptr) return false;
  const WeaponRecord* weapon = GroundWeapon(*at);
  // The class must lie in 0 to 31 before it is used as a shift count. With a mask of 0b11011,
  // class 2 finds its bit clear and is refused.
  if (weapon == nullptr || tt->moveType < 0 || tt->moveType > 31 || !(weapon->targetMask >> tt->moveType & 1))
    return false;
  (void)kMoveClassFly;
  return true;
}

TargetRange UnitTargetInRange(uint32_t attacker, uint32_t target) {
  // Tested before the offset is used to reach a record.
  if (!UnitOffsetValid(target)) return TargetRange::Invalid;
  const UnitRecord& a = UnitAt(attacker);
  const UnitRecord& t = UnitAt(target);
  if (t.life & (kLifeDead | kLifeOutOfWorld)) return TargetRange::Invalid;
  // This comes before the attack rules, so a dormant attacker gets OutOfRange even for a living
  // target it could never attack.
  if (a.dormant == 1) return TargetRange::OutOfRange;
  if (!UnitCanAttackTarget(attacker, target)) return TargetRange::Invalid;
  if (!TargetShownTo(attacker, target)) return TargetRange::Invalid;
  // UnitCanAttackTarget returned true, so both types and the ground weapon exist from here on.
  const UnitTypeRecord& at = *TypeOf(attacker);
  if (GroundWeapon(at)->kind != 0)
    return UnitCentreDistance(attacker, target) <= UnitAttackRange(attacker, target) ? TargetRange::InRange
                                                                                    : TargetRange::OutOfRange;
  // This type must have the target's position inside its own unscaled box; other close fighters
  // need only an overlap with their doubled one.
  if (a.type == kContactType)
    return PointInCollisionBox(attacker, t.x, t.y) ? TargetRange::InRange : TargetRange::OutOfRange;
  return ReachesInClose(a, at, t, *TypeOf(target)) ? TargetRange::InRange : TargetRange::OutOfRange;
}
