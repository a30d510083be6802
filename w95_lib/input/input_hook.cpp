/*
 * Turns window messages into shared input state and ring events. InputHandleMessage notes the raw
 * parameters, then its switch settles mouse moves and keyboard messages. What remains is looked up
 * in a table of button rules, and a message without a rule only refreshes the modifier keys and is
 * reported as not taken. Where a message both changes state and queues an event, the state is
 * stored first, so the game thread finds it in place when it takes the event.
 */
#include "w95_lib/input/input_hook.h"

#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/input/software_cursor.h"

using namespace plat;

namespace {

struct ButtonRule {
  uint32_t message;
  uint16_t code;
  InputLatch latch;
  uint16_t button;
  bool down;  // down and double click set the button's flag, up clears it
};

// A double click counts as a press because Windows sends it in place of the second down message:
// down, up, double click, up on the left button gives flags 1, 0, 1, 0.
constexpr ButtonRule kButtonRules[] = {
    {WM_LBUTTONDOWN, kMouseLeftDown, kLatchLeftDown, kButtonLeft, true},
    {WM_LBUTTONUP, kMouseLeftUp, kLatchLeftUp, kButtonLeft, false},
    {WM_RBUTTONDOWN, kMouseRightDown, kLatchRightDown, kButtonRight, true},
    {WM_RBUTTONUP, kMouseRightUp, kLatchRightUp, kButtonRight, false},
    {WM_LBUTTONDBLCLK, kMouseLeftDouble, kLatchLeftDouble, kButtonLeft, true},
    {WM_RBUTTONDBLCLK, kMouseRightDouble, kLatchRightDouble, kButtonRight, true},
    {WM_MBUTTONDOWN, kMouseMiddleDown, kLatchMiddleDown, kButtonMiddle, true},
    {WM_MBUTTONUP, kMouseMiddleUp, kLatchMiddleUp, kButtonMiddle, false},
};

// Null means that the message is no button message, which sends the caller on to RefreshModifiers.
const ButtonRule* FindButtonRule(uint32_t message) {
  for (const ButtonRule& rule : kButtonRules)
    if (rule.message == message) return &rule;
  return nullptr;
}

void SetKey(uint8_t scan, bool down) { gInputState.keyDown[scan].store(down ? 1 : 0, std::memory_order_release); }

void ButtonMessage(const ButtonRule& rule, uint16_t x, uint16_t y) {
  InputState& s = gInputState;
  // The latch is set before queueing because InputQueueMouse wakes the waiter even when the ring
  // is full, so InputWaitButtonsUp still sees a release whose event was dropped.
  s.latch[rule.latch].store(1, std::memory_order_release);
  s.lastMouseEvent.store(rule.code, std::memory_order_release);
  uint16_t buttons = s.buttons.load(std::memory_order_acquire);
  // With left and right held (3), a right release gives 3 & ~2 = 1, so left stays held.
  buttons = rule.down ? static_cast<uint16_t>(buttons | rule.button) : static_cast<uint16_t>(buttons & ~rule.button);
  s.buttons.store(buttons, std::memory_order_release);
  // The old position must be read before the stores below replace it. From (100, 50) to (110, 45)
  // this gives dx -10 and dy 5. Mouse moves store the position too, so the distance counts from
  // the last move, not from the last click.
  const int32_t dx = int32_t{s.mouseX.load(std::memory_order_acquire)} - x;
  const int32_t dy = int32_t{s.mouseY.load(std::memory_order_acquire)} - y;
  s.mouseX.store(x, std::memory_order_release);
  s.mouseY.store(y, std::memory_order_release);
  s.mouseDx.store(dx, std::memory_order_release);
  s.mouseDy.store(dy, std::memory_order_release);
  InputEvent event{};
  event.kind = kInputEventMouse;
  event.mouseEvent = rule.code;
  event.buttons = buttons;
  event.x = x;
  event.y = y;
  event.dx = dx;
  event.dy = dy;
  InputQueueMouse(event);
}

void RefreshModifiers() {
  InputState& s = gInputState;
  const int16_t shift = GetAsyncKeyState(static_cast<int>(VK_SHIFT));
  const int16_t ctrl = GetAsyncKeyState(static_cast<int>(VK_CONTROL));
  const int16_t alt = GetAsyncKeyState(static_cast<int>(VK_MENU));
  s.asyncShift.store(shift, std::memory_order_release);
  s.asyncCtrl.store(ctrl, std::memory_order_release);
  s.asyncAlt.store(alt, std::memory_order_release);
  // GetAsyncKeyState sets the top bit while a key is down, which makes the 16-bit result negative.
  // VK_SHIFT does not tell the sides apart, so either Shift key marks both scan codes.
  SetKey(kScanLeftShift, shift < 0);
  SetKey(kScanRightShift, shift < 0);
  SetKey(kScanCtrl, ctrl < 0);
  SetKey(kScanAlt, alt < 0);
}

}  // namespace

bool InputHandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
  InputState& s = gInputState;
  s.lastWParam.store(LOWORD(wParam), std::memory_order_release);
  s.lastLParam.store(lParam, std::memory_order_release);
  const uint32_t bits = static_cast<uint32_t>(lParam);
  // The scan code is in bits 16 to 23. The cut to 8 bits drops the extended-key flag in bit 24, so
  // right Ctrl (0x011D0001) gives 0x1D just as left Ctrl does.
  const uint8_t scan = static_cast<uint8_t>(bits >> 16);
  const uint16_t x = LOWORD(static_cast<uintptr_t>(lParam));
  const uint16_t y = HIWORD(static_cast<uintptr_t>(lParam));

  switch (message) {
    case WM_MOUSEMOVE:
      CursorMouseMoved(x, y);
      return true;
    case WM_KEYDOWN:
      // An auto-repeated press: the key is already down.
      if (bits & KF_REPEAT_BIT) return true;
      SetKey(scan, true);
      InputQueueKey(scan);
      return true;
    case WM_KEYUP:
      SetKey(scan, false);
      // PrintScreen is handled on release because Windows normally sends no WM_KEYDOWN for it.
      if (wParam == VK_SNAPSHOT) {
        if (InputKeyDown(kScanCtrl)) {
          s.screenShotContinuous.fetch_xor(1, std::memory_order_acq_rel);
        } else {
          s.screenShotRequest.store(1, std::memory_order_release);
        }
      }
      return true;
    case WM_CHAR:
      // The shift keeps characters apart from scan codes in the same field: 'A' (0x41) is queued
      // as 0x4100, while a scan code is at most 0xFF.
      InputQueueKey(static_cast<uint32_t>(LOWORD(wParam)) << 8);
      return true;
    case WM_SYSKEYDOWN:
      // The quit request is set before F4's key event becomes visible, so a
      // game thread woken by that event always sees the request with it.
      if (scan == kScanF4 && InputKeyDown(kScanAlt)) s.quitRequest.store(1, std::memory_order_release);
      if (scan != 0) {
        SetKey(scan, true);
        InputQueueKey(scan);
      }
      return true;
    case WM_SYSKEYUP:
      if (scan != 0) SetKey(scan, false);
      return true;
    case WM_SYSCHAR:
      return true;
    default:
      break;
  }
  if (const ButtonRule* rule = FindButtonRule(message)) {
    ButtonMessage(*rule, x, y);
    return true;
  }
  RefreshModifiers();
  return false;
}
