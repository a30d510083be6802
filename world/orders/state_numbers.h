// The numbers of the unit states (bits 0-23 of a unit's state word) and the
// two flag bits the word carries beside them. The numbers are stored in maps
// and saved games and compared by triggers and computer players, so they are
// fixed values. Numbers without a name here have no behaviour.
#pragma once

#include <cstdint>

inline constexpr uint32_t STATE_COUNT = 138;  // states 0-137

// Bits of the state word above the number.
inline constexpr uint32_t STATE_KILL_REQUEST = 0x10000000;  // the next tick turns it into a death
inline constexpr uint32_t STATE_HOLD_RUNS = 0x40000000;     // a hold counts down

inline constexpr uint32_t STATE_IDLE = 1;
inline constexpr uint32_t STATE_WANDER = 2;
inline constexpr uint32_t STATE_CHASE = 3;
inline constexpr uint32_t STATE_ATTACK = 4;
inline constexpr uint32_t STATE_PICKUP_START = 5;
inline constexpr uint32_t STATE_PICKUP_WALK = 6;
inline constexpr uint32_t STATE_MOVE_START = 8;
inline constexpr uint32_t STATE_MOVE_ARRIVE = 9;
inline constexpr uint32_t STATE_MOVE_WALK = 10;
inline constexpr uint32_t STATE_ITEM_START = 12;
inline constexpr uint32_t STATE_ITEM_USE = 13;
inline constexpr uint32_t STATE_ITEM_WALK = 14;
inline constexpr uint32_t STATE_REPAIR_START = 16;
inline constexpr uint32_t STATE_REPAIR_WORK = 17;
inline constexpr uint32_t STATE_REPAIR_WALK = 18;
inline constexpr uint32_t STATE_FOLLOW_START = 20;
inline constexpr uint32_t STATE_GOTO_POINT = 21;
inline constexpr uint32_t STATE_FOLLOW_WALK = 22;
inline constexpr uint32_t STATE_FOLLOW_WAIT = 23;
inline constexpr uint32_t STATE_ATTACK_ORDER = 28;
inline constexpr uint32_t STATE_ATTACK_ORDERED = 29;
inline constexpr uint32_t STATE_ATTACK_ORDERED_CHASE = 30;
inline constexpr uint32_t STATE_ATTACK_MOVE = 31;  // never stored: its handler runs from 28
inline constexpr uint32_t STATE_ATTACK_MOVE_FIGHT = 32;
inline constexpr uint32_t STATE_ATTACK_MOVE_WALK = 33;
inline constexpr uint32_t STATE_ATTACK_MOVE_CHASE = 34;
inline constexpr uint32_t STATE_BUILD_START = 35;
inline constexpr uint32_t STATE_BUILD_CONSTRUCT = 36;
inline constexpr uint32_t STATE_BUILD_WALK = 37;
inline constexpr uint32_t STATE_GATHER_START = 40;
inline constexpr uint32_t STATE_GATHER_HARVEST = 41;
inline constexpr uint32_t STATE_GATHER_TO_RESOURCE = 42;
inline constexpr uint32_t STATE_GATHER_DROP = 43;
inline constexpr uint32_t STATE_GATHER_RETURN = 44;
inline constexpr uint32_t STATE_GATHER_WAIT = 45;
inline constexpr uint32_t STATE_PATROL_START = 53;
inline constexpr uint32_t STATE_PATROL_BACK = 55;
inline constexpr uint32_t STATE_PATROL_OUT = 56;
inline constexpr uint32_t STATE_PATROL_FIGHT_BACK = 57;
inline constexpr uint32_t STATE_PATROL_FIGHT_OUT = 58;
inline constexpr uint32_t STATE_LOAD_START = 60;
inline constexpr uint32_t STATE_LOAD_BOARD = 61;
inline constexpr uint32_t STATE_LOAD_FETCH = 62;
inline constexpr uint32_t STATE_LOAD_APPROACH = 63;
inline constexpr uint32_t STATE_UNLOAD = 65;
inline constexpr uint32_t STATE_UNLOADING = 66;
inline constexpr uint32_t STATE_UNLOAD_WALK = 67;
inline constexpr uint32_t STATE_INSIDE = 69;
inline constexpr uint32_t STATE_STEP_ASIDE = 72;
inline constexpr uint32_t STATE_STEPPING = 73;
inline constexpr uint32_t STATE_RESEARCH_START = 77;
inline constexpr uint32_t STATE_RESEARCH = 78;
inline constexpr uint32_t STATE_TRAIN_START = 80;  // 80, 81, 130 and 131 run in the building tick
inline constexpr uint32_t STATE_TRAINING = 81;
inline constexpr uint32_t STATE_REMOTE_GATHER_START = 83;
inline constexpr uint32_t STATE_REMOTE_HARVEST = 84;
inline constexpr uint32_t STATE_REMOTE_TO_RESOURCE = 85;
inline constexpr uint32_t STATE_REMOTE_WAIT = 86;
inline constexpr uint32_t STATE_REMOTE_SEND = 88;
inline constexpr uint32_t STATE_REMOTE_BUILD_START = 90;
inline constexpr uint32_t STATE_REMOTE_BUILD = 91;
inline constexpr uint32_t STATE_REMOTE_BUILD_WALK = 92;
inline constexpr uint32_t STATE_MERGE_START = 95;
inline constexpr uint32_t STATE_MERGING = 96;
inline constexpr uint32_t STATE_MERGE_WALK = 97;
inline constexpr uint32_t STATE_CAST_START = 100;
inline constexpr uint32_t STATE_CAST = 101;
inline constexpr uint32_t STATE_CAST_APPROACH = 102;
inline constexpr uint32_t STATE_PORTAL = 108;
inline constexpr uint32_t STATE_TRANSFORM = 110;
inline constexpr uint32_t STATE_TRANSFORM_BACK = 111;
inline constexpr uint32_t STATE_TAKE_START = 115;
inline constexpr uint32_t STATE_TAKE = 116;
inline constexpr uint32_t STATE_TAKE_WALK = 117;
inline constexpr uint32_t STATE_RESPAWN_WAIT = 119;  // stored with the kill request; never dispatched
inline constexpr uint32_t STATE_REMOTE_REPAIR_START = 125;
inline constexpr uint32_t STATE_REMOTE_REPAIR = 126;
inline constexpr uint32_t STATE_REMOTE_REPAIR_WALK = 127;
inline constexpr uint32_t STATE_ITEM_MAKE_START = 130;
inline constexpr uint32_t STATE_ITEM_MAKING = 131;
inline constexpr uint32_t STATE_USE_ITEM_START = 135;
inline constexpr uint32_t STATE_USE_ITEM = 136;
inline constexpr uint32_t STATE_USE_ITEM_WALK = 137;
