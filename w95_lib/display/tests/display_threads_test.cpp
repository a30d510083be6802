// The window thread restoring a lost screen while the game thread sets modes
// and flips, and a presenter taking frames. Run under ThreadSanitizer by
// `make tsan`.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "w95_lib/display/tests/display_layer_fixture.h"

namespace {

using displaylayertest::DisplayLayerFixture;
using displaylayertest::kWindow;

class DisplayThreadsTest : public DisplayLayerFixture {};

TEST_F(DisplayThreadsTest, RestoresOnTheWindowThreadMeetModeSetsAndFlipsSafely) {
  constexpr int kRounds = 60;
  Start(true);

  // The presenter: woken by repaint requests, takes the frame under the lock.
  std::mutex mutex;
  std::condition_variable wake;
  bool asked = false, stop = false;
  int taken = 0;
  plat::DisplaySetRepaintRequest([&] {
    std::lock_guard<std::mutex> guard(mutex);
    asked = true;
    wake.notify_one();
  });
  std::thread presenter([&] {
    for (;;) {
      {
        std::unique_lock<std::mutex> guard(mutex);
        wake.wait(guard, [&] { return asked || stop; });
        if (stop) return;
        asked = false;
      }
      plat::PrimaryFrame frame;
      if (frame.TakeFramePending()) ++taken;
    }
  });

  // The window thread: activation after activation.
  std::atomic<bool> done{false};
  std::thread window([&] {
    while (!done.load()) DisplayRestoreIfLost();
  });

  // The game thread: modes for movies and back, frames, and a screen that
  // gets lost now and then.
  for (int i = 0; i < kRounds; ++i) {
    const bool small = i % 2 == 1;
    ASSERT_EQ(DisplaySetMode(kWindow, small ? 640 : 800, small ? 480 : 600, 16), plat::DD_OK);
    for (int f = 0; f < 3; ++f) {
      if (f == 1) plat::MarkSurfaceLostForTest(*gDisplayState.primarySurface);
      DisplayFlip();
    }
  }
  done = true;
  window.join();
  {
    std::lock_guard<std::mutex> guard(mutex);
    stop = true;
    wake.notify_one();
  }
  presenter.join();
  plat::DisplaySetRepaintRequest({});
  EXPECT_GE(taken, 1);
  EXPECT_EQ(gDisplayState.ready.load(), 1);
}

}  // namespace
