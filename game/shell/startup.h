// The program's start-up and exit on the window thread: text lines, the
// single-instance lock, the main window, the engine, the game thread, the
// message pump, then the way out. Runs on whatever backend the window system
// was started with (Qt in the program, the null backend in tests). What it
// calls in the rest of the program comes as parts, so start-up, the main
// window and the game thread stand apart from the game they run (WinMain,
// win_main.h, hands over the game's own).
#pragma once

#include <chrono>
#include <filesystem>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/shell/game_thread.h"

struct ProgramParts {
  // Fills the engine library's and the main window's calls into the
  // program, after the text tables and before the single-instance check.
  void (*installHooks)();
  // The game thread's program, unless a test has put its own
  // (SetGameThreadProgram).
  GameThreadProgram gameProgram;
  // Frees what boot loaded, at exit once the game thread has ended.
  void (*releaseBoot)();
};

// Start-up and exit. Returns 0 when the program is already running or the
// window cannot be registered or created, 1 after a start-up failure that was
// reported, and after the message pump has ended and everything is shut
// down 0, or 1 when a fatal box was shown. When the game thread does not end
// within `kGameThreadExitBound` after the pump, the process is ended at once
// with exit code 0. Any part may be null (nothing is called for it; without a
// game program the game thread asks the window to close at once).
int StartupRun(const ProgramParts& parts, uintptr_t instance, int showCommand);

inline constexpr std::chrono::milliseconds kGameThreadExitBound{3000};

// How the process is ended when the game thread does not end in time (tests
// replace it; nullptr puts back the immediate exit with code 0).
void SetStuckGameThreadExit(void (*endProcess)());
// The single-instance lock's name for tests that run start-up side by side
// in several processes (empty: the name below, as the program uses).
void SetInstanceLockNameForTests(std::string name);
// The single-instance lock's name: `base` (message line 225) and a digest of
// the game folder's absolute, normalised path. Two copies of one folder turn
// each other away; copies in other folders (a second installation, tests
// side by side) do not.
std::string InstanceLockName(std::string_view base, const std::filesystem::path& folder);

// The message pump: runs until WM_QUIT has been dispatched. While the program
// is not the active application and no multiplayer game runs, the game thread
// is held around every wait for messages.
void RunMessagePump();
