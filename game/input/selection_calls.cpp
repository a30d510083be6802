#include "game/input/selection_calls.h"

SelectionCalls gSelectionCalls;
std::atomic<uint32_t> gClickWordReads{0};

void SelectionCallsReset() {
  gSelectionCalls = SelectionCalls{};
  gClickWordReads.store(0, std::memory_order_relaxed);
}
