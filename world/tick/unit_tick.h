// One simulation tick of a unit (types 0-95): adoption of its pending
// request, countdowns, death, summoning lifetime, regeneration, the upkeep of
// toggled abilities, separation from other units, support casting and the
// handler of its state.
#pragma once

#include <cstdint>

void UnitTick(uint32_t unit);

// Every 8 ticks: summoning lifetime, hit-point and magic-point regeneration,
// and the cost of an ability cloak. True when the summoning lifetime ran out
// (the kill request is then set).
bool UnitRegenerate(uint32_t unit);
// Every 8 ticks while a toggled ability is on: carried food pays for it, or
// buys magic points for the mana toggle; with no food left all four go off.
void UnitToggleUpkeep(uint32_t unit);
// The animation counter of a held or busy unit: + 1, back to 0 at the type's
// idle length; nothing when that length is 0.
void UnitAdvanceIdleFrame(uint32_t unit);
// The passengers of a dying transport: each is set down beside it and dies
// at its own next tick.
void TransportKillPassengers(uint32_t unit);
