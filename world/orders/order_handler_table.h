// The dispatch of a unit's state to its handler, once per unit tick. Only
// the state numbers 0-137 have handlers: any other number, as only a crafted
// record can hold, runs nothing.
//
// Each state family's handlers live in its own module and are named in one
// place, the switch in order_handler_table.cpp; a state whose family has no
// handlers yet runs UnbuiltStateHandler (unbuilt_states.h).
#pragma once

#include <cstdint>

// Runs the handler of state number `state` (a state word's bits 0-23) for the
// unit; false, with nothing run, for a number past 137.
bool OrderHandlerTable(uint32_t state, uint32_t unit);
