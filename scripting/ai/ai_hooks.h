// What the computer players ask of their neighbours that this layer cannot
// reach itself: the kind of game and the scenario numbers (the session
// knows them) and the trigger teams (the trigger module keeps them). Every
// entry is counted on each call, so that tests see which were asked
// for, and does nothing (or answers the neutral value) until it is filled.
#pragma once

#include <cstdint>
#include "platform/records/table_entries.h"

struct AiHooks {
  // True in a multiplayer game, a skirmish or a flag game: those run the
  // shared skirmish script; other games run their scenario's scripts.
  bool (*usesSkirmishScript)() = nullptr;
  // The scenario block's first and second numbers, which choose the member
  // of a scenario game's scripts.
  void (*scenarioNumbers)(int32_t* first, int32_t* second) = nullptr;
  // The trigger team a unit belongs to, or -1 for none.
  int32_t (*triggerTeamOfUnit)(uint32_t unit) = nullptr;
};
TABLE_ENTRIES(AiHooks, usesSkirmishScript, scenarioNumbers, triggerTeamOfUnit)
extern AiHooks gAiHooks;

struct AiHookCalls {
  uint64_t usesSkirmishScript = 0, scenarioNumbers = 0, triggerTeamOfUnit = 0, setDisabled = 0;
};
extern AiHookCalls gAiHookCalls;

bool AiUsesSkirmishScript();
void AiScenarioNumbers(int32_t* first, int32_t* second);
int32_t AiTriggerTeamOfUnit(uint32_t unit);

// The entry by which trigger actions switch a player's decision steps off
// (1) and on (0); counted with the hooks.
void AiSetDisabled(int player, int32_t value);

// Empties the table and the counts (tests, a new session).
void AiHooksReset();
