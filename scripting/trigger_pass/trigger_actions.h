// The actions of triggers, codes 0-121. Every action reports success: an
// action whose parameters name nothing is done without effect.
#pragma once

#include <cstdint>

#include "scripting/triggers/trigger_block.h"

bool TriggerRunAction(TriggerAction& action);

// Gives `unit` command `kind` (0-61) at the target unit and point, queued or
// replacing its pending request. A dead unit and kinds above 61 get nothing.
void TriggerIssueCommand(int32_t kind, uint32_t unit, uint32_t target, int32_t x, int32_t y, bool queued);

// The player's trigger score = value, its four other score counters 0.
void ScoreSet(int32_t player, int32_t value);
