// fenhold's answers to the calls the engine library and the main window make
// into the program: the screen set-up of every mode set, the loaders' fatal
// archive report, and the main window's handling while a movie plays and when
// the program becomes active again.
#pragma once

// Window thread, at start-up before the engine starts.
void InstallLibraryHooks();

// The loaders' fatal path as fenhold answers it: the box's caption becomes
// message line `captionLine` (unless it is -1), then the archive and member
// of the process-wide reader are reported. Never returns on the game thread.
void FenholdFatalArchiveReport(int captionLine);
