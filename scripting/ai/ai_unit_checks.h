// Small checks the computer players' steps share.
#pragma once

#include <cstdint>

#include "scripting/ai_state/ai_state.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_record.h"
#include "world/update/player_counts.h"

inline bool AiValidPlayer(int p) { return p >= 0 && p < AI_PLAYER_COUNT; }
inline bool AiValidType(int32_t t) { return t >= 0 && t < UNIT_TYPE_COUNT; }
// State 1: standing idle.
inline bool AiIdle(const UnitRecord& u) { return (u.state & 0x00FFFFFF) == 1; }
inline int32_t AiStrength(const UnitRecord& u) { return u.hp + u.op + u.dp; }
// A divisor n + 1; one that wrapped to 0 counts as 1.
inline int32_t AiDivisor(int32_t n) { return n + 1 == 0 ? 1 : n + 1; }
// The player's supply used is within 5 of its cap.
inline bool AiNearCap(int p) { return gSupplyUsed[p] >= gMapHeaderBlock.supplyCap[p] - 5; }

// Behaviour groups the steps look for: standing idle and building.
inline constexpr uint32_t AI_GROUP_STANDING = 1;
inline constexpr uint32_t AI_GROUP_BUILDING = 7;
// The unit type's target flag for units a transport can load.
inline constexpr uint32_t AI_TARGET_LOADABLE = 4;
// The four tribes' builder unit types.
inline constexpr int32_t AI_BUILDER_TYPES[] = {0, 16, 32, 48};
// Entries in each of a unit type's lists (producible types, items, needs).
inline constexpr uint32_t AI_TYPE_LIST_CAPACITY = 16;
// Command flags of a unit type: attacks, and can be built.
inline constexpr uint32_t AI_COMMAND_ATTACK = 0x20;
inline constexpr uint32_t AI_COMMAND_BUILDABLE = 0x40;
// Magic flags that make a unit type an attacker.
inline constexpr uint32_t AI_ATTACKING_MAGIC = 0x7242;
// Pixels within which a threat and a defender are matched.
inline constexpr int32_t AI_THREAT_RANGE = 256;
