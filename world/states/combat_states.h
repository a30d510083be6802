// The handlers of the fighting states, one call per tick: the chase and
// attack an idle unit takes up on its own, the attack on an ordered target,
// the attack-move that fights whatever it meets on the way to a point, and
// the patrol between two points.
#pragma once

#include <cstdint>

void StateChase(uint32_t unit);                // 3
void StateAttack(uint32_t unit);               // 4
void StateAttackOrder(uint32_t unit);          // 28
void StateAttackOrdered(uint32_t unit);        // 29
void StateAttackOrderedChase(uint32_t unit);   // 30
void StateAttackMove(uint32_t unit);           // 31, run from 28 only
void StateAttackMoveFight(uint32_t unit);      // 32
void StateAttackMoveWalk(uint32_t unit);       // 33
void StateAttackMoveChase(uint32_t unit);      // 34
void StatePatrolStart(uint32_t unit);          // 53
void StatePatrolBack(uint32_t unit);           // 55
void StatePatrolOut(uint32_t unit);            // 56
void StatePatrolFightBack(uint32_t unit);      // 57
void StatePatrolFightOut(uint32_t unit);       // 58

// What the attack state does after each outcome 0-4 of the attack step:
// pursue a target out of reach (or give up when holding position), turn to
// the preferred target after a swing, let a swing play, and check the target
// while the weapon cools down.
using AttackOutcomeHandler = void (*)(uint32_t unit);
inline constexpr int32_t ATTACK_OUTCOME_COUNT = 5;
extern const AttackOutcomeHandler AttackOutcomeTable[ATTACK_OUTCOME_COUNT];
