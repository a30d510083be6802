/*
 * Counts calls per state number in one array shared by the functions below; a number of
 * STATE_COUNT or more is dropped when counting and reads as 0.
 */
#include "world/orders/unbuilt_states.h"

#include <array>

#include "world/orders/state_numbers.h"

namespace {

std::array<uint64_t, STATE_COUNT> unbuiltCalls{};

}  // namespace

void UnbuiltStateHandler(uint32_t state, uint32_t /*unit*/) {
  if (state < STATE_COUNT) ++unbuiltCalls[state];
}

uint64_t UnbuiltStateCalls(uint32_t state) { return state < STATE_COUNT ? unbuiltCalls[state] : 0; }

uint64_t UnbuiltStateCallsTotal() {
  uint64_t total = 0;
  for (uint64_t calls : unbuiltCalls) total += calls;
  return total;
}

void UnbuiltStateCallsReset() { unbuiltCalls.fill(0); }
