// Reading the per-player, per-type bonus tables that upgrade levels raise.
// The tables hold players 0-7 only: owners 8 and above get no bonus.
#pragma once

#include <cstdint>

#include "world/state/map_header_block.h"

// The tables some rule reads.
inline constexpr int BONUS_MAX_HP = 0;
inline constexpr int BONUS_MAX_MP = 1;
inline constexpr int BONUS_ATTACK = 2;
inline constexpr int BONUS_DEFENSE = 3;
inline constexpr int BONUS_ATTACK_DELAY = 5;  // attack-delay reduction
inline constexpr int BONUS_RANGE = 6;
inline constexpr int BONUS_SIGHT = 8;
inline constexpr int BONUS_DETECTION = 12;  // 1 or more: the type detects

// Table `table`'s entry for the owner and type; 0 for owners 8 and above and
// for numbers outside the tables.
inline int32_t UpgradeBonusFor(int table, uint32_t owner, uint32_t type) {
  if (table < 0 || table >= UPGRADE_BONUS_TABLE_COUNT || owner >= PLAYER_COUNT ||
      type >= static_cast<uint32_t>(UNIT_TYPE_COUNT))
    return 0;
  return gMapHeaderBlock.upgradeBonus[table][owner][type];
}
