// The sounds of a unit type: each type has nine sound slots, each with a
// first sound number and a number of variants; a play picks a variant with
// the local generator. Buildings answer a selection with fixed numbers of
// their own (-1 none): under construction, damaged, or plainly selected.
#pragma once

#include <cstdint>

// Selection and acknowledgement are unplaced and rate-limited to one per
// 1000 ms of the timer's word, each with its own time, whichever unit asks.
void PlayUnitSelectSound(uint32_t unit);
void PlayUnitAckSound(uint32_t unit);
// A variant of slot 0 placed at the unit, without a limit.
void PlayUnitSoundSlot0(uint32_t unit);
// The attack sound: only on the type's attack-sound steps and, when the
// type's one-in-N value is above 1, only when the local generator gives 0.
void PlayUnitSoundSlot2(uint32_t unit);
// The death sound (a building's own replacement number), placed.
void PlayUnitSoundSlot4(uint32_t unit);
// The work-step sound on the type's slot-5 step, placed.
void PlayUnitOrderStepSound(uint32_t unit);
// Slots 7 and 8, unplaced.
void PlayUnitSoundSlot7(uint32_t unit);
void PlayUnitSoundSlot8(uint32_t unit);

// The sound a selection of the unit plays now, -1 for none (no variant is
// drawn for a building; a unit's variant draws the local generator).
int32_t UnitSelectSound(uint32_t unit);

// Both limits lifted (tests, a new run).
void UnitSoundLimitsReset();
