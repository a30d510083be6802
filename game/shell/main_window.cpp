#include "game/shell/main_window.h"

#include <atomic>
#include <cstdio>

#include "game/shell/front_end_handover.h"
#include "game/session/game_state_flags.h"
#include "game/shell/game_thread.h"
#include "game/shell/lobby_socket_notify.h"
#include "platform/cp949/cp949.h"
#include "platform/win/cursor.h"
#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/input_hook.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/movie/movie_player.h"

using namespace plat;

std::atomic<HWND> gLobbyTargetWindow{0};
bool gResumeFocus = true;

namespace {

void NoComposition(WPARAM, LPARAM) {}
void NoUpdate(HWND, LPARAM) {}

// What a closing front-end window does: clear the hand-over flag, then resume.
void ClosesAtOnce() {
  gFrontEndBusy.store(0, std::memory_order_release);
  ResumeGameThreadFromWindow();
}
void ClosesAtOnceFor(HWND, uintptr_t) { ClosesAtOnce(); }

constexpr MainWindowHooks kMainWindowDefaults{
    .ImeComposition = NoComposition,
    .NetMenuOpen = ClosesAtOnce,
    .CreateGameWindowCreate = ClosesAtOnceFor,
    .LaunchNetGame = ClosesAtOnce,
    .ReplaySaveOpen = ClosesAtOnce,
    .ReplayListOpen = ClosesAtOnce,
    .RunUpdateProgram = NoUpdate,
};

constexpr uint8_t kScanEscape = 1;

bool MoviePlaying() { return gAppContext.moviePlaying.load(std::memory_order_acquire) != 0; }

std::atomic<bool> gFatalShown{false};

// The fatal boxes: minimise, show the text, close. The game thread that sent
// the request is asked to stop, so its send ends it instead of returning.
// The text also goes to the terminal, and the program ends with a failure.
void FatalBox(HWND hwnd, const std::string& text) {
  gFatalShown.store(true, std::memory_order_release);
  const std::string caption = plat::cp949::ToUtf8(gAppContext.caption);
  std::fprintf(stderr, "fenhold: %s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ",
               plat::cp949::ToUtf8(text).c_str());
  std::fflush(stderr);
  CloseWindow(hwnd);
  MessageBox(hwnd, text, gAppContext.caption, MB_OK | MB_ICONWARNING);
  PostMessage(hwnd, WM_CLOSE, 0, 0);
  if (SuspensionGate* gate = GameThreadGate()) gate->RequestStop();
}

// The windows of the network navigation (WM_USER+8) and the replay windows
// (WM_USER+9): lParam 0 and 2 open one with the game thread suspended, 1 and
// 3 resume the game thread.
struct Navigation {
  uint32_t message;
  void (*open[2])(HWND owner);  // for lParam 0 and 2
};
const Navigation kNavigations[] = {
    {WM_USER_NET_NAVIGATION,
     {[](HWND owner) { gMainWindowHooks.CreateGameWindowCreate(owner, gAppContext.instance); },
      [](HWND) { gMainWindowHooks.LaunchNetGame(); }}},
    {WM_USER_REPLAY_WINDOWS,
     {[](HWND) { gMainWindowHooks.ReplaySaveOpen(); }, [](HWND) { gMainWindowHooks.ReplayListOpen(); }}},
};

void Navigate(HWND hwnd, uint32_t message, LPARAM choice) {
  for (const Navigation& n : kNavigations) {
    if (n.message != message) continue;
    if (choice == 0 || choice == 2) {
      SuspendGameThreadForWindow();
      n.open[choice / 2](hwnd);
    } else if (choice == 1 || choice == 3) {
      ResumeGameThreadFromWindow();
    }
  }
}

}  // namespace

MainWindowHooks gMainWindowHooks = kMainWindowDefaults;

void MainWindowHooksReset() { gMainWindowHooks = kMainWindowDefaults; }

const MainWindowHooks& MainWindowHooksDefaults() { return kMainWindowDefaults; }

void MainWindowStateReset() {
  gLobbyTargetWindow = 0;
  gResumeFocus = true;
  gFatalShown.store(false, std::memory_order_release);
}

bool MainWindowFatalShown() { return gFatalShown.load(std::memory_order_acquire); }

void SuspendGameThreadForWindow() {
  gResumeFocus = false;
  gAppContext.gameThreadRunning.store(false, std::memory_order_release);
  GameThreadSuspend();
}

void ResumeGameThreadFromWindow() {
  gAppContext.gameThreadRunning.store(true, std::memory_order_release);
  GameThreadResume();
  gResumeFocus = true;
}

LRESULT MainWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  const MainWindowHooks& hooks = gMainWindowHooks;
  if (InputHandleMessage(message, wParam, lParam)) {
    if (MoviePlaying() && InputKeyDown(kScanEscape)) VideoRequestStop();
    return 0;
  }

  switch (message) {
    case WM_DESTROY:
      if (hwnd == gAppContext.mainWindow) PostQuitMessage(0);
      break;
    case WM_PAINT:
      // The window has no background of its own: what a closed or moved
      // window uncovers on it turns black, as the network windows' desktop
      // is, instead of keeping that window's picture. The game thread draws
      // its frames and pages over it again whenever it draws.
      PaintBlack(hwnd);
      return 0;
    case WM_CLOSE:
      // During a multiplayer game an inactive program is not closed from
      // outside: the window comes back instead.
      if (MultiplayerGameRunning() && !gAppContext.active.load(std::memory_order_acquire)) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        SetFocus(hwnd);
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      if (MoviePlaying()) return 1;
      break;
    case WM_ACTIVATEAPP:
      gAppContext.active.store(wParam != 0, std::memory_order_release);
      if (wParam != 0 && gAppContext.engineReady.load(std::memory_order_acquire) && gResumeFocus) {
        SetFocus(hwnd);
        DisplayRestoreIfLost();
      }
      break;
    case WM_SETCURSOR:
      // The library draws its own cursor; the window shows none.
      SetCursor(0);
      return 1;
    case WM_IME_SETCONTEXT:
      return 0;
    case WM_IME_COMPOSITION:
      hooks.ImeComposition(wParam, lParam);
      break;
    case WM_USER_FATAL_FILE_ERROR:
      FatalBox(hwnd, FatalFileErrorText(gAppContext));
      break;
    case WM_USER_FATAL_MESSAGE:
      FatalBox(hwnd, gAppContext.messageText);
      break;
    case WM_USER_SUSPEND_GAME:
      SuspendGameThreadForWindow();
      hooks.NetMenuOpen();
      break;
    case WM_USER_RESUME_GAME:
      ResumeGameThreadFromWindow();
      break;
    case WM_USER_RUN_UPDATE:
      hooks.RunUpdateProgram(hwnd, lParam);
      break;
    case WM_USER_NET_NAVIGATION:
    case WM_USER_REPLAY_WINDOWS:
      Navigate(hwnd, message, lParam);
      break;
    case WM_USER_LOBBY_SOCKET:
      LobbySocketNotify(hwnd, wParam, lParam);
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
