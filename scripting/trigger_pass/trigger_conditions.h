// The 49 condition codes of a trigger and the command kind a unit is doing.
#pragma once

#include <cstdint>

#include "scripting/triggers/trigger_block.h"

// True when the condition holds. Conditions 15 and 23 write their own
// parameters. A parameter that names no team, location, trigger, counter,
// player, type or upgrade makes the condition false.
bool TriggerTestCondition(TriggerCondition& condition);

// 16 + the magic kind a casting unit (order group 18) holds, else 62.
uint32_t UnitCommandKind(uint32_t unit);
