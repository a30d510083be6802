/*
 * Answers production's fixed questions from constant tables: counters for an enemy type, pickup
 * origins and part rules. Each lookup is a linear scan returning the first matching row, and a
 * miss gives a default row.
 */
#include "scripting/ai/ai_production_tables.h"

#include "scripting/ai/ai_tribes.h"

namespace {

constexpr int kEnemyTypes = 96;

struct CounterRow {
  int32_t tribe;
  int32_t enemyType;
  AiCounterPair pairs[AI_COUNTER_PAIRS];
};

// The answers the game knows, from the committed text table
// (counter_table/ai_counter_table.txt, checked when the build reads it);
// every other enemy type has none.
constexpr CounterRow kCounterRows[] = {
#include "ai_counter_rows.inc"
};

// Misses return this full-size array, so a caller can read all AI_COUNTER_PAIRS entries without a
// null test.
constexpr AiCounterPair kNoCounters[AI_COUNTER_PAIRS] = {{-1, 0}, {-1, 0}, {-1, 0}};

struct PickupEntry {
  int32_t type;
  AiPickupRule rule;
};
constexpr PickupEntry kPickups[] = {
    {10, {1, 9}}, {11, {3, 5}}, {12, {3, 6}}, {13, {4, 7}}, {91, {15, 23}}, {93, {92, 24}}, {94, {2, 25}}, {95, {6, 26}},
};

}  // namespace

// Row {34, 35, 2} turns a target of 3 for type 35 into 6 for type 34.
const AiComponentRule gAiComponentRules[AI_COMPONENT_RULES] = {
    {1, 10, 1},  {3, 11, 1},  {3, 12, 1},  {4, 13, 1},  {15, 91, 1}, {92, 93, 1}, {2, 94, 1},
    {6, 95, 1},  {34, 35, 2}, {37, 38, 2}, {39, 45, 2}, {39, 43, 1}, {36, 43, 1}, {40, 43, 1},
};

const AiCounterPair* AiCounters(int32_t tribe, int32_t enemyType) {
  if (tribe < 0 || tribe >= AI_TRIBES || enemyType < 0 || enemyType >= kEnemyTypes) return kNoCounters;
  for (const CounterRow& row : kCounterRows)
    if (row.tribe == tribe && row.enemyType == enemyType) return row.pairs;
  return kNoCounters;
}

AiPickupRule AiPickupRuleOf(int32_t type) {
  for (const PickupEntry& e : kPickups)
    if (e.type == type) return e.rule;
  return AiPickupRule{0, 0};
}

// These are the composites in gAiComponentRules that have no row in kPickups; keep the three in
// step.
bool AiIsMergeType(int32_t type) { return type == 35 || type == 38 || type == 45 || type == 43; }
