// fenhold's answers to the engine library's calls into the program (the hook
// table of w95_lib/app): the screen set-up of every mode set and the loaders'
// fatal archive report; what the unit loaders take of the setup file; the
// world's calls into the renderer (its fog shading); the frame's unit passes
// and drawers; and the session state a map load reads.
#pragma once

// Window thread, at start-up before the engine starts.
void InstallLibraryHooks();

// The loaders' fatal path as fenhold answers it: the box's caption becomes
// message line `captionLine` (unless it is -1), then the archive and member
// of the process-wide reader are reported. Never returns on the game thread.
void FenholdFatalArchiveReport(int captionLine);
