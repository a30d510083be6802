// What the input and cursor tests share: every module state put back before and
// after each test, a stand-in for the game's pointer-context ring, a started
// display with cursor images of known pixels, and the screen as the presenter
// sees it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/display/display_device.h"
#include "platform/display/test_hooks.h"
#include "platform/win/messages.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/display_present.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_hook.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/input/software_cursor.h"

namespace inputtest {

constexpr plat::HWND kWindow = 1;

inline plat::LPARAM At(int x, int y) { return plat::MAKELPARAM(static_cast<uint16_t>(x), static_cast<uint16_t>(y)); }
// A key message's lParam: repeat count 1, the scan code, and extra flag bits.
inline plat::LPARAM Key(uint8_t scan, uint32_t flags = 0) {
  return static_cast<plat::LPARAM>(1u | (uint32_t{scan} << 16) | flags);
}

// The game's pointer contexts: the hook pushes the value of `live` at the time
// of the push, the reader pops the oldest into `popped`. Holds 31, as the
// game's ring does.
struct ClickContexts {
  static inline std::mutex mutex;
  static inline std::deque<int32_t> ring;
  static inline int32_t live = 0;
  static inline int32_t popped = -1;
  static inline int pushes = 0;
  static inline int pops = 0;
  static inline int resets = 0;

  static void Install() {
    Clear();
    gLibHooks.ClickContextPush = [] {
      std::lock_guard<std::mutex> guard(mutex);
      ++pushes;
      if (ring.size() < 31) ring.push_back(live);
    };
    gLibHooks.ClickContextPop = [] {
      std::lock_guard<std::mutex> guard(mutex);
      ++pops;
      if (ring.empty()) return;
      popped = ring.front();
      ring.pop_front();
    };
    gLibHooks.ClickContextReset = [] {
      std::lock_guard<std::mutex> guard(mutex);
      ++resets;
      ring.clear();
    };
  }
  static void Clear() {
    std::lock_guard<std::mutex> guard(mutex);
    ring.clear();
    live = 0;
    popped = -1;
    pushes = pops = resets = 0;
  }
  static void SetLive(int32_t value) {
    std::lock_guard<std::mutex> guard(mutex);
    live = value;
  }
  static int Resets() {
    std::lock_guard<std::mutex> guard(mutex);
    return resets;
  }
  static size_t Waiting() {
    std::lock_guard<std::mutex> guard(mutex);
    return ring.size();
  }
};

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    ClickContexts::Install();
  }
  void TearDown() override {
    ResetAll();
    ClickContexts::Clear();
  }

  static void ResetAll() {
    InputStateReset();
    InputEventRingReset();
    SoftwareCursorReset();
    DisplayStateReset();
    plat::display_test::Reset();
    LibHooksReset();
    gDisplayPresentFrame = DisplayFlip;
  }

  // Queues `count` key events with the values first, first + 1, ...
  static void QueueKeys(uint32_t first, int count) {
    for (int i = 0; i < count; ++i) InputQueueKey(first + static_cast<uint32_t>(i));
  }

  // Takes every queued event.
  static std::vector<CurrentInputEvent> Drain() {
    std::vector<CurrentInputEvent> out;
    while (InputEventPending()) {
      InputNextEvent();
      out.push_back(gInputState.current);
    }
    return out;
  }
  // Takes every queued event, each of which must be a key event, and gives
  // their key values.
  static std::vector<uint32_t> DrainKeys() {
    std::vector<uint32_t> keys;
    for (const CurrentInputEvent& e : Drain()) {
      EXPECT_EQ(e.kind, kInputEventKey);
      keys.push_back(e.keyValue);
    }
    return keys;
  }
};

// A full-screen display of 800 x 600 with cursor surfaces. Image n is a
// 32 x 32 picture whose pixel (x, y) is ImagePixel(n, x, y); the left column
// is transparent, so that the keyed drawing shows.
class CursorFixture : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    gDisplayState.windowed = 0;
    gDisplayState.width = 800;
    gDisplayState.height = 600;
    gDisplayState.bitsPerPixel = 16;
    ASSERT_EQ(DisplayInit(kWindow), plat::DD_OK);
    ASSERT_TRUE(CursorCreateSurfaces());
    for (int n : {0, 1, 2}) FillImage(n);
  }

  static uint16_t ImagePixel(int n, int x, int y) {
    if (x == 0) return 0;
    return static_cast<uint16_t>(0x8000 | (n << 11) | (y << 5) | x);
  }
  static void FillImage(int n) {
    uint16_t* pixels = CursorImageMemory(n);
    ASSERT_NE(pixels, nullptr);
    for (int y = 0; y < kCursorSide; ++y)
      for (int x = 0; x < kCursorSide; ++x) pixels[y * kCursorSide + x] = ImagePixel(n, x, y);
  }

  // A background that differs at every pixel, one per frame number.
  static uint16_t Background(int frame, int x, int y) {
    return static_cast<uint16_t>((x * 7 + y * 3 + frame) & 0x7FFF);
  }
  static void PaintBack(int frame) {
    for (int32_t y = 0; y < gDisplayState.height; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y]);
      for (int32_t x = 0; x < gDisplayState.width; ++x) row[x] = Background(frame, x, y);
    }
  }
  static uint16_t BackAt(int x, int y) {
    return reinterpret_cast<const uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y])[x];
  }

  static std::vector<uint16_t> Screen() {
    plat::PrimaryFrame frame;
    return std::vector<uint16_t>(frame.pixels(),
                                 frame.pixels() + static_cast<size_t>(frame.pitchPixels()) * frame.height());
  }
  static uint16_t ScreenAt(const std::vector<uint16_t>& screen, int x, int y) { return screen[y * 800 + x]; }

  // What the screen must show: frame `frame` of the background with image n
  // drawn at (left, top), or no cursor when n is -1.
  static std::vector<uint16_t> Expected(int frame, int n, int left, int top) {
    std::vector<uint16_t> out(800 * 600);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        uint16_t v = Background(frame, x, y);
        const int ix = x - left, iy = y - top;
        if (n >= 0 && ix >= 0 && iy >= 0 && ix < kCursorSide && iy < kCursorSide && ImagePixel(n, ix, iy) != 0)
          v = ImagePixel(n, ix, iy);
        out[y * 800 + x] = v;
      }
    return out;
  }

  // Moves the mouse through the hook, as the window thread does.
  static void MoveMouse(int x, int y) { InputHandleMessage(plat::WM_MOUSEMOVE, 0, At(x, y)); }
};

}  // namespace inputtest
