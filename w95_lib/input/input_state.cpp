/*
 * Holds the one input state that the hook and the game thread share, with its key lookup and its
 * reset.
 */
#include "w95_lib/input/input_state.h"

InputState gInputState;

// A byte index covers exactly the 256 entries, so no range check is needed.
bool InputKeyDown(uint8_t scan) { return gInputState.keyDown[scan].load(std::memory_order_acquire) != 0; }

// The fields are cleared one by one and `current` is not atomic, so no other thread should be
// handling messages or taking events meanwhile.
void InputStateReset() {
  InputState& s = gInputState;
  for (auto& k : s.keyDown) k.store(0, std::memory_order_release);
  s.lastWParam.store(0, std::memory_order_release);
  s.lastLParam.store(0, std::memory_order_release);
  s.mouseX.store(0, std::memory_order_release);
  s.mouseY.store(0, std::memory_order_release);
  s.mouseDx.store(0, std::memory_order_release);
  s.mouseDy.store(0, std::memory_order_release);
  s.buttons.store(0, std::memory_order_release);
  s.lastMouseEvent.store(0, std::memory_order_release);
  for (auto& l : s.latch) l.store(0, std::memory_order_release);
  s.asyncShift.store(0, std::memory_order_release);
  s.asyncCtrl.store(0, std::memory_order_release);
  s.asyncAlt.store(0, std::memory_order_release);
  s.screenShotRequest.store(0, std::memory_order_release);
  s.screenShotContinuous.store(0, std::memory_order_release);
  s.quitRequest.store(0, std::memory_order_release);
  s.current = CurrentInputEvent{};
}
