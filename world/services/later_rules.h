// Rules of the world that other modules build and plug in at start-up:
// support casting, the morale aura and ability casting. Until
// an entry is set its call does only what the comment names (mostly
// nothing), and every call is counted, so tests and the world runner see what the world
// asked of rules that are not there yet.
#pragma once

#include <cstdint>

struct LaterRules {
  void (*updateMoraleAura)() = nullptr;
  void (*unitSupportTick)(uint32_t unit) = nullptr;
  // Casts magic kind `kind` at the target unit and point; true when cast
  // (unset: false).
  bool (*castAbility)(uint32_t unit, int32_t kind, uint32_t target, int32_t x, int32_t y) = nullptr;
};
extern LaterRules gLaterRules;

// How often each entry was called since the last reset.
struct LaterRuleCalls {
  uint64_t updateMoraleAura = 0;
  uint64_t unitSupportTick = 0;
  uint64_t castAbility = 0;
};
extern LaterRuleCalls gLaterRuleCalls;
void LaterRuleCallsReset();

void LaterUpdateMoraleAura();
void LaterUnitSupportTick(uint32_t unit);
bool LaterCastAbility(uint32_t unit, int32_t kind, uint32_t target, int32_t x, int32_t y);
