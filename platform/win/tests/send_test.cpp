// Sends from other threads: blocking, served by the window thread, gated on
// their way back, and never left hanging when the service ends.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/win/suspension_gate.h"
#include "platform/win/tests/win_fixture.h"

namespace {

using namespace plat;

std::atomic<std::thread::id> gServedOn;
// Points at a flag local to one test while that test runs; null otherwise, and ServeProc then
// skips the check.
std::atomic<bool>* gSenderReturned = nullptr;
bool gReturnedWhileServed = false;
SuspensionGate* gGate = nullptr;

// Answers WM_USER + 1 with twice wParam, so 21 gives 42. A test can thus tell a handled send from
// the 0 that a send gets when no window handled it.
LRESULT ServeProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_USER + 1:
      gServedOn = std::this_thread::get_id();
      if (gSenderReturned) gReturnedWhileServed = gSenderReturned->load();
      return static_cast<LRESULT>(w * 2);
    case WM_USER + 4:  // the window suspends the sender before its send returns
      gGate->Suspend();
      return 4;
    case WM_USER + 5:
      gGate->Resume();
      return 5;
  }
  return DefWindowProc(h, m, w, l);
}

class Sends : public wintest::WinFixture {
 protected:
  // The window is created on the thread that runs the tests, which makes that thread the window
  // thread the tests compare against.
  void SetUp() override {
    WinFixture::SetUp();
    WNDCLASS wc;
    wc.lpfnWndProc = ServeProc;
    wc.lpszClassName = "Serve";
    RegisterClass(wc);
    window_ = CreateWindowEx(0, "Serve", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  }
  // Blocks the window thread until `n` sends from other threads are queued,
  // without serving them.
  void WaitForSends(size_t n) {
    while (PendingSends() < n) backend.WaitForEvents(-1);
  }
  // Pumps until `done` holds; whoever makes it hold wakes the window thread.
  template <typename F>
  void PumpUntil(F done) {
    // The condition is tested before each wait. If another thread makes it hold, that thread must
    // do so first and wake afterwards, or this loop can sleep for good.
    while (!done()) {
      WaitMessage();
      PumpWaiting();
    }
  }
  HWND window_ = 0;
};

TEST_F(Sends, ASendFromAnotherThreadReturnsOnlyAfterTheWindowThreadHandledIt) {
  gServedOn = std::thread::id();
  std::atomic<bool> returned{false};
  std::atomic<LRESULT> result{0};
  gSenderReturned = &returned;
  // Starts at the failing value, so the check at the end passes only if ServeProc really ran and
  // overwrote it.
  gReturnedWhileServed = true;
  std::thread sender([&] {
    result = SendMessage(window_, WM_USER + 1, 21, 0);
    returned = true;
  });
  WaitForSends(1);
  EXPECT_FALSE(returned.load()) << "nobody has served it yet";
  MSG msg;
  // This peek is the only pumping in the test: it serves the queued send inside the call and still
  // returns false, as no posted message is there. The join that follows would hang without it.
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) << "sends are served, never handed out";
  sender.join();
  // The flag is about to go out of scope, and later tests use the same procedure.
  gSenderReturned = nullptr;
  EXPECT_FALSE(gReturnedWhileServed) << "the sender was still waiting while its message was handled";
  EXPECT_TRUE(returned.load());
  EXPECT_EQ(result.load(), 42);
  EXPECT_EQ(gServedOn.load(), std::this_thread::get_id());
}

std::atomic<std::thread::id> gWorkedOn;
std::atomic<HWND> gWorkedFor{0};
void NoteWork(HWND hwnd) {
  // Stored before the window, so whoever sees gWorkedFor set also sees the right thread.
  gWorkedOn = std::this_thread::get_id();
  gWorkedFor = hwnd;
}

