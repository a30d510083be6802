// The fixed rules production reads: which own types answer each enemy type,
// which types come from picking up an item, and which targets pass to the
// parts a type is made from.
#pragma once

#include <cstdint>

struct AiCounterPair {
  int32_t type;  // -1 none
  int32_t percent;
};
inline constexpr int AI_COUNTER_PAIRS = 3;
// The pairs tribe `tribe` answers enemy type `enemyType` (0-95) with.
const AiCounterPair* AiCounters(int32_t tribe, int32_t enemyType);

struct AiPickupRule {
  int32_t baseType;
  int32_t item;
};
// The base type and item a type is obtained from; item 0 for none.
AiPickupRule AiPickupRuleOf(int32_t type);

// A composite type's target is also a target for its part, `factor` times over.
struct AiComponentRule {
  int32_t part;
  int32_t composite;
  int32_t factor;
};
inline constexpr int AI_COMPONENT_RULES = 14;
extern const AiComponentRule gAiComponentRules[AI_COMPONENT_RULES];

bool AiIsMergeType(int32_t type);
