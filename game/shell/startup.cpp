#include "game/shell/startup.h"

#include <cstdio>
#include <cstdlib>

#include "w95_lib/members/content_members.h"
#include "game/shell/engine.h"
#include "game/session/game_state_flags.h"
#include "game/shell/game_thread.h"
#include "game/shell/game_version.h"
#include "game/shell/main_window.h"
#include "game/shell/startup_texts.h"
#include "multiplayer/skin/menu_text_table.h"
#include "platform/win/accelerators.h"
#include "platform/win/cursor.h"
#include "platform/win/desktop.h"
#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/single_instance.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/services/cpu_features.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/services/window_requests.h"
#include "w95_lib/text/line_fill.h"
#include "w95_lib/text/text_tables.h"

using namespace plat;

namespace {

// Held until the process ends.
SingleInstanceLock gInstanceLock;
std::string gInstanceNameForTests;

void ExitNow() { std::_Exit(MainWindowFatalShown() ? 1 : 0); }

const char* MessageLine(int n) { return gMessageLines.Line(static_cast<uint32_t>(n)); }

// The text tables stay loaded until start-up or exit returns.
struct TextTablesHeld {
  ~TextTablesHeld() {
    FreeMessageLines();
    MenuTextTableFree();
  }
};
void (*gStuckGameThreadExit)() = ExitNow;

// The window thread holds the game thread while it waits for messages, as long
// as the program is inactive and no multiplayer game runs; it lets go of
// exactly what it held.
bool gHeldByPump = false;

void BeforeWait() {
  if (!gAppContext.active.load(std::memory_order_acquire) &&
      gAppContext.gameThreadRunning.load(std::memory_order_acquire) && !MultiplayerGameRunning()) {
    GameThreadSuspend();
    gHeldByPump = true;
  }
}

void AfterWait() {
  if (gHeldByPump) {
    gHeldByPump = false;
    GameThreadResume();
  }
}

// Refuses to start when another copy runs: the information box with message
// line 14 and the caption; true when this copy may go on.
bool TakeSingleInstanceLock(const std::string& caption) {
  const std::string name =
      gInstanceNameForTests.empty() ? InstanceLockName(MessageLine(kLineInstanceName), GameFolder()) : gInstanceNameForTests;
  if (gInstanceLock.Acquire(name) == SingleInstanceLock::Result::Held) return true;
  gInstanceLock.Release();
  std::string text = FillLine(MessageLine(kLineAlreadyRunning), {caption});
  MessageBox(0, text, caption, MB_OK | MB_ICONINFORMATION);
  return false;
}

// A start-up failure shown through the main window's fatal box.
void ReportStartupFailure(int line, const std::string& caption) {
  gAppContext.messageText = MessageLine(line);
  gAppContext.caption = caption;
  ReportFatalMessage();
}

}  // namespace

void SetStuckGameThreadExit(void (*endProcess)()) { gStuckGameThreadExit = endProcess ? endProcess : ExitNow; }

void SetInstanceLockNameForTests(std::string name) { gInstanceNameForTests = std::move(name); }

std::string InstanceLockName(std::string_view base, const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) absolute = folder;
  // 64-bit FNV-1a: the lock's name has room for little more than a hundred
  // bytes, which a long folder path would overflow.
  std::filesystem::path normal = absolute.lexically_normal();
  if (!normal.has_filename()) normal = normal.parent_path();
  uint64_t digest = 0xCBF29CE484222325ull;
  for (const char c : normal.string()) {
    digest ^= static_cast<uint8_t>(c);
    digest *= 0x100000001B3ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  return std::string(base) + " " + hex;
}

