// The tick of a live building (types 96-169): it adopts requests like a
// unit, counts its busy period and timers, regenerates, dies on its kill
// request, waits while under construction, and runs its state: idle with
// automatic defence, attack, attack on order, research, training and item
// production. A product finished this tick lets it take its next request and
// run its whole tick again.
#pragma once

#include <cstdint>

void BuildingTick(uint32_t building);
// Refunds what a destroyed building was producing and every production
// request still queued, oldest first. Entries that name no unit type,
// upgrade or item refund nothing.
void CancelProduction(uint32_t building);

// Message lines the building announces to the local player.
inline constexpr int32_t SUPPLY_CAP_LINE = 97;
inline constexpr int32_t NO_ROOM_LINE = 98;
inline constexpr int32_t UNIT_READY_LINE = 101;
inline constexpr int32_t NO_SUPPLY_LINE = 105;  // + the owner's tribe
inline constexpr int32_t RESEARCH_DONE_LINE = 111;
inline constexpr int32_t TARGET_REFUSED_LINE = 114;  // + the range test's reason
inline constexpr int32_t ITEM_DONE_LINE = 123;
