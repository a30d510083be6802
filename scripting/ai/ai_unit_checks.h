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