void RunMessagePump() {
  SetWaitHooks(WaitHooks{BeforeWait, AfterWait});
  // GetMessage, not a look followed by a wait: with nothing waiting, the
  // wait source's descriptors are polled once, by the wait itself.
  MSG msg{};
  for (;;) {
    const bool more = GetMessage(&msg, 0, 0, 0);
    if (!TranslateAccelerator(gAppContext.acceleratorWindow, gAppContext.acceleratorTable, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (!more) break;
  }
  SetWaitHooks({});
  AfterWait();
}

int StartupRun(const ProgramParts& parts, uintptr_t instance, int showCommand) {
  // 1. The texts every later step shows come first. Without them start-up
  // goes on, and every text reads as empty.
  LoadTextTables(content::kTextArchive, content::kMessageLinesMember);
  MenuTextTableLoad(content::kTextArchive, content::kMenuTextMember);
  TextTablesHeld texts;
  const std::string caption = MessageLine(kLineCaption);
  // What the engine library and the main window call in the program.
  if (parts.installHooks) parts.installHooks();

  // 2. One copy at a time.
  if (!TakeSingleInstanceLock(caption)) return 0;

  // 3-4. The chat views are controls of our own window system, so there is no
  // library to load; the launch fields were read from the command line before
  // the window system started (main), so a refused line needs no display.

  // 5. The window class, named as the caption; without the text tables the
  // caption is empty, and the class still needs a name.
  gAppContext.instance = instance;
  WNDCLASS wc;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainWindowProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hInstance = instance;
  wc.lpszClassName = caption.empty() ? std::string("fenhold") : caption;
  if (!RegisterClass(wc)) return 0;

  // 6. The main window: a visible top-most pop-up over the whole desktop.
  gAppContext.screenWidth = 800;
  gAppContext.screenHeight = 600;
  gAppContext.screenDepth = 16;
  HWND main = CreateWindowEx(WS_EX_TOPMOST, wc.lpszClassName, caption, WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0, 0,
                             DesktopWidth(), DesktopHeight(), 0, 0, instance, nullptr);
  if (!main) return 0;
  gAppContext.mainWindow = main;
  SetPrimaryWindow(main);
  ShowWindow(main, showCommand);
  UpdateWindow(main);
  SetFocus(main);
  GetWindowRect(main, &gAppContext.windowRect);
  GetClientRect(main, &gAppContext.clientRect);
  gAppContext.displayRect = gAppContext.windowRect;
  // The program only learns that it is the active application from the
  // backend; until then it counts as active, as a freshly shown window is.
  gAppContext.active.store(true, std::memory_order_release);

  // 7. A mouse always counts as present here; the processor test stays.
  if (!CpuHasMmx()) {
    ReportStartupFailure(kLineNoMmx, caption);
    return 1;
  }

  // 8. The version.
  gGameVersion.store(GameVersionRead(), std::memory_order_release);

  // 9. The engine.
  if (!EngineStart(main)) {
    EngineShutdown();
    return 1;
  }
  gAppContext.engineReady.store(true, std::memory_order_release);

  // 10. The game thread. 11. Raising the window thread's priority is left to
  // the system scheduler here: an ordinary process may not raise it.
  if (!StartGameThread(parts.gameProgram)) {
    EngineShutdown();
    return 1;
  }

  // 12.
  gLobbyTargetWindow = 0;
  const Rect& display = gAppContext.displayRect;
  SetCursorPos(display.left + display.width() / 2, display.top + display.height() / 2);

  // 13.
  RunMessagePump();

  // 14. The game thread ends first: it is asked to stop, every send still
  // waiting for the window thread returns, and it is joined.
  if (SuspensionGate* gate = GameThreadGate()) gate->RequestStop();
  EndMessageService();
  const bool gameThreadEnded = GameThreadTerminateAtExit(kGameThreadExitBound);
  if (!gameThreadEnded) gStuckGameThreadExit();
  gAppContext.engineReady.store(false, std::memory_order_release);
  SocketsShutdown();
  EngineShutdown();
  // A game thread that would not end may still read the stores.
  if (gameThreadEnded && parts.releaseBoot) parts.releaseBoot();
  gInstanceLock.Release();
  // After a fatal box the program ends with a failure status, so a script or
  // a shell that started it sees that it failed.
  return MainWindowFatalShown() ? 1 : 0;  // the text tables go last, as start-up returns
}
