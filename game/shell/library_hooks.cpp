#include "game/shell/library_hooks.h"

#include "game/shell/screen_setup.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_fatal.h"
#include "w95_lib/text/text_tables.h"

void FenholdFatalArchiveReport(int captionLine) {
  if (captionLine >= 0) gAppContext.caption = gMessageLines.Line(static_cast<uint32_t>(captionLine));
  ArchiveFatalReport();
}

void InstallLibraryHooks() {
  gLibHooks.ScreenSetupForMode = ScreenSetupForMode;
  gLibHooks.FatalArchiveReport = FenholdFatalArchiveReport;
}
