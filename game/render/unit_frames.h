// Which sprite frame shows a unit (types 0-95): the drawing rule of each
// state, and the action, animation step and direction column that rule
// picks from the unit's load, facing and animation fields. Pure look-ups
// into the type's animation block; nothing here draws.
#pragma once

#include <cstdint>

#include "world/orders/state_numbers.h"
#include "world/records/unit_type_record.h"
#include "world/units/unit_record.h"

enum class UnitDrawRule : uint8_t {
  kNone,  // not drawn
  kStanding,
  kMoving,
  kAttacking,
  kLoadedMoving,
  kGathering,
  kRepairing,
  kWorking,
  kGlowRedBlue,
  kGlowGreenBlue,
  kMovingNoBerries,
  kBerryGathering,
};

// The rule of a state word's code; codes past 137 have none.
UnitDrawRule UnitDrawRuleOf(uint32_t state);

// The actions of a unit's animation block.
inline constexpr int32_t ACTION_GUARD = 0;
inline constexpr int32_t ACTION_MOVE = 1;
inline constexpr int32_t ACTION_ATTACK = 2;
inline constexpr int32_t ACTION_DEATH = 3;
inline constexpr int32_t ACTION_BERRY_GATHER = 4;
inline constexpr int32_t ACTION_MOVE_NO_BERRIES = 5;
inline constexpr int32_t ACTION_MOVE_BERRIES = 6;
inline constexpr int32_t ACTION_GATHER_NO_BERRIES = 7;
inline constexpr int32_t ACTION_GATHER_BERRIES = 8;
inline constexpr int32_t ACTION_REPAIR = 9;
inline constexpr int32_t ACTION_MOVE_NO_WATER = 10;
inline constexpr int32_t ACTION_MOVE_WATER = 11;
inline constexpr int32_t ACTION_GATHER_NO_WATER = 12;
inline constexpr int32_t ACTION_GATHER_WATER = 13;

// Steps index a 64-entry step table.
inline constexpr int32_t UNIT_STEP_COUNT = 64;

// A chosen frame: the store index of its sprite (-1: nothing is drawn),
// whether it is drawn mirrored, and what chose it.
struct UnitFrame {
  int32_t sprite = -1;
  bool mirrored = false;
  int32_t action = -1;  // whose sprites are drawn
  int32_t step = 0;
  int32_t column = 0;  // 1-8; 0 for the sixteen-facing walk
};

// Direction column (1-8) and mirroring of a facing 1-8 for the type's
// direction mode (9: five columns, facings 6-8 mirrored; else eight). False
// for a facing outside 1-8.
bool UnitDirectionColumn(const UnitTypeRecord& type, uint32_t facing, int32_t& column, bool& mirrored);

// The frame of `spriteAction`'s sprites at `seqAction`'s step `step` in
// `dirAction`'s column for the facing. Nothing (sprite -1) when the type has
// no sprites for the action, the step is outside the step table, the facing
// outside 1-8 or the frame outside the action's sprites.
UnitFrame UnitActionFrame(uint32_t type, int32_t spriteAction, int32_t seqAction, int32_t dirAction, int32_t step,
                          uint32_t facing);

// The Standing rule at `step`; `loaded` picks the carrying frame (gathering
// with berries or the second resource) where the type has it.
UnitFrame UnitStandingFrame(const UnitRecord& unit, int32_t step, bool loaded);

// The frame of a living unit (or a dying one still drawn as a body) by its
// state: the state rule, or the bypass of a unit whose state word has bit
// 30 set. A unit that is not drawn gets sprite -1.
UnitFrame UnitBodyFrame(const UnitRecord& unit);
// Whether the unit's state word takes the bypass of the state table.
bool UnitBypassesStateRule(const UnitRecord& unit);
