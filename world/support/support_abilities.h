// The innate abilities some unit types carry, worked by the world without
// orders: "Support mana" units pass mana to nearby allies and "Healing(Cure)"
// units heal the most valued wounded ally nearby, each acting on one tick in
// 16; the spells themselves are cast through the casting rule, whose costs
// and effects apply.
#pragma once

#include <cstdint>

// Bits of a type's innate-ability word (UnitTypeRecord::abilityFlags).
inline constexpr uint32_t INNATE_SUPPORT_MANA = 1u << 2;
inline constexpr uint32_t INNATE_MORALE = 1u << 3;
inline constexpr uint32_t INNATE_CURE = 1u << 4;
// Bits of a type's self-target word (UnitTypeRecord::targetFlags): what
// others may do to units of the type.
inline constexpr uint32_t TARGET_MAY_BE_HEALED = 1u << 4;
inline constexpr uint32_t TARGET_RAISED_BY_MORALE = 1u << 10;

// The magic kinds the support abilities cast.
inline constexpr int32_t MAGIC_HEALING = 40;
inline constexpr int32_t MAGIC_MANA_SUPPORT = 42;
inline constexpr int32_t MAGIC_MORALE = 43;

// The unit's "Support mana" or "Healing(Cure)" step; the unit tick calls it
// every tick, just before the state handler. A unit acts when its slot
// number and the tick number agree modulo 16.
void UnitSupportTick(uint32_t unit);
