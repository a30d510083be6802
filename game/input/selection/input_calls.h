// What the mouse handling asks of the input dispatch: the pointer, the
// current event and its click context, the modifier keys and the lock.
#pragma once

#include <cstdint>

struct SelectionInputCalls {
  void (*pointer)(int32_t* x, int32_t* y) = nullptr;
  void (*eventPoint)(int32_t* x, int32_t* y) = nullptr;
  bool (*shiftDown)() = nullptr;
  bool (*ctrlDown)() = nullptr;
  bool (*inputLocked)() = nullptr;
  // The current click's hover object, as a handler reads it.
  void (*setClickObject)(uint32_t object) = nullptr;
  uint32_t calls = 0;
};
extern SelectionInputCalls gSelectionInputCalls;
void SelectionInputCallsReset();
