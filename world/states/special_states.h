// The handlers of the states that give units their special behaviours, one
// call per tick: research by a unit, merging two or three units into a
// stronger type (and cancelling it), using an ability, the portal spin,
// changing into the transform type and back, and taking carried food from
// another unit.
#pragma once

#include <cstdint>

void StateResearchStart(uint32_t unit);  // 77
void StateResearch(uint32_t unit);       // 78
void StateMergeStart(uint32_t unit);     // 95
void StateMerging(uint32_t unit);        // 96
void StateMergeWalk(uint32_t unit);      // 97
void StateCastStart(uint32_t unit);      // 100
void StateCast(uint32_t unit);           // 101
void StateCastApproach(uint32_t unit);   // 102
void StatePortal(uint32_t unit);         // 108
void StateTransform(uint32_t unit);      // 110
void StateTransformBack(uint32_t unit);  // 111
void StateTakeStart(uint32_t unit);      // 115
void StateTake(uint32_t unit);           // 116
void StateTakeWalk(uint32_t unit);       // 117

// Whether the unit and its partner (its `target`; in a merge of three, the
// partner's `target` too) may merge now: they stand close enough, not yet,
// or the merge cannot happen (a partner died or left its merge, or the
// owner lacks the supply the merged type needs).
enum class MergeReadiness { Ready, NotYet, Failed };
MergeReadiness MergeCheck(uint32_t unit);
