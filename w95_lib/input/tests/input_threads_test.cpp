// The ring between a window thread and a game thread: order and pairing with
// pointer contexts under load and resets, the game thread's waits woken by the
// hook, and a close while the game thread waits for input. Run under
// ThreadSanitizer by `make tsan`.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/win/desktop.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/null_backend.h"
#include "platform/win/styles.h"
#include "platform/win/suspension_gate.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "w95_lib/input/tests/input_fixture.h"

namespace {

using namespace plat;
using inputtest::At;
using inputtest::ClickContexts;
using inputtest::Key;

class InputThreads : public inputtest::InputFixture {
 protected:
  static void WaitUntilGameThreadWaits() {
    while (!InputGameThreadWaiting()) std::this_thread::yield();
  }
};

constexpr uint32_t kSentinel = 0xFF;

TEST_F(InputThreads, EventsKeepTheirOrderAndClicksTheirContextsThroughDropsAndResets) {
  constexpr int kClicks = 5000;
  std::atomic<bool> finished{false};
  std::thread window([&] {
    for (int i = 1; i <= kClicks; ++i) {
      ClickContexts::SetLive(i);
      InputHandleMessage(i % 2 ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, At(i, 0));
      if (i % 7 == 0) InputHandleMessage(WM_CHAR, 'a', Key(0x1E));
    }
    // A reset may empty the ring after any event, so the end is told until it is heard.
    while (!finished.load()) {
      InputQueueKey(kSentinel);
      std::this_thread::yield();
    }
  });

  int lastClick = 0, clicks = 0;
  for (int taken = 0;; ++taken) {
    InputNextEvent();
    const CurrentInputEvent& e = gInputState.current;
    if (e.kind == kInputEventKey) {
      if (e.keyValue == kSentinel) {
        finished = true;
        break;
      }
      EXPECT_EQ(e.keyValue, uint32_t{'a'} << 8);
      continue;
    }
    ++clicks;
    EXPECT_GT(e.x, lastClick) << "clicks come in order";
    EXPECT_EQ(ClickContexts::popped, e.x) << "each click comes with its own context";
    lastClick = e.x;
    if (taken % 97 == 0) InputReset();
  }
  window.join();
  EXPECT_GT(clicks, 0);
  EXPECT_EQ(ClickContexts::Waiting(), 0u) << "no context is left without its click";
}

TEST_F(InputThreads, TheWaitsOfTheGameThreadAreWokenByTheHook) {
  InputHandleMessage(WM_LBUTTONDOWN, 0, At(1, 1));
  InputHandleMessage(WM_MBUTTONDOWN, 0, At(1, 1));
  uint8_t key = 0;
  std::thread game([&] {
    InputWaitButtonsUp();
    key = InputWaitKey();
  });
  WaitUntilGameThreadWaits();
  InputHandleMessage(WM_LBUTTONUP, 0, At(1, 1));
  InputHandleMessage(WM_MBUTTONUP, 0, At(1, 1));
  // The buttons wait ends with a reset; what comes after it is kept.
  while (ClickContexts::Resets() == 0) std::this_thread::yield();
  InputHandleMessage(WM_RBUTTONDOWN, 0, At(2, 2));
  InputHandleMessage(WM_KEYDOWN, VK_ESCAPE, Key(0x01));
  game.join();
  EXPECT_EQ(key, 0x01);
}

TEST_F(InputThreads, AStopEndsTheGameThreadWhileItWaitsForInput) {
  SuspensionGate gate;
  std::atomic<bool> stopped{false};
  std::thread game([&] {
    ScopedWaitGate installed(&gate);
    try {
      InputNextEvent();
    } catch (const GameThreadStop&) {
      stopped = true;
    }
  });
  WaitUntilGameThreadWaits();
  gate.RequestStop();
  game.join();
  EXPECT_TRUE(stopped.load());
  EXPECT_FALSE(InputGameThreadWaiting());
  InputPostKey(1);  // nothing left to wake
  EXPECT_TRUE(InputEventPending());
}

// The main window of a window system on the null backend offers every message
// to the hook; the test's thread is the window thread.
LRESULT MainProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (InputHandleMessage(message, wParam, lParam)) return 0;
  if (message == WM_DESTROY) PostQuitMessage(0);
  if (message == WM_USER + 7) DeliverCloseRequest();
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(InputThreads, ClosingTheWindowWhileTheGameThreadWaitsForInputEndsCleanly) {
  NullBackend backend;
  WindowSystemInit(backend);
  WNDCLASS wc;
  wc.lpfnWndProc = MainProc;
  wc.lpszClassName = "InputMain";
  ASSERT_TRUE(RegisterClass(wc));
  const HWND main = CreateWindowEx(0, "InputMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0, 0, nullptr);
  ASSERT_NE(main, 0u);
  SetPrimaryWindow(main);
  SetFocus(main);

  SuspensionGate gate;
  std::atomic<uint32_t> firstKey{0};
  std::atomic<bool> stopped{false};
  std::thread game([&] {
    ScopedWaitGate installed(&gate);
    try {
      firstKey = InputWaitKey();
      // The game asks the window to close, then waits for more input.
      PostMessage(main, WM_USER + 7, 0, 0);
      InputWaitKey();
    } catch (const GameThreadStop&) {
      stopped = true;
    }
  });
  WaitUntilGameThreadWaits();
  DeliverKeyInput(WM_KEYDOWN, 'Q', Key(0x10));
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // After the pump the window thread ends the game thread and joins it.
  gate.RequestStop();
  game.join();
  WindowSystemShutdown();
  EXPECT_EQ(firstKey.load(), 0x10u);
  EXPECT_TRUE(stopped.load());
  EXPECT_FALSE(IsWindow(main));
}

}  // namespace
