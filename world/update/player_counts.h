// The players' counters that creation, removal, deaths and kills keep (in the
// header block), the supply sums rebuilt every world update, what a player
// can afford and the requirement rule of unit types.
#pragma once

#include <cstdint>

#include "world/state/map_header_block.h"

// Supply provided by finished buildings and used by units and by units in
// training, per owner 0-19, as the last recount found them.
extern int32_t gSupplyProvided[OWNER_COUNT];
extern int32_t gSupplyUsed[OWNER_COUNT];

void RecountPlayerUnits();
void RecountTypeCounts();

// Reasons of PlayerCanAffordUnit (the message line it announces is 114 +
// reason): resource A, resource B, supply cap, no supply (11 + the tribe),
// requirements; a success also answers 15.
inline constexpr int32_t AFFORD_SHORT_A = 0;
inline constexpr int32_t AFFORD_SHORT_B = 1;
inline constexpr int32_t AFFORD_SUPPLY_CAP = 3;
inline constexpr int32_t AFFORD_NO_SUPPLY = 11;
inline constexpr int32_t AFFORD_REQUIREMENTS = 15;

// True when player p can pay for and house a unit of `type`; `reason` says
// which test answered. A type or player outside the tables fails with
// reason 0.
bool PlayerCanAffordUnit(int32_t type, int32_t p, int32_t& reason);
bool UnitTypeRequirementsMet(int32_t type, int32_t p);

// The type a unit counts as: its own, or its transform type while
// transformed; -1 when that is no type.
int32_t UnitCountedType(uint32_t unit);

void CountKill(uint32_t killer, uint32_t victim);
void CountLoss(uint32_t unit);

// Resource A of the unit's owner against the type's cost A.
bool PlayerHasCostA(int32_t type, uint32_t unit);
bool PlayerPayCostA(int32_t type, uint32_t unit);
void PlayerRefundCostA(int32_t type, uint32_t unit);
// A delivered load: the owner's resource A and gathered total grow by
// `amount`; an owner outside a table gets nothing there.
void PlayerGatherResourceA(uint32_t owner, int32_t amount);