TEST_F(Sends, WorkCalledFromAnotherThreadRunsOnTheWindowThreadBeforeTheCallReturns) {
  gWorkedOn = std::thread::id();
  gWorkedFor = 0;
  std::atomic<bool> returned{false};
  std::thread caller([&] {
    CallOnWindowThread(window_, NoteWork);
    returned = true;
  });
  WaitForSends(1);
  EXPECT_FALSE(returned.load()) << "the caller waits";
  // NoteWork sets the value on this very thread while it pumps, so the condition needs no extra
  // wake.
  PumpUntil([&] { return gWorkedFor.load() != 0; });
  caller.join();
  EXPECT_EQ(gWorkedOn.load(), std::this_thread::get_id());
  EXPECT_EQ(gWorkedFor.load(), window_);

  // For a window that is gone, nothing runs and the call returns.
  gWorkedFor = 0;
  // The late call is joined before anything is pumped, so it would hang here if it waited to be
  // served. The pumping afterwards shows that it left no work behind either.
  DestroyWindow(window_);
  std::thread late([&] { CallOnWindowThread(window_, NoteWork); });
  late.join();
  PumpWaiting();
  EXPECT_EQ(gWorkedFor.load(), 0u);
}

TEST_F(Sends, ASendToAWindowGoneBeforeItWasServedGivesZero) {
  // Starts at -1 so that the 0 can only have come from SendMessage.
  std::atomic<LRESULT> result{-1};
  std::thread sender([&] { result = SendMessage(window_, WM_USER + 1, 21, 0); });
  WaitForSends(1);
  // The send is already queued when its window goes. Pumping then releases the sender with 0
  // instead of the 42 that ServeProc would have given.
  DestroyWindow(window_);
  PumpWaiting();
  sender.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(SendMessage(window_, WM_USER + 1, 1, 0), 0);
}

TEST_F(Sends, WhenTheServiceEndsWaitingAndLaterSendsReturnZero) {
  std::atomic<LRESULT> first{-1};
  std::thread sender([&] { first = SendMessage(window_, WM_USER + 1, 21, 0); });
  WaitForSends(1);
  // Nothing is pumped between this call and the join, so ending the service must itself release
  // the waiting sender.
  EndMessageService();
  sender.join();
  EXPECT_EQ(first.load(), 0);
  std::atomic<LRESULT> later{-1};
  std::thread late([&] { later = SendMessage(window_, WM_USER + 1, 21, 0); });
  late.join();  // returns at once: nobody pumps any more
  EXPECT_EQ(later.load(), 0);
  EXPECT_FALSE(PostMessage(window_, WM_USER, 0, 0));
}

// The stages trace the sender: 1 before the send, 2 once it is back with the answer 4, -1 for any
// other answer. ServeProc suspends the gate while handling the message, so the answer is ready but
// the sender stops at the gate with stage still 1.
TEST_F(Sends, AThreadSuspendedByItsOwnSendStaysUntilResumed) {
  SuspensionGate gate;
  gGate = &gate;
  std::atomic<int> stage{0};
  std::thread game([&] {
    ScopedWaitGate install(&gate);
    stage = 1;
    LRESULT r = SendMessage(window_, WM_USER + 4, 0, 0);
    stage = r == 4 ? 2 : -1;
  });
  WaitForSends(1);
  PumpWaiting();
  // The sender needs time to reach the gate after its answer; checking Held at once would race
  // with it.
  gate.WaitUntilHeld();
  EXPECT_TRUE(gate.Held());
  EXPECT_EQ(stage.load(), 1) << "the send has been answered but the sender is held on its way back";

  // Another window later resumes it, as a closing front-end window does.
  std::atomic<bool> resumed{false};
  // This thread installs no gate, so its own send is not held while the other one is suspended.
  std::thread other([&] {
    SendMessage(window_, WM_USER + 5, 0, 0);
    resumed = true;
    ActiveBackend()->Wake();
  });
  PumpUntil([&] { return resumed.load(); });
  other.join();
  game.join();
  EXPECT_EQ(stage.load(), 2);
  gGate = nullptr;
}

TEST_F(Sends, AStopEndsASenderThatIsStillWaitingAndItsRequestIsServedSafely) {
  SuspensionGate gate;
  std::atomic<bool> stopped{false};
  std::thread game([&] {
    ScopedWaitGate install(&gate);
    // The stop has to be caught inside the thread, since an exception that leaves a thread's
    // function terminates the program.
    try {
      SendMessage(window_, WM_USER + 1, 1, 0);
    } catch (const GameThreadStop&) {
      stopped = true;
    }
  });
  WaitForSends(1);
  // The sender is stopped and joined while its request is still queued, so the request has to
  // outlive the wait of the thread that made it.
  gate.RequestStop();
  game.join();
  EXPECT_TRUE(stopped.load());
  PumpWaiting();  // the abandoned request is still served, waking nobody
}

