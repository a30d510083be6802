// A worker's work on its target (`target`): whether the target still needs
// repair, whether the worker reaches it, and one tick of repair or
// construction, paid by the worker's owner.
#pragma once

#include <cstdint>

// No for no target, a dead one or a record that names no unit; yes while its
// hit points are below its maximum (compared unsigned).
bool RepairTargetNeedsWork(uint32_t worker);
// Never for a dormant worker. The remote worker aims at the target's
// collision centre (its target point becomes that point) and reaches up to
// half its sight range; any other worker reaches what its collision
// rectangle, scaled by three about its position, overlaps.
bool InReachOfWorkTarget(uint32_t worker);
// One unit of each resource the target's type costs, then two hit points of
// repair or one construction step. False when the work stops: the owner
// cannot pay (announced to the local player) or the repair is complete.
bool WorkStep(uint32_t worker);

// Message lines of the owner's shortage.
inline constexpr int32_t WORK_SHORT_A_LINE = 94;
inline constexpr int32_t WORK_SHORT_B_LINE = 95;
