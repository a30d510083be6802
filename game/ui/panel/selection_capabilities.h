// What a right click on the map may ask of the selection: the units the unit
// page summarises (selected, not buildings, on the map) taken together.
#pragma once

#include <cstdint>

// Their ability bits OR-ed: 0x08 one of them repairs, 0x20 attacks, 0x80
// gathers.
uint32_t SelectionAbilities();

// The least room one of them that may board a carrier takes in it; 0 when
// none may board.
int32_t SelectionSmallestBoarding();
