// How fast a unit goes: the bonus its owner's upgrades, its items and haste
// add to each step of its walk table, and the top speed of flying units.
#pragma once

#include <cstdint>

// The speed upgrade of the owner for the unit's type, the items' speed and,
// while hasted, the haste value; 0 for owners 8 and above.
int32_t UnitSpeedBonus(uint32_t unit);
// The type's maximum speed (the x step of facing 3 in frame 0 of the walk
// table); for owners below 8 plus the upgrade and item bonuses; while hasted
// plus the haste value.
int32_t UnitMaxSpeed(uint32_t unit);
