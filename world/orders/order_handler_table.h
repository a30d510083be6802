// The dispatch of a unit's state to its handler, once per unit tick. Only
// the state numbers 0-137 have handlers: any other number, as only a crafted
// record can hold, runs nothing.
//
// Each state family's handlers live in its own module and are named in one
// place, the switch in order_handler_table.cpp. A state whose family has no
// handlers yet runs UnbuiltStateHandler, which leaves the unit as it is and
// only counts the call, so that runs and tests can see which states were
// reached before their behaviour exists.
#pragma once

#include <cstdint>

// Runs the handler of state number `state` (a state word's bits 0-23) for the
// unit; false, with nothing run, for a number past 137.
bool OrderHandlerTable(uint32_t state, uint32_t unit);

// The stand-in of states whose family is not built yet: counts the call.
void UnbuiltStateHandler(uint32_t state, uint32_t unit);
// Calls of the stand-in for one state (0 past 137), all states together, and
// the reset of both (a new run, tests).
uint64_t UnbuiltStateCalls(uint32_t state);
uint64_t UnbuiltStateCallsTotal();
void UnbuiltStateCallsReset();
