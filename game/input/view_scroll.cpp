/*
 * Moves gViewX and gViewY by table steps, from the screen edges first and from the arrow keys when
 * no edge scroll was counted. Both sources go through the four direction functions, which clamp
 * the view and set gScroll.scrolled. ScrollAccelerate turns that flag into the next acceleration
 * step and clears it, so it has to run after ViewEdgeScroll in a frame.
 */
#include "game/input/view_scroll.h"

#include <algorithm>

#include "game/input/layout_calls.h"
#include "game/input/outside_calls.h"
#include "game/interface/input_state.h"
#include "game/shell/setup/setup_data.h"
#include "platform/clock/clock.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/input_state.h"
#include "world/services/map_view.h"

const uint8_t kScrollSteps[16][8] = {
    {64, 64, 64, 64, 64, 64, 64, 64}, {56, 56, 56, 56, 56, 56, 56, 56}, {48, 48, 48, 48, 48, 48, 48, 48},
    {32, 32, 32, 32, 32, 32, 32, 40}, {2, 4, 8, 16, 16, 32, 32, 32},    {1, 2, 4, 8, 16, 28, 28, 28},
    {1, 2, 4, 8, 16, 18, 19, 24},     {1, 2, 4, 8, 17, 18, 19, 20},     {1, 2, 4, 8, 13, 14, 15, 16},
    {1, 2, 4, 8, 11, 12, 13, 14},     {1, 2, 4, 8, 9, 10, 11, 12},      {1, 2, 4, 6, 7, 8, 9, 9},
    {1, 2, 3, 4, 5, 6, 6, 6},         {1, 2, 3, 4, 4, 4, 4, 4},         {1, 2, 2, 2, 2, 2, 2, 2},
    {1, 1, 1, 1, 1, 1, 1, 1},
};

namespace {

constexpr uint32_t kReplaySlotMs = 31;
constexpr uint32_t kEdgeLeft = 8, kEdgeRight = 2, kEdgeTop = 1, kEdgeBottom = 4;
constexpr uint8_t kScanUp = 0x48, kScanLeft = 0x4B, kScanRight = 0x4D, kScanDown = 0x50;

// Towards 0: a step that would pass 0 lands on 0 without counting as a scroll.
void ScrollDownTo0(int32_t& view) {
  // ScrollStep is asked only when there is room to move, so a view already at 0 does not use up
  // the replay slot.
  if (view > 0) {
    const int32_t moved = view - ScrollStep();
    if (moved < 0) {
      view = 0;
    } else {
      view = moved;
      gScroll.scrolled = 1;
    }
  }
  if (view <= 0) view = 0;
}

void ScrollUpToMax(int32_t& view, int32_t max) {
  if (view < max) {
    // From 980 with a limit of 1000 and a step of 64 this gives 1000, and unlike the landing on 0
    // it counts as a scroll.
    view = std::min(view + ScrollStep(), max);
    gScroll.scrolled = 1;
  } else {
    view = max;
  }
}

}  // namespace

int32_t ScrollStep() {
  if (gInputOutsideCalls.replayPlaying()) {
    const uint32_t slot = plat::ActiveClock().Now() / kReplaySlotMs;
    // Times 3100 to 3130 share slot 100: the first call steps and the others get 0, until 3131
    // opens slot 101.
    if (slot == gScroll.lastSlot) return 0;
    gScroll.lastSlot = slot;
  }
  const uint32_t speed = std::min<uint32_t>(gSetupData.scrollSpeed, 15);
  const uint32_t accel = std::min<uint32_t>(gScroll.accel, 7);
  return kScrollSteps[speed][accel];
}

void ScrollLeft() { ScrollDownTo0(gViewX); }
void ScrollUp() { ScrollDownTo0(gViewY); }
void ScrollRight() { ScrollUpToMax(gViewX, gInputLayoutCalls.viewMaxX()); }
void ScrollDown() { ScrollUpToMax(gViewY, gInputLayoutCalls.viewMaxY()); }

void ViewEdgeScroll() {
  ScrollState& s = gScroll;
  // Touched edges add up, so the top-left corner gives 8 + 1 = 9.
  s.cursorCode = 0;
  const int32_t x = gInputState.mouseX.load(std::memory_order_acquire);
  const int32_t y = gInputState.mouseY.load(std::memory_order_acquire);
  if (x == 0) {
    ScrollLeft();
    s.cursorCode += kEdgeLeft;
  }
  if (x + 1 == gDisplayState.width) {
    ScrollRight();
    s.cursorCode += kEdgeRight;
  }
  if (y == 0) {
    ScrollUp();
    s.cursorCode += kEdgeTop;
  }
  if (y + 1 == gDisplayState.height) {
    ScrollDown();
    s.cursorCode += kEdgeBottom;
  }
  // Taken before the return below, so a press made during an edge scroll is dropped rather than
  // applied a frame later.
  const uint8_t pressed = s.arrowsPressed;
  s.arrowsPressed = 0;
  if (s.scrolled) return;
  const auto arrow = [pressed](uint8_t scan, int bit) { return InputKeyDown(scan) || (pressed >> bit & 1) != 0; };
  if (arrow(kScanLeft, 0)) ScrollLeft();
  if (arrow(kScanRight, 1)) ScrollRight();
  if (arrow(kScanUp, 2)) ScrollUp();
  if (arrow(kScanDown, 3)) ScrollDown();
}

void ScrollKeyPressed(uint8_t scan) {
  const uint8_t arrows[4] = {kScanLeft, kScanRight, kScanUp, kScanDown};
  for (int bit = 0; bit < 4; ++bit)
    if (scan == arrows[bit]) gScroll.arrowsPressed |= static_cast<uint8_t>(1u << bit);
}

void ScrollAccelerate() {
  ScrollState& s = gScroll;
  if (s.scrolled) {
    if (s.accel < 7) ++s.accel;
  } else if (s.accel > 0) {
    --s.accel;
  }
  s.scrolled = 0;
}
