// Rules of the world that other modules build and plug in at start-up: the
// building tick and the arrival tests of the item and food states. Until
// an entry is set its call does only what the comment names (mostly
// nothing), and every call is counted, so tests and the world runner see what the world
// asked of rules that are not there yet.
#pragma once

#include <cstdint>

struct LaterRules {
  void (*buildingTick)(uint32_t unit) = nullptr;
  // Whether the unit's collision box, grown once more by its own offset,
  // touches its target's box (unset: within 32 pixels of the target's
  // position).
  bool (*boxTouchesTarget)(uint32_t unit) = nullptr;
  // Whether the unit reaches its target, a main building, by the combat
  // part's box test (unset: within 32 pixels of the target's position).
  bool (*inReachOfWorkTarget)(uint32_t unit) = nullptr;
};
extern LaterRules gLaterRules;

// How often each entry was called since the last reset.
struct LaterRuleCalls {
  uint64_t buildingTick = 0;
  uint64_t boxTouchesTarget = 0;
  uint64_t inReachOfWorkTarget = 0;
};
extern LaterRuleCalls gLaterRuleCalls;
void LaterRuleCallsReset();

void LaterBuildingTick(uint32_t unit);
bool LaterBoxTouchesTarget(uint32_t unit);
bool LaterInReachOfWorkTarget(uint32_t unit);
