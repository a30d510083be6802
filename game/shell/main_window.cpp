#include "game/shell/main_window.h"

#include <atomic>
#include <cstdio>

#include "game/shell/game_state_flags.h"
#include "game/shell/game_thread.h"
#include "platform/cp949/cp949.h"
#include "platform/win/win.h"
#include "w95_lib/app/app_context.h"

using namespace plat;

std::atomic<HWND> gLobbyTargetWindow{0};
bool gResumeFocus = true;

namespace {

bool TakesNothing(uint32_t, WPARAM, LPARAM) { return false; }
bool NoKeyDown(uint8_t) { return false; }
void Nothing() {}
void NothingFor(HWND) {}
void NoComposition(WPARAM, LPARAM) {}
void NoCreateGame(HWND, uintptr_t) {}
void NoUpdate(HWND, LPARAM) {}
void NoNotify(HWND, WPARAM, LPARAM) {}

constexpr MainWindowHooks kDefaults{
    .InputHandleMessage = TakesNothing,
    .InputKeyDown = NoKeyDown,
    .VideoRequestStop = Nothing,
    .PaintBlack = NothingFor,
    .DisplayRestoreIfLost = Nothing,
    .ImeComposition = NoComposition,
    .NetMenuOpen = Nothing,
    .CreateGameWindowCreate = NoCreateGame,
    .LaunchNetGame = Nothing,
    .ReplaySaveOpen = Nothing,
    .ReplayListOpen = Nothing,
    .RunUpdateProgram = NoUpdate,
    .LobbySocketNotify = NoNotify,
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

}  // namespace

MainWindowHooks gMainWindowHooks = kDefaults;

void MainWindowHooksReset() { gMainWindowHooks = kDefaults; }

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
  if (hooks.InputHandleMessage(message, wParam, lParam)) {
    if (MoviePlaying() && hooks.InputKeyDown(kScanEscape)) hooks.VideoRequestStop();
    return 0;
  }

  switch (message) {
    case WM_DESTROY:
      if (hwnd == gAppContext.mainWindow) PostQuitMessage(0);
      break;
    case WM_PAINT:
      if (MoviePlaying()) {
        hooks.PaintBlack(hwnd);
        return 0;
      }
      break;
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
        hooks.DisplayRestoreIfLost();
      }
      break;
    case WM_SETCURSOR:
      // The library draws its own cursor; the window shows none.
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
      switch (lParam) {
        case 0:
          SuspendGameThreadForWindow();
          hooks.CreateGameWindowCreate(hwnd, gAppContext.instance);
          break;
        case 1:
        case 3:
          ResumeGameThreadFromWindow();
          break;
        case 2:
          SuspendGameThreadForWindow();
          hooks.LaunchNetGame();
          break;
      }
      break;
    case WM_USER_REPLAY_WINDOWS:
      switch (lParam) {
        case 0:
          SuspendGameThreadForWindow();
          hooks.ReplaySaveOpen();
          break;
        case 1:
        case 3:
          ResumeGameThreadFromWindow();
          break;
        case 2:
          SuspendGameThreadForWindow();
          hooks.ReplayListOpen();
          break;
      }
      break;
    case WM_USER_LOBBY_SOCKET:
      hooks.LobbySocketNotify(hwnd, wParam, lParam);
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
