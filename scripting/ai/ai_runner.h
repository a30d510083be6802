// Runs a computer player's compiled script: from its first record to its
// end, once per turn, setting the parameters its decision steps read and
// choosing branches by the game's situation.
#pragma once

#include <cstdint>

// Records one run may execute (a LOAD_SCENARIO counts as one): a script
// whose jumps loop, or that loads itself over and over, still ends its run.
inline constexpr int32_t AI_RUN_RECORD_LIMIT = 10'000;


// Runs the player's script once; nothing when its script member is -1.
void AiRunScript(int player);
// Executes record `pc` of the player's script and sets `pc` to the record
// to run next.
void RunAiScriptRecord(int player, int32_t& pc);
