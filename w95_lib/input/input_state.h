// The keyboard and mouse state that the input hook keeps on the window thread
// and the game thread reads: the key table by scan code, the pointer, the
// buttons held, the latches, the modifier keys, the screen-shot and quit
// requests, and the fields of the event the game thread took last.
//
// Everything the two threads share is atomic; the current event belongs to the
// game thread alone.
#pragma once

#include <atomic>
#include <cstdint>

// Scan codes of the modifier keys as the key table holds them.
constexpr uint8_t kScanCtrl = 0x1D;
constexpr uint8_t kScanLeftShift = 0x2A;
constexpr uint8_t kScanRightShift = 0x36;
constexpr uint8_t kScanAlt = 0x38;
constexpr uint8_t kScanF4 = 0x3E;

// Button flags, in `buttons` and in mouse events.
constexpr uint16_t kButtonLeft = 1;
constexpr uint16_t kButtonRight = 2;
constexpr uint16_t kButtonMiddle = 4;

// Codes of mouse events.
constexpr uint16_t kMouseLeftDown = 2;
constexpr uint16_t kMouseLeftUp = 4;
constexpr uint16_t kMouseRightDown = 8;
constexpr uint16_t kMouseRightUp = 16;
constexpr uint16_t kMouseLeftDouble = 32;
constexpr uint16_t kMouseRightDouble = 64;
constexpr uint16_t kMouseMiddleDown = 128;
constexpr uint16_t kMouseMiddleUp = 256;

// Event kinds.
constexpr uint32_t kInputEventMouse = 0;
constexpr uint32_t kInputEventKey = 1;

// The nine latches: set by the hook, cleared by the game.
enum InputLatch : int {
  kLatchMoved,
  kLatchLeftDown,
  kLatchLeftUp,
  kLatchRightDown,
  kLatchRightUp,
  kLatchMiddleDown,
  kLatchMiddleUp,
  kLatchLeftDouble,
  kLatchRightDouble,
  kInputLatchCount
};

// The fields of the last event taken from the ring (game thread only).
struct CurrentInputEvent {
  uint32_t kind = 0;
  uint32_t keyValue = 0;
  uint16_t mouseEvent = 0;
  uint16_t buttons = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t dx = 0;
  int32_t dy = 0;
};

struct InputState {
  // 1 while the key of that scan code is down.
  std::atomic<uint8_t> keyDown[256] = {};
  // Low 16 bits of the last message's wParam, and its lParam.
  std::atomic<uint16_t> lastWParam{0};
  std::atomic<intptr_t> lastLParam{0};
  // The pointer in client pixels (unsigned 16-bit, as lParam carries it).
  std::atomic<uint16_t> mouseX{0};
  std::atomic<uint16_t> mouseY{0};
  // At the last button message: previous position minus new position.
  std::atomic<int32_t> mouseDx{0};
  std::atomic<int32_t> mouseDy{0};
  // kButton flags of the buttons held.
  std::atomic<uint16_t> buttons{0};
  // Code of the last mouse-button event.
  std::atomic<uint16_t> lastMouseEvent{0};
  std::atomic<uint8_t> latch[kInputLatchCount] = {};
  // The last GetAsyncKeyState results for Shift, Ctrl and Alt.
  std::atomic<int16_t> asyncShift{0};
  std::atomic<int16_t> asyncCtrl{0};
  std::atomic<int16_t> asyncAlt{0};
  // One shot at the next present; a shot at every present.
  std::atomic<uint8_t> screenShotRequest{0};
  std::atomic<uint8_t> screenShotContinuous{0};
  // Set by Alt+F4.
  std::atomic<uint8_t> quitRequest{0};

  CurrentInputEvent current;
};

extern InputState gInputState;

// True while the key of `scan` is down (any thread).
bool InputKeyDown(uint8_t scan);

// Puts every field back to its start value (tests).
void InputStateReset();
