// Rules of the world that other modules plug in at start-up: the casts and
// casting flashes of the building and gathering states, which the casting
// module (built above the states) provides; the game and the world runner
// install them, tests install fakes. Until an entry is set its call does
// only what the comment names, and every call is counted, so tests and the
// world runner see what the world asked of rules that are not there.
#pragma once

#include <cstdint>

struct LaterRules {
  // Casts magic kind `kind` at the target unit and point; true when cast
  // (unset: false).
  bool (*castAbility)(uint32_t unit, int32_t kind, uint32_t target, int32_t x, int32_t y) = nullptr;
  // Starts the casting flash of magic kind `kind` on the unit; true when one
  // was made (unset: false).
  bool (*magicStartEffect)(int32_t kind, uint32_t unit) = nullptr;
};
extern LaterRules gLaterRules;

// How often each entry was called since the last reset.
struct LaterRuleCalls {
  uint64_t castAbility = 0;
  uint64_t magicStartEffect = 0;
};
extern LaterRuleCalls gLaterRuleCalls;
void LaterRuleCallsReset();

bool LaterCastAbility(uint32_t unit, int32_t kind, uint32_t target, int32_t x, int32_t y);
bool LaterMagicStartEffect(int32_t kind, uint32_t unit);
