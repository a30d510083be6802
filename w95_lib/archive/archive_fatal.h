// The loaders' fatal path: a loader that cannot go on without the member it
// asked gArchiveReader for reports that archive and member to the main window,
// which shows the fatal box and ends the program.
#pragma once

// The loaders' call: hands over to the program's FatalArchiveReport hook
// (w95_lib/app/lib_hooks.h). `captionLine` is the text-table line for the
// box's caption, or -1 to keep the caption gAppContext holds.
void FatalArchiveReport(int captionLine = -1);

// What the hook does once the caption is set: copies gArchiveReader's archive
// path and member index into gAppContext's failing file name and number and
// sends ReportFatalFileError. On the game thread it does not return.
void ArchiveFatalReport();
