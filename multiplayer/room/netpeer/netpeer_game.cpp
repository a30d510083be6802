#include "multiplayer/room/netpeer/netpeer_game.h"

#include "game/replay/headless_game.h"
#include "game/session/game_loop.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/session_calls.h"
#include "platform/clock/manual_clock.h"
#include "w95_lib/input/input_state.h"
#include "world/runner/scenario.h"
#include "world/state/map_header_block.h"
#include "world/state/shared_checksum.h"

namespace {

struct Play {
  uint32_t slot = 0;
  uint32_t ticks = 0;
  NetpeerGameResult result;
};
Play gNetpeerPlay;

}  // namespace

NetpeerGameResult NetpeerPlay(const RoomSettings& settings, uint32_t localSlot, uint32_t ticks) {
  gNetpeerPlay = Play{localSlot, ticks, {}};
  // Every reading of the clock is one tick interval on: each pass of the
  // loop steps once, however loaded the machine.
  plat::ScopedManualClock clock(0, 45);
  ReplayHeadlessLoader();
  ScenarioTypes(ScenarioOptions{});
  if (!LoadSavedGame(settings.mapPath, 0, plat::fs::Origin::kOutside)) {
    gNetpeerPlay.result.error = MapContainerError();
    return gNetpeerPlay.result;
  }
  ReplayHeadlessCalls(false);
  gRoomSettings = settings;
  gSessionCalls.roomLocalSlot = [] { return static_cast<int32_t>(gNetpeerPlay.slot); };
  gSessionCalls.gameInput = [] {
    if (gMapHeaderBlock.tick + 1 >= gNetpeerPlay.ticks) gInputState.quitRequest = 1;
  };
  gSessionCalls.recordViewport = [] {
    gNetpeerPlay.result.tick = gMapHeaderBlock.tick;
    gNetpeerPlay.result.checksum = SharedStateChecksum();
  };
  GameStateFlagsReset();
  InputStateReset();
  gLocalGame = 1;
  GamePlayerSetup(true);
  RunGameLoop();
  gSessionCalls = {};
  gNetpeerPlay.result.ok = true;
  return gNetpeerPlay.result;
}
