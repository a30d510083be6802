// Rules of the world that other modules build and plug in at start-up:
// ability casting with its range test, and the box-touch test of the food
// states. Until an entry is set its call does only what the comment names
// (mostly nothing), and every call is counted, so tests and the world runner
// see what the world asked of rules that are not there yet.
#pragma once

#include <cstdint>

#include "world/targeting/target_rules.h"

struct LaterRules {
  // Casts magic kind `kind` at the target unit and point; true when cast
  // (unset: false).
  bool (*castAbility)(uint32_t unit, int32_t kind, uint32_t target, int32_t x, int32_t y) = nullptr;
  // Whether the caster reaches the cast's target (its `target`) or point (its
  // `orderX`, `orderY`) for magic kind `kind` (unset: Invalid).
  TargetRange (*abilityRangeTest)(int32_t kind, uint32_t unit) = nullptr;
  // Whether the unit's collision box, grown once more by its own offset,
  // touches its target's box (unset: within 32 pixels of the target's
  // position).
  bool (*boxTouchesTarget)(uint32_t unit) = nullptr;
};
extern LaterRules gLaterRules;

// How often each entry was called since the last reset.
struct LaterRuleCalls {
  uint64_t castAbility = 0;
  uint64_t abilityRangeTest = 0;
  uint64_t boxTouchesTarget = 0;
};
extern LaterRuleCalls gLaterRuleCalls;
void LaterRuleCallsReset();

bool LaterCastAbility(uint32_t unit, int32_t kind, uint32_t target, int32_t x, int32_t y);
TargetRange LaterAbilityRangeTest(int32_t kind, uint32_t unit);
bool LaterBoxTouchesTarget(uint32_t unit);
