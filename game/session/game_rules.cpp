/*
 * Connects the rules modules by filling shared tables of function pointers, so that the loop, map
 * loading and game-type set-up can call them without including them. The trigger services are
 * lambdas without captures that read the game's globals at each call, so they follow later changes
 * of outcome and scenario.
 */
#include "game/session/game_rules.h"

#include "game/frontend/results/score_totals.h"
#include "game/session/computer_players_install.h"
#include "game/session/game_state_flags.h"
#include "game/session/game_type_calls.h"
#include "game/session/game_types.h"
#include "game/session/map_container_hooks.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/trigger_pass/trigger_services.h"
#include "scripting/triggers/trigger_block.h"
#include "world/effects/magic_effect.h"
#include "world/effects/weapon_shots.h"
#include "world/map_objects/map_objects.h"
#include "world/rules/unit_levels.h"
#include "world/services/game_hooks.h"

void GameRulesInstall() {
  WeaponShotsInstall();
  MagicEffectsPlugIn();
  MapObjectsInstallItemHooks();
  UnitLevelRulesInstall();

  TriggerBlockShareInChecksum();
  gSessionCalls.triggerPass = TriggerPass;
  gSessionCalls.triggerFramePass = TriggerFramePassOfTick;
  gMapContainerHooks.triggerStateClear = TriggerClearRuntime;
  gGameTypeCalls.triggerClearRuntime = TriggerClearRuntime;
  gGameTypeCalls.triggerBlockReset = TriggerBlockReset;
  TriggerServices& s = gTriggerServices;
  s.gameOver = [] { return gGameDecided != 0; };
  s.gameResult = [] { return GameResult; };
  // With `over` false only the flag is cleared and GameResult keeps its value. The loop tests the
  // flag after the whole tick, so CheckVictory and the later steps still run.
  s.setGameOver = [](bool over, uint32_t result) {
    gGameDecided = over ? 1 : 0;
    if (over) GameResult = result;
  };
  // The size is the same constant however short the text is.
  s.objectivesText = [](uint32_t* size) {
    *size = SCENARIO_OBJECTIVES_SIZE;
    return gScenarioBlock.objectives;
  };
  s.playerScoreTotal = [](int32_t p) { return PlayerScoreTotal(static_cast<uint32_t>(p)); };
  gGameTypeCalls.playerStatsClear = PlayerStatsClear;

  gWorldGameHooks.fogOption = SetupFogOption;
  GameTypesInstall();
  ComputerPlayersInstall();
}
