/*
 * Checks how a thread is held or ended at its waiting points. A thread installs a gate for itself
 * with ScopedWaitGate, and its sleeps, spins and condition waits then answer to that gate. Other
 * threads suspend, resume or stop it through the gate; a stop arrives in the waiting thread as a
 * GameThreadStop exception. GatedThread wraps the waiting side and records how the body ended,
 * while the simpler tests use the gate on the test's own thread.
 */
#include "platform/win/suspension_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/clock/manual_clock.h"

namespace {

using plat::GameThreadStop;
using plat::SuspensionGate;

// A thread with the gate installed, running `body` until it ends or is stopped.
class GatedThread {
 public:
  // The gate is taken by reference and must outlive the thread; the body is moved into it. Both
  // ways of ending set `finished_`, and only a stop sets `stopped_`.
  GatedThread(SuspensionGate& gate, std::function<void()> body)
      : thread_([this, &gate, body = std::move(body)] {
          plat::ScopedWaitGate install(&gate);
          try {
            body();
          } catch (const GameThreadStop&) {
            stopped_ = true;
          }
          finished_ = true;
        }) {}
  ~GatedThread() {
    // Join may already have been called, and joining twice is an error; destroying a thread that
    // is still joinable would terminate the program. A body that never ends blocks here.
    if (thread_.joinable()) thread_.join();
  }
  void Join() { thread_.join(); }
  bool stopped() const { return stopped_; }
  bool finished() const { return finished_; }

 private:
  std::atomic<bool> stopped_{false};
  std::atomic<bool> finished_{false};
  // Declared last so that both flags are initialised before the thread, which starts at once and
  // writes them.
  std::thread thread_;
};

TEST(SuspensionGate, ASuspendedThreadDoesNotAdvanceUntilResumed) {
  plat::ScopedManualClock clock(0);
  SuspensionGate gate;
  std::atomic<uint64_t> frames{0};
  std::atomic<bool> quit{false};
  GatedThread game(gate, [&] {
    while (!quit.load()) {
      frames.fetch_add(1);
      plat::ActiveClock().Sleep(1);  // the frame's sleep is a waiting point
    }
  });
  while (frames.load() < 3) std::this_thread::yield();

  gate.Suspend();
  // Suspend only asks; the thread may still be in the middle of a frame. The count is steady
  // enough to compare only once the thread is held.
  gate.WaitUntilHeld();
  ASSERT_TRUE(gate.Held());
  const uint64_t held = frames.load();
  // Fifty chances to slip out: neither passing time nor a wake may release a suspended thread.
  for (int i = 0; i < 50; ++i) {
    clock->Advance(100);
    gate.Wake();
    std::this_thread::yield();
  }
  EXPECT_TRUE(gate.Held());
  EXPECT_EQ(frames.load(), held);

  gate.Resume();
  while (frames.load() < held + 3) std::this_thread::yield();
  // Set only after the frames have moved on by 3, which proves the resume. The thread then ends by
  // its own loop condition, not by a stop.
  quit = true;
  game.Join();
  EXPECT_FALSE(game.stopped());
}

// Both calls return the count as it was before them: two suspends give 0 and 1, two resumes give 2
// and 1, and a further resume finds 0 and leaves it there.
TEST(SuspensionGate, SuspensionsCountLikeThreadSuspends) {
  SuspensionGate gate;
  EXPECT_EQ(gate.Suspend(), 0);
  EXPECT_EQ(gate.Suspend(), 1);
  EXPECT_EQ(gate.Resume(), 2);
  EXPECT_EQ(gate.SuspendCount(), 1);
  EXPECT_EQ(gate.Resume(), 1);
  EXPECT_EQ(gate.Resume(), 0) << "never below 0";
  EXPECT_EQ(gate.SuspendCount(), 0);
}

// Every kind of waiting point ends the thread once a stop is requested, from
// wherever it waits.
TEST(SuspensionGate, AStopEndsTheThreadAtEveryKindOfWaitingPoint) {
  struct Case {
    const char* name;
    bool suspendFirst;
    std::function<void(std::atomic<bool>& waiting)> wait;
  };
  const Case cases[] = {
      {"held at the gate", true,
       [](std::atomic<bool>& waiting) {
         waiting = true;
         for (;;) plat::WaitPoint();
       }},
      {"long sleep on the steady clock", false,
       [](std::atomic<bool>& waiting) {
         waiting = true;
         plat::SteadyClock().Sleep(600000);
       }},
      {"busy wait that never ends", false,
       [](std::atomic<bool>& waiting) {
         // A clock of its own that nobody advances, so time 100 does not arrive and only the stop
         // can end the wait.
         plat::ManualClock stopped(0);
         waiting = true;
         stopped.BusyWaitUntil(100);
       }},
      {"spin wait", false,
       [](std::atomic<bool>& waiting) {
         waiting = true;
         for (;;) plat::SpinWait();
       }},
      {"wait for a condition that never comes", false,
       [](std::atomic<bool>& waiting) {
         waiting = true;
         plat::WaitSlot slot;
         slot.Wait([] { return false; });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SuspensionGate gate;
    // For this case the stop has to get through to a thread that is already suspended, with no
    // Resume to let it go first.
    if (c.suspendFirst) gate.Suspend();
    std::atomic<bool> waiting{false};
    std::atomic<bool> ranOn{false};
    {
      GatedThread thread(gate, [&] {
        c.wait(waiting);
        ranOn = true;
      });
      while (!waiting.load()) std::this_thread::yield();
      // `waiting` is set just before the wait begins, so the stop may land shortly before it or
      // during it; both must end the thread.
      gate.RequestStop();
      thread.Join();
      EXPECT_TRUE(thread.stopped());
      EXPECT_FALSE(ranOn.load());
    }
  }
}

TEST(SuspensionGate, AStopOutlastsAResume) {
  SuspensionGate gate;
  gate.RequestStop();
  // Resuming does not take the stop back, and the second throw shows that the first did not use it
  // up.
  gate.Resume();
  plat::ScopedWaitGate install(&gate);
  EXPECT_THROW(plat::WaitPoint(), GameThreadStop);
  EXPECT_THROW(plat::WaitPoint(), GameThreadStop);
}

TEST(SuspensionGate, WaitsWithoutAGateAreUnaffected) {
  plat::ScopedManualClock clock(0, 5);
  plat::ActiveClock().Sleep(10);
  plat::ActiveClock().BusyWaitUntil(100);
  EXPECT_TRUE(plat::TimeReached(clock->Peek(), 100));
}

#if !defined(__SANITIZE_THREAD__) && !defined(NDEBUG)
TEST(SuspensionGateDeathTest, AGateRefusesAThreadThatHoldsALock) {
  // Runs the dying statement in a freshly started copy of the test program instead of a bare fork,
  // which is unreliable once a process has had several threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        SuspensionGate gate;
        plat::ScopedWaitGate install(&gate);
        std::mutex m;
        std::lock_guard lock(m);
        plat::GateLockNote note;
        plat::WaitPoint();
      },
      "lock");
}
#endif

}  // namespace
