/*
 * Tests the message layer: queue order and filters, timers, accelerators, key state, modal loops,
 * message boxes, focus and activation. Many tests create logged windows, pump away the messages of
 * their creation, clear gSeen, act, pump again and compare what gSeen collected. Timer tests
 * advance clock_ instead of waiting. Two window procedures defined here report through globals
 * that outlive a test, so gDepth and gModalTrail are reset before they are checked.
 */
#include <gtest/gtest.h>

#include "platform/clock/manual_clock.h"
#include "platform/win/tests/win_fixture.h"

namespace {

using namespace plat;
using wintest::gSeen;
using wintest::MakeChild;
using wintest::MakePopup;
using wintest::Seen;

class Messages : public wintest::WinFixture {
 protected:
  void SetUp() override {
    WinFixture::SetUp();
    // gSeen is shared by all the tests, so entries from the previous one must go.
    gSeen.clear();
    wintest::RegisterLoggingClass();
  }
  ScopedManualClock clock_{1000};
};

// Sends on the window thread call the procedure at once, also from inside it.
int gDepth = 0;
// Each WM_USER call adds one to the result of the call nested in it. Starting from w = 4, the
// calls see 4, 3, 2, 1 and 0 and return 5, 4, 3, 2 and 1, so both the result and gDepth come to 5.
LRESULT Recursive(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m == WM_USER) {
    ++gDepth;
    return w == 0 ? 1 : 1 + SendMessage(h, WM_USER, w - 1, 0);
  }
  return DefWindowProc(h, m, w, l);
}

TEST_F(Messages, SendsOnTheWindowThreadAreDirectAndReentrant) {
  WNDCLASS wc;
  wc.lpfnWndProc = Recursive;
  wc.lpszClassName = "Rec";
  RegisterClass(wc);
  HWND h = CreateWindowEx(0, "Rec", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  gDepth = 0;
  EXPECT_EQ(SendMessage(h, WM_USER, 4, 0), 5);
  EXPECT_EQ(gDepth, 5);
  EXPECT_EQ(SendMessage(h + 1000, WM_USER, 4, 0), 0) << "no window, no call";
}

TEST_F(Messages, QueueOrderIsPostsThenQuitThenPaintThenTimers) {
  HWND h = MakePopup(0, 0, 100, 100);
  PumpWaiting();  // the first paint
  gSeen.clear();
  SetTimer(h, 5, 10, nullptr);
  // The timer is due and the window invalid before anything is posted, so order of arrival alone
  // would put them first. The expected list shows that the kind of message decides: the quit,
  // requested last, still comes ahead of the paint and the timer.
  clock_->Advance(10);
  InvalidateRect(h, nullptr, false);
  PostMessage(h, WM_USER + 1, 0, 0);
  PostMessage(h, WM_USER + 2, 0, 0);
  PostQuitMessage(3);

  std::vector<uint32_t> order;
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    DispatchMessage(&msg);
    // Stops at 11 messages, so that a paint or timer that keeps coming back fails the comparison
    // instead of hanging the test.
    if (order.size() > 10) break;
  }
  std::vector<uint32_t> expected = {WM_USER + 1, WM_USER + 2, WM_QUIT, WM_PAINT, WM_TIMER};
  EXPECT_EQ(order, expected);
}

TEST_F(Messages, FiltersByWindowTreeAndRange) {
  HWND a = MakePopup(0, 0, 10, 10);
  HWND child = MakeChild(a, 1, 0, 0, 5, 5);
  HWND b = MakePopup(0, 0, 10, 10);
  PumpWaiting();
  PostMessage(b, WM_USER + 1, 0, 0);
  PostMessage(child, WM_USER + 2, 0, 0);
  PostMessage(a, WM_USER + 3, 0, 0);
  MSG msg;
  // The message for b is the oldest but lies outside a's tree, so the filter must pass over it and
  // leave it queued.
  ASSERT_TRUE(PeekMessage(&msg, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2u) << "a window's filter takes its children's messages";
  // Window 0 means any window, so here the range alone selects. PM_NOREMOVE leaves the message in
  // place, and the unfiltered call that follows must go back to the older one for b.
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER + 3, WM_USER + 3, PM_NOREMOVE));
  EXPECT_EQ(msg.hwnd, a);
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);
}

