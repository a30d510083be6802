// The stand-in handler of the states whose family has no handlers yet. It
// leaves the unit as it is and only counts the call, so that runs and tests
// can see which states were reached before their behaviour exists. The
// dispatch (order_handler_table.h) runs it for such states, and a family's
// handler that must run a state of an unbuilt family at once calls it too.
#pragma once

#include <cstdint>

void UnbuiltStateHandler(uint32_t state, uint32_t unit);

// Calls of the stand-in for one state (0 past 137), all states together, and
// the reset of both (a new run, tests).
uint64_t UnbuiltStateCalls(uint32_t state);
uint64_t UnbuiltStateCallsTotal();
void UnbuiltStateCallsReset();
