// Adoption of a unit's pending request, the first step of every tick of a
// unit and of a building: the hold countdown, the check that the request is
// one the unit could carry out at all, the adoption test, and the start
// table that turns each of the 42 request kinds (and a cast) into the entry
// state of the unit's state machine.
#pragma once

#include <cstdint>

#include "world/orders/order_slot.h"

// The map editor adopts by the test's first four conditions only (dormant,
// the state's kill and hold bits, busy, the life bits); it sets its rules
// once at start-up.
enum class AdoptionRules : uint8_t { Game, Editor };
extern AdoptionRules gAdoptionRules;

// The hold countdown, then the pending request: dropped when it is not a
// valid request, kept waiting while the test refuses (unless the request is
// forced), otherwise copied into the order and working fields and started.
void UnitAdoptRequest(uint32_t unit);

// The adoption test of the unit's pending request under gAdoptionRules:
// true when it may be adopted now. An unload request to a unit that cannot
// transport is dropped here (pending cleared) unless the unit is inside a
// transport.
bool UnitAdoptionTest(uint32_t unit);

// False for a request that every machine drops at adoption, forced or not:
// a kind of 42 or more, a cast of magic kind 46 or more, a build, train,
// research or item value past its table, or a target that should name a unit
// and is neither 0 nor the offset of a pool record.
bool OrderRequestValid(const OrderSlot& request);