TEST_F(Messages, PumpEndsAtQuitWithItsCode) {
  HWND h = MakePopup(0, 0, 10, 10);
  PostMessage(h, WM_USER, 0, 0);
  PostQuitMessage(7);
  int code = -1;
  // PumpWaiting returns false when it meets the quit and stores its code; -1 beforehand shows that
  // the 7 was really written.
  EXPECT_FALSE(PumpWaiting(&code));
  EXPECT_EQ(code, 7);
  EXPECT_TRUE(PumpWaiting()) << "the quit is delivered once";
}

TEST_F(Messages, ClosingDestroysThroughTheDefaultProcedure) {
  HWND h = MakePopup(0, 0, 10, 10);
  SetPrimaryWindow(h);
  // The request names no window, so it goes to the primary one set above. Nothing in the test
  // destroys the window directly; handling the close has to do it.
  DeliverCloseRequest();
  PumpWaiting();
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(Messages, AnUnansweredPaintIsNotRepeated) {
  HWND h = MakePopup(0, 0, 10, 10);
  PumpWaiting();
  gSeen.clear();
  InvalidateRect(h, nullptr, true);
  // Both invalidations fall before the pump and must merge into a single WM_PAINT.
  InvalidateRect(h, nullptr, true);
  PumpWaiting();
  EXPECT_EQ(gSeen, (std::vector<Seen>{{h, WM_PAINT}}));
  ShowWindow(h, SW_HIDE);
  gSeen.clear();
  InvalidateRect(h, nullptr, true);
  PumpWaiting();
  EXPECT_TRUE(gSeen.empty()) << "hidden windows are not painted";
}

TEST_F(Messages, AWindowDestroyedWhileItWaitsForAPaintLeavesTheOthersTheirs) {
  HWND kept = MakePopup(0, 0, 10, 10);
  HWND gone = MakePopup(20, 0, 10, 10);
  PumpWaiting();
  // The window to be destroyed is invalidated both before and after the other one, so its removal
  // must clear its own pending paint without losing the paint that kept is owed.
  InvalidateRect(gone, nullptr, false);
  InvalidateRect(kept, nullptr, false);
  InvalidateRect(gone, nullptr, false);
  DestroyWindow(gone);
  gSeen.clear();
  PumpWaiting();
  EXPECT_EQ(gSeen, (std::vector<Seen>{{kept, WM_PAINT}}));
}

uintptr_t gTimerProcId = 0;
void TimerCallback(HWND, uint32_t, uintptr_t id, uint32_t) { gTimerProcId = id; }

TEST_F(Messages, TimersFireOnTheClockAndNeverPileUp) {
  HWND h = MakePopup(0, 0, 10, 10);
  PumpWaiting();
  gSeen.clear();
  ASSERT_EQ(SetTimer(h, 9, 100, nullptr), 9u);
  clock_->Advance(99);
  PumpWaiting();
  EXPECT_TRUE(gSeen.empty());
  // Now 1099 ms have passed since the timer was set with an interval of 100 ms. The ten missed
  // intervals give one WM_TIMER, not ten.
  clock_->Advance(1000);  // ten intervals late
  PumpWaiting();
  EXPECT_EQ(gSeen, (std::vector<Seen>{{h, WM_TIMER}}));
  gSeen.clear();
  // One further interval brings exactly one more message, so the late one left no backlog.
  clock_->Advance(100);
  PumpWaiting();
  EXPECT_EQ(gSeen.size(), 1u);
  EXPECT_TRUE(KillTimer(h, 9));
  EXPECT_FALSE(KillTimer(h, 9));
  clock_->Advance(1000);
  gSeen.clear();
  PumpWaiting();
  EXPECT_TRUE(gSeen.empty());

  SetTimer(h, 4, 10, TimerCallback);
  clock_->Advance(10);
  PumpWaiting();
  EXPECT_EQ(gTimerProcId, 4u);
  EXPECT_TRUE(gSeen.empty()) << "a timer with a callback does not reach the procedure";
  DestroyWindow(h);
  EXPECT_FALSE(KillTimer(h, 4)) << "a window's timers go with it";
}

TEST_F(Messages, AcceleratorsMatchKeysWithExactlyTheirModifiers) {
  HWND target = MakePopup(0, 0, 10, 10);
  // Enter and Alt+O share command 1, while Tab appears twice and is told apart by Shift alone.
  const ACCEL table[] = {
      {FVIRTKEY | FALT, 'O', 1},      {FVIRTKEY, VK_RETURN, 1},      {FVIRTKEY, VK_ESCAPE, 2},
      {FVIRTKEY, VK_TAB, 40001},      {FVIRTKEY | FSHIFT, VK_TAB, 40002},
      {FVIRTKEY | FCONTROL, 'S', 77},
  };
  HACCEL accel = CreateAcceleratorTable(table);
  ASSERT_NE(accel, 0u);

  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> held;  // (message, vk) taken before
    uint32_t message;
    uint32_t vk;
    uint32_t lParamBits;
    int command;  // -1: not translated
  };
  const Case cases[] = {
      {"Alt+O", {}, WM_SYSKEYDOWN, 'O', KF_ALTDOWN_BIT, 1},
      {"O alone", {}, WM_KEYDOWN, 'O', 0, -1},
      {"Enter", {}, WM_KEYDOWN, VK_RETURN, 0, 1},
      {"Esc", {}, WM_KEYDOWN, VK_ESCAPE, 0, 2},
      {"Tab", {}, WM_KEYDOWN, VK_TAB, 0, 40001},
      {"Shift+Tab", {{WM_KEYDOWN, VK_SHIFT}}, WM_KEYDOWN, VK_TAB, 0, 40002},
      {"Ctrl+S", {{WM_KEYDOWN, VK_CONTROL}}, WM_KEYDOWN, 'S', 0, 77},
      {"S alone", {}, WM_KEYDOWN, 'S', 0, -1},
      {"Enter key-up", {}, WM_KEYUP, VK_RETURN, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The modifiers are pumped through the queue because the state GetKeyState reports changes
    // when a key message is taken, not when it is delivered.
    for (auto [m, vk] : c.held) DeliverKeyInput(m, vk, 0);
    PumpWaiting();
    // Drops the modifiers' own key messages, leaving WM_COMMAND as the one entry expected from the
    // translation.
    gSeen.clear();
    MSG msg{target, c.message, c.vk, static_cast<LPARAM>(c.lParamBits), {}};
    bool translated = TranslateAccelerator(target, accel, &msg);
    EXPECT_EQ(translated, c.command >= 0);
    if (c.command >= 0) {
      EXPECT_EQ(gSeen, (std::vector<Seen>{{target, WM_COMMAND}}));
    }
    // Releases the modifiers for the next case: with Control still down, "S alone" would look like
    // Ctrl+S.
    for (auto [m, vk] : c.held) DeliverKeyInput(WM_KEYUP, vk, 0);
    PumpWaiting();
  }
  EXPECT_TRUE(DestroyAcceleratorTable(accel));
  // Enter matched while the table existed, so a refusal now shows that the destroyed handle no
  // longer translates.
  MSG enter{target, WM_KEYDOWN, VK_RETURN, 0, {}};
  EXPECT_FALSE(TranslateAccelerator(target, accel, &enter));
}

TEST_F(Messages, KeyStateFollowsTheMessagesTaken) {
  HWND h = MakePopup(0, 0, 10, 10);
  DeliverKeyInput(WM_KEYDOWN, VK_SHIFT, 0);
  // The key-down flag is the top bit of a signed result, so a negative value means pressed.
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0) << "the asynchronous state changes as input arrives";
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "the queue's state changes when the message is taken";
  PumpWaiting();
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  DeliverKeyInput(WM_KEYUP, VK_SHIFT, 0);
  PumpWaiting();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  (void)h;
}

