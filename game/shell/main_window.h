// The one main window of the game and its procedure. It fills the desktop as a
// top-most pop-up; the library's input hook sees every message first; the
// private messages below are how the game thread and the library ask for what
// only the window thread may do.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/replay/replay_window_message.h"  // WM_USER_REPLAY_WINDOWS (+9)
#include "platform/win/win_types.h"
#include "w95_lib/services/window_requests.h"
#include "platform/records/table_entries.h"

// Private messages of the main window besides those of window_requests.h
// (WM_USER+1 fatal file error, +3 fatal message, +4 suspend, +5 resume).
constexpr uint32_t WM_USER_RUN_UPDATE = plat::WM_USER + 6;      // lParam: the program's parameters
constexpr uint32_t WM_USER_NET_NAVIGATION = plat::WM_USER + 8;  // lParam 0 Create Game, 1/3 resume, 2 launch
constexpr uint32_t WM_USER_LOBBY_SOCKET = plat::WM_USER + 101;  // the lobby connection's notifications

plat::LRESULT MainWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);

// The window that receives the lobby connection's notifications (0 none).
extern std::atomic<plat::HWND> gLobbyTargetWindow;

// 1 unless the game thread is suspended for a front-end window; activation
// restores the display only while it is 1.
extern bool gResumeFocus;

// What the procedure calls in modules the shell does not link: the input
// method, the network, lobby and replay windows and the update program. The
// library's own parts (the input hook, the movie player, the display) are
// called directly. Every entry has a default, so the shell's tests run
// without those modules; the program fills every entry at start-up.
//
// A front-end window opens with the game thread suspended and resumes it when
// it closes. The default for each stands for a window that closes at once: the
// game thread is let go again, so it never stays held with nobody to wake it
// while the player's input piles up unread.
struct MainWindowHooks {
  void (*ImeComposition)(plat::WPARAM wParam, plat::LPARAM lParam);
  void (*NetMenuOpen)();
  void (*CreateGameWindowCreate)(plat::HWND owner, uintptr_t instance);
  void (*LaunchNetGame)();
  void (*ReplaySaveOpen)();
  void (*ReplayListOpen)();
  void (*RunUpdateProgram)(plat::HWND window, plat::LPARAM parameters);
};
// The defaults: each window closes at once.
const MainWindowHooks& MainWindowHooksDefaults();
TABLE_ENTRIES_DEFAULTS(MainWindowHooks, MainWindowHooksDefaults(), ImeComposition, NetMenuOpen, CreateGameWindowCreate, LaunchNetGame, ReplaySaveOpen, ReplayListOpen, RunUpdateProgram)
extern MainWindowHooks gMainWindowHooks;
void MainWindowHooksReset();

// The procedure's suspend and resume, each with its flags: suspend = resume-focus
// 0, game-thread-running 0, hold the game thread; resume = running 1, let it go,
// resume-focus 1.
void SuspendGameThreadForWindow();
void ResumeGameThreadFromWindow();

// Resets the window's state (tests).
void MainWindowStateReset();

// Whether a fatal box was shown: the program then ends with a failure status.
bool MainWindowFatalShown();
