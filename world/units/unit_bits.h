// Named bits of a unit record's flag words and state word, as the rules read
// and write them.
#pragma once

#include <cstdint>

#include "world/orders/state_numbers.h"  // the state word's bits

// life
inline constexpr uint32_t LIFE_IN_PLAY = 1u << 0;
inline constexpr uint32_t LIFE_BUILDER_INSIDE = 1u << 1;
inline constexpr uint32_t LIFE_DEAD = 1u << 2;
inline constexpr uint32_t LIFE_HOLD_POSITION = 1u << 3;
inline constexpr uint32_t LIFE_SUMMONED = 1u << 4;
inline constexpr uint32_t LIFE_EFFECT_5 = 1u << 5;
inline constexpr uint32_t LIFE_EFFECT_6 = 1u << 6;
inline constexpr uint32_t LIFE_OUT_OF_WORLD = 1u << 7;
inline constexpr uint32_t LIFE_SHIELDED = 1u << 8;
inline constexpr uint32_t LIFE_DEFENCE_MARK = 3u << 10;
inline constexpr uint32_t LIFE_DEFENCE_MARK_STEP = 1u << 10;
inline constexpr uint32_t LIFE_MORALE = 1u << 12;
inline constexpr uint32_t LIFE_EFFECT_17 = 1u << 17;
inline constexpr uint32_t LIFE_TRANSFORMED = 1u << 18;
inline constexpr uint32_t LIFE_EFFECT_27 = 1u << 27;  // in transit through a portal
inline constexpr uint32_t LIFE_UNATTACKABLE = 1u << 29;
// The status effects that stop a unit's tick.
inline constexpr uint32_t LIFE_STATUS_EFFECTS = LIFE_EFFECT_5 | LIFE_EFFECT_6 | LIFE_EFFECT_17;

// selection
inline constexpr uint32_t SELECTION_GROUP = 0xF;  // control group 1-15, 0 none
inline constexpr uint32_t SELECTION_SELECTED = 1u << 7;

// flashTimer: the tint a unit or building is drawn with
inline constexpr uint32_t TINT_ON = 1u << 1;
inline constexpr uint32_t TINT_RED = 1u << 7;  // else blue

// status
inline constexpr uint32_t STATUS_BERRIES = 1u << 0;           // carries or gathers berries
inline constexpr uint32_t STATUS_SECOND_RESOURCE = 1u << 1;   // gathers the second resource
inline constexpr uint32_t STATUS_LOADED = 1u << 2;            // carrying a load
inline constexpr uint32_t STATUS_CHASING = 1u << 3;
inline constexpr uint32_t STATUS_BUSY = 1u << 4;
inline constexpr uint32_t STATUS_IDLE = 1u << 5;
inline constexpr uint32_t STATUS_CLOAK = 1u << 6;
inline constexpr uint32_t STATUS_FADING = 1u << 7;  // a dying unit fading out
inline constexpr uint32_t STATUS_REVIVE = 1u << 9;  // a dying unit that lives again next step
inline constexpr uint32_t STATUS_HIT_DELIVERED = 1u << 10;  // the hit of the current swing has landed
inline constexpr uint32_t STATUS_NO_MANA_REGEN = 1u << 11;
inline constexpr uint32_t STATUS_CANNOT_MOVE = 1u << 12;
inline constexpr uint32_t STATUS_NO_HP_REGEN = 1u << 13;
inline constexpr uint32_t STATUS_TOGGLES = 0xFu << 14;
inline constexpr uint32_t STATUS_TOGGLE_MANA = 1u << 15;
inline constexpr uint32_t STATUS_HASTE = 1u << 16;
inline constexpr uint32_t STATUS_AVATAR_SLOT = 0xFu << 18;
inline constexpr uint32_t STATUS_RESPAWNS = 1u << 22;  // comes back after its death

// toggles
inline constexpr uint32_t TOGGLE_CLOAKED = 1u << 7;

// abilities
inline constexpr uint32_t ABILITY_TAKES_ITEMS = 1u << 1;
inline constexpr uint32_t ABILITY_WANDERS = 1u << 4;
inline constexpr uint32_t ABILITY_ATTACKS = 1u << 5;
inline constexpr uint32_t ABILITY_TRANSPORT = 1u << 10;
inline constexpr uint32_t ABILITY_MERGE = 1u << 11;
inline constexpr uint32_t ABILITY_TRANSFORM = 1u << 17;
inline constexpr uint32_t ABILITY_TRANSFORM_BACK = 1u << 27;

// orderFlags
inline constexpr uint32_t ORDER_FLAG_BUILDING_ATTACK = 1u << 31;

// moveFlags
inline constexpr uint32_t MOVE_STRAIGHT_LINE = 2;

// Type numbers the rules name.
inline constexpr int32_t FIRST_BUILDING_TYPE = 96;
inline constexpr bool IsMainBuildingType(int32_t t) { return t == 96 || t == 112 || t == 128 || t == 144; }

// The kind of building types.
inline constexpr int32_t UNIT_KIND_BUILDING = 2;