// Modal loops: the outer one opens the inner one; a posted message ends it.
ModalLoop* gOuter = nullptr;
// Both pointers refer to loops on the stack and are good only while those loops are in scope.
ModalLoop* gInner = nullptr;
std::vector<int> gModalTrail;
// WM_USER + 1 runs an inner loop from within the outer loop's dispatch. That inner loop takes
// WM_USER + 2, which ends it with 8; control then returns to the first case, which ends the outer
// loop with 5. WM_USER + 3 asks to quit instead.
LRESULT ModalProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_USER + 1: {
      ModalLoop inner;
      gInner = &inner;
      // Taken before inner.Run, so the depth is 1: a loop counts while it runs, not from its
      // construction.
      gModalTrail.push_back(ModalLoopDepth());
      // Posted rather than sent, because a send would run the handler at once, before inner.Run
      // has started.
      PostMessage(h, WM_USER + 2, 0, 0);
      gModalTrail.push_back(static_cast<int>(inner.Run()));
      gInner = nullptr;
      gOuter->End(5);
      return 0;
    }
    case WM_USER + 2:
      gInner->End(8);
      return 0;
    case WM_USER + 3:
      PostQuitMessage(4);
      return 0;
  }
  return DefWindowProc(h, m, w, l);
}

TEST_F(Messages, ModalLoopsNestAndEndInOrder) {
  WNDCLASS wc;
  wc.lpfnWndProc = ModalProc;
  wc.lpszClassName = "Modal";
  RegisterClass(wc);
  HWND h = CreateWindowEx(0, "Modal", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  gModalTrail.clear();
  ModalLoop outer;
  gOuter = &outer;
  PostMessage(h, WM_USER + 1, 0, 0);
  EXPECT_EQ(outer.Run(), 5);
  EXPECT_EQ(gModalTrail, (std::vector<int>{1, 8}));
  EXPECT_EQ(ModalLoopDepth(), 0);
}

TEST_F(Messages, QuitEndsEveryModalLoopAndStaysPending) {
  WNDCLASS wc;
  wc.lpfnWndProc = ModalProc;
  wc.lpszClassName = "Modal";
  RegisterClass(wc);
  HWND h = CreateWindowEx(0, "Modal", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  ModalLoop loop;
  PostMessage(h, WM_USER + 3, 0, 0);
  // The -1 comes from the quit, as nothing calls End on this loop.
  EXPECT_EQ(loop.Run(), -1);
  int code = 0;
  EXPECT_FALSE(PumpWaiting(&code)) << "the quit is posted again for the loop further out";
  EXPECT_EQ(code, 4);
}

TEST_F(Messages, MessageBoxesAreRecordedAndAnswered) {
  // The prepared answer serves one box; the second falls back to IDOK.
  backend.AnswerNextBox(IDNO);
  // The text holds bytes outside ASCII, which must reach the backend unchanged.
  EXPECT_EQ(MessageBox(0, "\xC7\xD1", "cap", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBox(0, "second", "cap", MB_OK), IDOK);
  ASSERT_EQ(backend.boxes().size(), 2u);
  EXPECT_EQ(backend.boxes()[0].text, "\xC7\xD1");
  EXPECT_EQ(backend.boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
}

TEST_F(Messages, KeysGoToTheFocusWindow) {
  HWND main = MakePopup(0, 0, 800, 600);
  SetPrimaryWindow(main);
  HWND edit = MakeChild(main, 1, 0, 0, 10, 10);
  // Clears what creating the windows queued, so that the unfiltered PeekMessage below finds the
  // key first.
  PumpWaiting();
  SetFocus(edit);
  DeliverKeyInput(WM_KEYDOWN, 'A', 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, edit);
  SetFocus(0);
  DeliverKeyInput(WM_KEYDOWN, 'A', 0);
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, main) << "without a focus the active window takes the keys";
}

TEST_F(Messages, ActivationReachesEveryTopLevelWindow) {
  HWND a = MakePopup(0, 0, 10, 10);
  HWND b = MakePopup(0, 0, 10, 10);
  DeliverActivation(true);
  MSG msg;
  std::vector<HWND> told;
  // The range admits WM_ACTIVATEAPP alone, so messages from creating the windows do not count. The
  // order in which the two windows are told is left open.
  while (PeekMessage(&msg, 0, WM_ACTIVATEAPP, WM_ACTIVATEAPP, PM_REMOVE)) {
    EXPECT_EQ(msg.wParam, 1u);
    told.push_back(msg.hwnd);
  }
  EXPECT_EQ(told.size(), 2u);
  (void)a;
  (void)b;
}

}  // namespace
