// The four tribes' buildings, builders and unit lists as the computer
// players use them. A player's tribe comes from the players' slots; a value
// outside 0-3 has no lists.
#pragma once

#include <cstdint>
#include <span>

inline constexpr int AI_TRIBES = 4;

struct AiTribe {
  int32_t mainBuilding;
  int32_t supplyBuilding;
  int32_t thirdBuilding;
  int32_t builder;
  int32_t gatheringUpgrade;
  int32_t special;           // trained against the enemy's cloaked and flying kinds
  int32_t transport;
  int32_t capacityUpgrade;   // raises the transport's capacity; -1 none
  int32_t counterType;       // trained against the enemy's defence towers
  int32_t counterPercent;
  std::span<const int32_t> baseUnits;
  std::span<const int32_t> middleUnits;
  std::span<const int32_t> highUnits;
};
extern const AiTribe gAiTribes[AI_TRIBES];

// The player's tribe, or nullptr when its tribe number names none.
const AiTribe* AiTribeOf(int player);
