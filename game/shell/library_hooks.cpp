#include "game/shell/library_hooks.h"

#include "game/shell/main_window.h"
#include "game/shell/screen_setup.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_fatal.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/input_hook.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/movie/movie_player.h"
#include "w95_lib/text/text_tables.h"

void FenholdFatalArchiveReport(int captionLine) {
  if (captionLine >= 0) gAppContext.caption = gMessageLines.Line(static_cast<uint32_t>(captionLine));
  ArchiveFatalReport();
}

void InstallLibraryHooks() {
  gLibHooks.ScreenSetupForMode = ScreenSetupForMode;
  gLibHooks.FatalArchiveReport = FenholdFatalArchiveReport;
  // Every keyboard and mouse message is offered to the input hook first.
  gMainWindowHooks.InputHandleMessage = InputHandleMessage;
  gMainWindowHooks.InputKeyDown = InputKeyDown;
  // While a movie plays the main window paints black; its input hook's stop
  // request reaches the player here.
  gMainWindowHooks.PaintBlack = PaintBlack;
  gMainWindowHooks.VideoRequestStop = VideoRequestStop;
  gMainWindowHooks.DisplayRestoreIfLost = DisplayRestoreIfLost;
}
