// The handlers of the transport states, one call per tick. A load order
// names the partner: a passenger its transport or a transport its passenger,
// and an idle partner comes to meet the loader. A passenger inside is off the
// map in state 69 until the transport unloads it at its exit, one passenger
// every second tick, or it is told to get out itself.
#pragma once

#include <cstdint>

void StateLoadStart(uint32_t unit);     // 60
void StateLoadBoard(uint32_t unit);     // 61
void StateLoadFetch(uint32_t unit);     // 62
void StateLoadApproach(uint32_t unit);  // 63
void StateUnload(uint32_t unit);        // 65
void StateUnloading(uint32_t unit);     // 66
void StateUnloadWalk(uint32_t unit);    // 67

// Whether the passenger fits into the transport: its type's size and the
// transport's load stay within the transport's capacity.
bool PassengerFits(uint32_t passenger, uint32_t transport);
