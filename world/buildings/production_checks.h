// What a production building may trust of its own record before it uses it:
// its owner against the per-owner supply tables, the unit type, upgrade or
// item it produces, and the avatar slot of an avatar unit.
#pragma once

#include <cstdint>

#include "world/buildings/avatar_units.h"

// The owner has entries in the supply tables.
bool SupplyOwnerValid(uint32_t owner);
// The values a production state or request works on name existing records.
bool TrainTypeValid(uint32_t type);
bool ResearchTargetValid(uint32_t upgrade);
bool ItemNumberValid(uint32_t item);
// `slotPlusOne` (a trained unit's targetY): 0 for an ordinary unit, 1-8 for
// avatar slot 0-7 of the owner, whose entry is then read into `avatar`.
// False for any other value or a slot without an avatar unit.
bool TrainAvatarValid(uint32_t owner, int32_t slotPlusOne, bool& isAvatar, AvatarUnit& avatar);
