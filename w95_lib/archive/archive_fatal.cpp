/*
 * Passes a loader's failure to the program's hook and records which archive member failed.
 */
#include "w95_lib/archive/archive_fatal.h"

#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/services/window_requests.h"

void FatalArchiveReport(int captionLine) { gLibHooks.FatalArchiveReport(captionLine); }

void ArchiveFatalReport() {
  // The reader keeps both values after Close, so a failed open still names its member.
  gAppContext.failingFileName = gArchiveReader.ArchivePath();
  gAppContext.failingFileNumber = gArchiveReader.MemberIndex();
  ReportFatalFileError();
}
