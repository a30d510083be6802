/*
 * Prepares the process-wide settings, hooks and calls for a game without a window: one routine for
 * loading maps, one for the running session.
 */
#include "game/replay/headless_game.h"

#include "game/commands/command_state.h"
#include "game/commands/transport/transport_game.h"
#include "game/commands/transport_calls.h"
#include "game/replay/replay_install.h"
#include "game/replay/replay_player.h"
#include "game/session/computer_players_install.h"
#include "game/session/game_types.h"
#include "game/session/map_container_hooks.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "game/ui/panel/avatar_limits.h"

void ReplayHeadlessLoader() {
  SetupDataReset();
  gSetupData.gameSpeed = 0;
  // The reset comes before the assignments, which it would otherwise undo.
  MapContainerHooksReset();
  gMapContainerHooks.fileTimeNow = [] { return uint64_t{133'000'000'000'000'000}; };
  gMapContainerHooks.tilesetStage = [](int32_t, std::string&) { return true; };
  gMapContainerHooks.replayTribe = ReplayTribe;
}

void ReplayHeadlessCalls(bool replay) {
  // All clearing is done before the first install that follows the transport's resets, so that
  // nothing an installer sets up is wiped again.
  gSessionCalls = {};
  CommandTransportReset();
  CommandStateReset();
  TransportLaterReset();
  TransportInstall();
  GameTypesInstall();
  ComputerPlayersInstall();
  AvatarLimitsInstall();
  if (replay) ReplayCoreInstall();
}
