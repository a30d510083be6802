// The master table of unit and building types: 170 records loaded at boot
// from the unit bundles of archive 09 (member = type), with the first sprite
// of each of a type's 14 actions and the first sound of each of its 9 sound
// kinds in the global stores.
#pragma once

#include <cstdint>

#include "world/records/unit_type_record.h"

inline constexpr char UNIT_ARCHIVE[] = "VK7_09.QVC";

extern UnitTypeRecord gUnitTypes[UNIT_TYPE_COUNT];
extern int32_t gUnitTypeOffsets[UNIT_TYPE_COUNT];  // type x 9404
// Store indexes of the first frame and first sound; -1 when there is none.
extern int32_t gUnitFirstSprite[UNIT_TYPE_COUNT][UNIT_ACTION_COUNT];
extern int32_t gUnitFirstSound[UNIT_TYPE_COUNT][UNIT_SOUND_KIND_COUNT];

// Loads types 0-169 from archive 09, advancing the boot progress after each,
// then applies the setup's choice of death frames when it asks for the
// alternative set. False at the first type that fails (the caller reports
// the member gArchiveReader names); the types loaded before it stay.
bool LoadUnitTypes();

// Loads member `member` of the archive into type `type`. A member of 19
// bytes or fewer, or the record alone, leaves an empty type (version 0).
// Otherwise every part is checked first, then the palette, frames and (with
// sound ready and asked for) the WAVEs are registered and the record taken
// with its name from the unit name table, cut to 63 bytes. False, with the
// type and the stores as they were, when the member cannot be read or any
// part is refused.
bool LoadUnitBundle(const char* archive, uint32_t member, int32_t type);

// The number of death frames a loaded type has in the stores.
int32_t UnitDeathFrameCount(int32_t type);

// Empties the table: records zero, firsts -1 (boot, tests).
void UnitTypesReset();
