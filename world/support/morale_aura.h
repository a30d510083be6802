// The morale aura: units whose type has "Morale" raise the attack of nearby
// allies by half (`life` bit 12, read by the attack rules). The world update
// recomputes it for the whole world every 32 ticks.
#pragma once

#include <cstdint>

inline constexpr uint32_t MORALE_AURA_PERIOD = 32;

// On ticks that are multiples of 32: clears the morale bit of every live
// unit, then gives it to every live unit that a morale unit (not summoned,
// in the world) reaches: an ally within the morale unit's search range whose
// type is raised by morale, in the world (the morale unit itself when its
// own type is). When anyone received it, the morale sound is queued once.
void UpdateMoraleAura();
