// The casting flash and cast sound of a magic kind at a unit: what the
// casting states, the support abilities, the level-up and some commands show
// when a unit starts a spell. Nothing is paid here.
#pragma once

#include <cstdint>

// False for a kind of 46 or more, or when the unit (without an item that
// grants the kind) has less mana or fewer hit points than the costs, or when
// the magic has a flash and the effect pool is full. Otherwise the cast
// sound is queued and, when the magic has a flash, a flash effect starts at
// the unit (at its launch point when the magic says so); *effect receives it,
// or 0 when there is none.
bool MagicStartEffect(int32_t kind, uint32_t unit, uint32_t* effect = nullptr);
