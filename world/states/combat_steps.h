// Steps the fighting states share.
#pragma once

#include <cstdint>

// target = t and the target point = t's position (kept when t names no unit).
void AimAt(uint32_t unit, uint32_t t);
// Aims at t and stores the state.
void AttackIn(uint32_t unit, uint32_t t, uint32_t state);
// Target t is preferred over n: its type's counter-attack priority value is
// lower. A target that names no unit is never preferred.
bool PreferredOver(uint32_t t, uint32_t n);
// Walks again toward the target as a chase; a start that plans the same
// target point as before (the target cannot be reached) ends the order.
void ChaseReAim(uint32_t unit);