TEST_F(Sends, SendsFromManyThreadsAreAllServedWhileTheWindowThreadPumps) {
  constexpr int kThreads = 4;
  constexpr int kEach = 200;
  std::atomic<int> done{0};
  std::atomic<int64_t> sum{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&, t] {
      // Each answer is 2 * (t + i). Over 4 threads of 200 sends that makes 2 * (1200 + 79600) =
      // 161600, so a lost, repeated or mixed-up answer would normally change the sum.
      for (int i = 0; i < kEach; ++i) sum += SendMessage(window_, WM_USER + 1, static_cast<WPARAM>(t + i), 0);
      done.fetch_add(1);
      ActiveBackend()->Wake();
    });
  }
  PumpUntil([&] { return done.load() == kThreads; });
  for (auto& s : senders) s.join();
  int64_t expected = 0;
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kEach; ++i) expected += 2 * (t + i);
  EXPECT_EQ(sum.load(), expected);
}

// A procedure that serves a cross-thread send by running a modal loop, inside
// which a second thread's send is served too.
std::atomic<bool> gSecondServed{false};
// Points at a loop on NestedProc's stack, so it is set only around Run and cleared before the loop
// is destroyed.
std::atomic<ModalLoop*> gLoop{nullptr};
// The first message returns 1 only after its loop has ended, and the second message ends it. Both
// are handled on the window thread, so even a second send that arrives before Run starts is not
// handled until the loop pumps.
LRESULT NestedProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) {
    ModalLoop loop;
    gLoop = &loop;
    loop.Run();
    gLoop = nullptr;
    return 1;
  }
  if (m == WM_USER + 2) {
    gSecondServed = true;
    if (ModalLoop* loop = gLoop.load()) loop->End(0);
    return 2;
  }
  return DefWindowProc(h, m, w, l);
}

TEST_F(Sends, AModalLoopInsideASendServesOtherSends) {
  WNDCLASS wc;
  wc.lpfnWndProc = NestedProc;
  wc.lpszClassName = "Nested";
  RegisterClass(wc);
  HWND h = CreateWindowEx(0, "Nested", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  std::atomic<LRESULT> first{0}, second{0};
  std::thread a([&] { first = SendMessage(h, WM_USER + 1, 0, 0); });
  // Makes sure that a's send is queued; otherwise the single PumpWaiting could find nothing and
  // return, leaving both threads waiting.
  WaitForSends(1);
  std::thread b([&] {
    while (gLoop == nullptr) std::this_thread::yield();
    second = SendMessage(h, WM_USER + 2, 0, 0);
  });
  PumpWaiting();  // serves a's send, whose modal loop serves b's
  a.join();
  b.join();
  EXPECT_TRUE(gSecondServed.load());
  EXPECT_EQ(first.load(), 1);
  EXPECT_EQ(second.load(), 2);
}

}  // namespace

#include "platform/win/window_send.h"

namespace {

TEST_F(Sends, TheLibrarysSendInterfaceReachesTheWindowSystem) {
  // Cleared because an earlier test leaves the window thread's id here, which would satisfy the
  // condition before this send was served.
  gServedOn = std::thread::id();
  std::atomic<LRESULT> result{0};
  std::thread library([&] { result = SendMessageA(window_, WM_USER + 1, 8, 0); });
  PumpUntil([&] { return gServedOn.load() == std::this_thread::get_id(); });
  library.join();
  EXPECT_EQ(result.load(), 16);
  EXPECT_EQ(SendMessageA(window_, WM_USER + 1, 5, 0), 10) << "direct on the window thread";
  WindowSystemShutdown();
  EXPECT_EQ(SendMessageA(window_, WM_USER + 1, 5, 0), 0) << "no window system, no sender";
}

}  // namespace
