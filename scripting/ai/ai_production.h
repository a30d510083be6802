// A computer player's research and production: upgrades its script or its
// production asks for, then units, items, merges, pickups and at most one
// building a turn, each against what its script wants plus what the enemy
// and its waiting groups add.
#pragma once

#include <cstdint>

#include "scripting/ai_state/ai_state.h"

inline constexpr int AI_REQUESTED_ITEMS = 28;
inline constexpr int AI_TRAINED_TYPES = 96;  // unit types below the buildings

// What a search for a unit to give an order to found: the unit, or (unit 0)
// why there is none, with the type or upgrade the reason names.
struct AiSearch {
  uint32_t unit = 0;
  int32_t code = 0;
  int32_t value = 0;
};

// Codes of AiFindProducer (and of the researcher, maker and builder
// searches, which use the first of them).
inline constexpr int32_t AI_NONE_IDLE = 0;
inline constexpr int32_t AI_SHORT_A = 1;
inline constexpr int32_t AI_NONE_OWNED = 2;
inline constexpr int32_t AI_TYPE_MISSING = 3;
inline constexpr int32_t AI_UPGRADE_NEEDED = 4;
inline constexpr int32_t AI_MERGE_TYPE = 5;
inline constexpr int32_t AI_PICKUP_TYPE = 6;
// AiFindResearcher's own: the upgrade is under research, or at its maximum.
inline constexpr int32_t AI_RESEARCHING = 4;
inline constexpr int32_t AI_AT_MAXIMUM = 5;

void AiUpgrade(int player);
AiSearch AiFindResearcher(int player, int32_t upgrade);

void AiProduce(int player);
AiSearch AiFindProducer(int player, int32_t type, uint32_t resume);
int32_t AiCountTraining(int player, int32_t type);
int32_t AiCountBuilding(int player, int32_t type);
// 0 a unit was sent to an item, 1 no base unit free, 2 no item for the
// type, 3 no item in sight.
int32_t AiPickupItem(int player, int32_t type);
void AiProduceItems(int player, int32_t (&requests)[AI_REQUESTED_ITEMS]);
AiSearch AiFindItemMaker(int player, uint32_t resume, int32_t item);
AiSearch AiFindBuilder(int player, int32_t type, AiPoint site, uint32_t resume);
int32_t AiSpecialUnitNeed(int player);
int32_t AiTransportShortfall(int player);
int32_t AiTransportsNeeded(int player, int32_t group);
int32_t AiTransportGroupMembers(int player, int32_t group);
// One merge toward a merged type (35, 38, 45 or 43).
void AiMerge(int player, int32_t type);

// The resource A the player may spend: resource A less what expansion holds back.
int64_t AiAvailableA(int player);
