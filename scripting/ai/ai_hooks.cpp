/*
 * Wraps each optional callback in a function that counts the call, then forwards it or gives a
 * fixed answer while the entry is empty: true for the skirmish script, 0 for both scenario
 * numbers, -1 for the team.
 */
#include "scripting/ai/ai_hooks.h"

#include "scripting/ai_state/ai_state.h"

AiHooks gAiHooks;
AiHookCalls gAiHookCalls;

bool AiUsesSkirmishScript() {
  ++gAiHookCalls.usesSkirmishScript;
  return gAiHooks.usesSkirmishScript ? gAiHooks.usesSkirmishScript() : true;
}

void AiScenarioNumbers(int32_t* first, int32_t* second) {
  ++gAiHookCalls.scenarioNumbers;
  *first = 0;
  *second = 0;
  if (gAiHooks.scenarioNumbers) gAiHooks.scenarioNumbers(first, second);
}

int32_t AiTriggerTeamOfUnit(uint32_t unit) {
  ++gAiHookCalls.triggerTeamOfUnit;
  return gAiHooks.triggerTeamOfUnit ? gAiHooks.triggerTeamOfUnit(unit) : -1;
}


void AiSetDisabled(int player, int32_t value) {
  ++gAiHookCalls.setDisabled;
  // An out-of-range player changes nothing, though the call is still counted.
  if (player >= 0 && player < AI_PLAYER_COUNT) gAiState.disabled[player] = value;
}

void AiHooksReset() {
  gAiHooks = AiHooks{};
  gAiHookCalls = AiHookCalls{};
}
