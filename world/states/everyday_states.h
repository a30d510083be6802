// The handlers of a unit's everyday states, one call per tick: idle with its
// target scan, item pickup and neutral wandering; moves; following a unit or
// walking to a point; dropping, giving and using items; stepping out of
// another unit's way.
#pragma once

#include <cstdint>

void StateIdle(uint32_t unit);         // 1
void StateWander(uint32_t unit);       // 2
void StatePickupStart(uint32_t unit);  // 5
void StatePickupWalk(uint32_t unit);   // 6
void StateMoveStart(uint32_t unit);    // 8
void StateMoveArrive(uint32_t unit);   // 9
void StateMoveWalk(uint32_t unit);     // 10
void StateItemStart(uint32_t unit);    // 12
void StateItemUse(uint32_t unit);      // 13
void StateItemWalk(uint32_t unit);     // 14
void StateFollowStart(uint32_t unit);  // 20
void StateGotoPoint(uint32_t unit);    // 21
void StateFollowWalk(uint32_t unit);   // 22
void StateFollowWait(uint32_t unit);   // 23
void StateStepAside(uint32_t unit);    // 72
void StateStepping(uint32_t unit);     // 73
void StateUseItemStart(uint32_t unit);  // 135
void StateUseItem(uint32_t unit);       // 136
void StateUseItemWalk(uint32_t unit);   // 137
