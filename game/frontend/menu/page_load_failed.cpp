#include "game/frontend/menu/front_end_calls.h"
#include "game/frontend/menu/menu_pages.h"
#include "game/session/game_state_flags.h"
#include "w95_lib/archive/archive_fatal.h"

void PageLoadFailed() {
  // The others learn of the drop before the box stops this machine's game.
  if (MultiplayerGameRunning()) FrontEndCall(&FrontEndCalls::dropOut);
  FatalArchiveReport();
}
