#include "game/session/front_end_game_start.h"

#include "game/commands/transport/transport_game.h"
#include "game/frontend/menu/front_end_calls.h"
#include "game/session/game_loop.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/room_settings.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/software_cursor.h"

namespace {
constexpr int32_t kBusyCursor = 13;
}  // namespace

void FrontEndMenuState() {
  gMultiplayer.store(0, std::memory_order_release);
  // A loaded saved game of a local game leaves the flag set; the next choice
  // (a campaign stage, a saved campaign game) must not take it over.
  gLocalGame = 0;
  gHumanCount = 1;
  GameTransport().SetLead(0);
}

bool FrontEndLoadRoomMap() {
  GameScreenSetup();
  CursorSetImage(kBusyCursor);
  char path[sizeof gRoomSettings.mapPath + 1] = {};
  for (size_t i = 0; i < sizeof gRoomSettings.mapPath && gRoomSettings.mapPath[i] != '\0'; ++i) path[i] = gRoomSettings.mapPath[i];
  return LoadSavedGame(path, 0);
}

void FrontEndGameRun() {
  FrontEndCall(&FrontEndCalls::imeNonNative);
  CursorSetImage(0);
  CursorShow();
  InputReset();
  RunGameLoop();
}
