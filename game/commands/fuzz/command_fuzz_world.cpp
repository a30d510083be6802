/*
 * Sets up a small fixed world for command records to act on, and finds units in it by walking the
 * live list. The choices are constant apart from the network flag, so two builds start alike. The
 * finders rely on CommandFuzzWorld having run.
 */
#include "game/commands/fuzz/command_fuzz_world.h"

#include "game/commands/command_state.h"
#include "game/commands/transport_calls.h"
#include "game/session/game_loop.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_choices.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "w95_lib/input/input_state.h"
#include "world/fog/fog_of_war.h"
#include "world/runner/scenario.h"
#include "world/runner/scenario_kinds.h"
#include "world/services/game_hooks.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_table.h"

void CommandFuzzWorld(bool network) {
  ScenarioRun run;
  run.options.seed = 3;
  run.options.units = 48;
  run.options.size = 32;
  ScenarioChoose(run.options, "items");
  UpgradeTableReset();
  ScenarioBuild(run);
  // These globals outlive a run, so what one run left behind must be cleared or the next would
  // start differently.
  gSessionCalls = {};
  TickStepsReset();
  CommandTransportReset();
  CommandStateReset();
  GameStateFlagsReset();
  InputStateReset();
  gScenarioBlock = {};
  gWorldGameHooks.fogOption = [] { return uint32_t{1}; };  // fog of war on
  // Exactly one of the two flags is set, so outside playback CommandGameKind gives 1 or 2.
  gMultiplayer = network ? 1 : 0;
  gLocalGame = network ? 0 : 1;
  for (uint32_t p = 0; p < 8; ++p) {
    gPlayerSlots.types[p] = static_cast<int32_t>(p < 3 ? SLOT_HUMAN : SLOT_COMPUTER);
    gPlayerLeaveResult[p] = 0;
  }
  gPlayerSlots.userPlayer = 0;
  // Must match the three slots set to SLOT_HUMAN above.
  gHumanCount = 3;
  // A waiting state that names player 2 as out of credit, so votes can act.
}

uint32_t CommandFuzzUnit(uint32_t p, uint32_t n) {
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    if (UnitAt(u).owner == p && UnitAt(u).type < 96 && n-- == 0) return u;
  return 0;
}

uint32_t CommandFuzzBuilding(uint32_t p) {
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    if (UnitAt(u).owner == p && UnitAt(u).type >= 96) return u;
  return 0;
}
