/*
 * Holds the selection call table and click-word read counter, reset together.
 */
#include "game/input/selection_calls.h"

InputSelectionCalls gInputSelectionCalls;
std::atomic<uint32_t> gClickWordReads{0};

void InputSelectionCallsReset() {
  gInputSelectionCalls = InputSelectionCalls{};
  gClickWordReads.store(0, std::memory_order_relaxed);
}
