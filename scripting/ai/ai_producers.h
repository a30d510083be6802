// Reverse indexes of the master tables: which type trains or builds each
// unit type, researches each upgrade and makes each item. Built whenever the
// tables change (boot, stage and game set-up, a loaded game, a replay).
#pragma once

#include <cstdint>

inline constexpr int32_t AI_ITEM_MAKERS = 256;  // item numbers a byte can name

struct AiProducerIndex {
  int32_t producer[170];   // type that trains or builds each type, -1 none
  int32_t researcher[64];  // type that researches each upgrade, -1 none
  int32_t maker[AI_ITEM_MAKERS];  // type that makes each item, -1 none
};
extern AiProducerIndex gAiProducers;

// Rebuilds the three indexes from the types whose records are present; a
// later type overwrites an earlier one. Counts are clamped to their lists,
// and listed numbers outside the tables are skipped.
void AiBuildProducerIndex();
