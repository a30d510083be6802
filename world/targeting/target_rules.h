// Whether a unit may attack another and whether it reaches it now.
#pragma once

#include <cstdint>

enum class TargetRange { InRange, OutOfRange, Invalid };

// The type's search range in pixels, no bonuses.
int32_t UnitSearchRange(uint32_t unit);

// The target may be attacked, its class is one the attacker's ground weapon
// hits, and a Fly target's cell is one a close-combat attacker may stand on.
bool UnitCanAttackTarget(uint32_t attacker, uint32_t target);

// Invalid without a target, for a dead or removed one, one that cannot be
// attacked, and one whose cell or cloak hides it from the attacker's owner;
// out of range for a dormant attacker. Missile weapons compare the centres'
// distance with the attack range; close combat tests rectangles.
TargetRange UnitTargetInRange(uint32_t attacker, uint32_t target);

// The target's dead bit (a record offset that names no slot counts as dead).
bool TargetIsDead(uint32_t target);

// The target's position lies inside the attacker's collision rectangle at its
// position, edges included, compared as unsigned numbers.
bool PointInCollisionBox(uint32_t attacker, int32_t x, int32_t y);

// The target's cell is seen now by the attacker's owner and the target is not
// hidden from that owner by a cloak.
bool TargetShownTo(uint32_t attacker, uint32_t target);
