#include "game/session/computer_players_install.h"

#include "game/session/game_state_flags.h"
#include "game/session/game_type_calls.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "scripting/ai/ai_hooks.h"
#include "scripting/ai/ai_producers.h"
#include "scripting/ai/ai_schedule.h"
#include "scripting/ai/ai_targets.h"
#include "scripting/ai_state/ai_state.h"
#include "scripting/triggers/trigger_block.h"
#include "world/combat/combat_hooks.h"
#include "world/state/shared_checksum.h"
#include "world/units/unit_pool.h"

void ComputerPlayersInstall() {
  gSessionCalls.aiTick = AiTick;
  gSessionCalls.computerPlayersStart = AiStartPlayers;
  gGameTypeCalls.aiBuildProducerIndex = AiBuildProducerIndex;
  gCombatHooks.aiReportAttack = AiReportAttack;
  // The players' block is the same on every machine of a game.
  SharedChecksumAddBlock(&gAiState, sizeof gAiState);
  // Games with other machines and games set up in the room run the shared
  // skirmish script; campaign stages and loaded scenario maps run their own.
  gAiHooks.usesSkirmishScript = [] { return gMultiplayer.load() != 0 || gLocalGame != 0; };
  gAiHooks.scenarioNumbers = [](int32_t* first, int32_t* second) {
    *first = gScenarioBlock.stageNumber;
    *second = gScenarioBlock.playerCount;
  };
  // Trigger teams name their members by unit number (the pool offset over
  // the record size).
  gAiHooks.triggerTeamOfUnit = [](uint32_t unit) { return TriggerTeamOfUnit(unit / UNIT_RECORD_SIZE); };
}

void ComputerPlayersResume() {
  AiReloadScripts();
  AiBuildProducerIndex();
}
