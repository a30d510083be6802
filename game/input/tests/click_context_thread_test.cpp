// The click context ring between the window thread, which queues mouse events
// and pushes their contexts, and the game thread, which pops them with the
// events and resets the input now and then: every event taken carries the
// context recorded with it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "game/input/click_context_ring.h"
#include "game/input/selection_calls.h"
#include "game/input/panel_calls.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"

namespace {

std::atomic<uint32_t> gWords[5];

TEST(ClickContextThreadTest, PushAgainstPopAndReset) {
  LibHooksReset();
  InputEventRingReset();
  InputSelectionCallsReset();
  InputPanelCallsReset();
  gClickContextRing.writePos = 0;
  gClickContextRing.readPos = 0;
  for (int i = 0; i < 5; ++i) gInputSelectionCalls.clickWords[i] = &gWords[i];
  gLibHooks.ClickContextPush = ClickContextPush;
  gLibHooks.ClickContextPop = ClickContextPop;
  gLibHooks.ClickContextReset = ClickContextReset;

  constexpr int32_t kEvents = 20000;
  std::atomic<bool> done{false};
  std::thread window([&] {
    for (int32_t i = 1; i <= kEvents; ++i) {
      // The game thread would write these; here each word says which event it belongs to.
      for (auto& w : gWords) w.store(static_cast<uint32_t>(i), std::memory_order_relaxed);
      InputEvent e{};
      e.mouseEvent = kMouseLeftDown;
      e.x = i;
      while (!InputQueueMouse(e) && i % 7 != 0) std::this_thread::yield();
    }
    done = true;
  });
  int32_t taken = 0, mismatched = 0;
  while (!done || InputEventPending()) {
    if (!InputEventPending()) {
      std::this_thread::yield();
      continue;
    }
    InputNextEvent();
    ++taken;
    const auto x = static_cast<uint32_t>(gInputState.current.x);
    if (gClick.targetingMode != x || gClick.placeBuilding != x) ++mismatched;
    if (taken % 997 == 0) InputReset();
  }
  window.join();
  EXPECT_GT(taken, 0);
  EXPECT_EQ(mismatched, 0);
  InputSelectionCallsReset();
  InputPanelCallsReset();
  LibHooksReset();
  InputEventRingReset();
}

}  // namespace
