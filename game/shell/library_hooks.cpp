#include "game/shell/library_hooks.h"

#include "game/session/map_container_hooks.h"
#include "game/shell/game_state_flags.h"
#include "game/shell/screen_setup.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_fatal.h"
#include "w95_lib/text/text_tables.h"
#include "world/types/type_loader_hooks.h"

void FenholdFatalArchiveReport(int captionLine) {
  if (captionLine >= 0) gAppContext.caption = gMessageLines.Line(static_cast<uint32_t>(captionLine));
  ArchiveFatalReport();
}

void InstallLibraryHooks() {
  gLibHooks.ScreenSetupForMode = ScreenSetupForMode;
  gLibHooks.FatalArchiveReport = FenholdFatalArchiveReport;
  // The unit loaders read and flip the setup's sprite-set word and save the
  // setup after a flip.
  gTypeLoaderHooks.spriteSetWord = SetupSpriteSetWord();
  gTypeLoaderHooks.setupDataWrite = SetupDataWrite;
  // A map loaded for a network game keeps the local player the room chose.
  gMapContainerHooks.multiplayerGame = [] { return gMultiplayer.load(std::memory_order_acquire) != 0; };
}
