// The master tables of weapons (61, archive 12) and magic kinds (46, archive
// 11), loaded at boot from their bundles (member = number), with the first
// sprite and first sound of each in the global stores. Sprite and sound
// numbers in a record are relative to these.
#pragma once

#include <cstdint>

#include "world/records/weapon_record.h"

inline constexpr char WEAPON_ARCHIVE[] = "VK7_12.QVC";
inline constexpr char MAGIC_ARCHIVE[] = "VK7_11.QVC";

extern WeaponRecord gWeaponTable[WEAPON_COUNT];
extern MagicRecord gMagicTable[MAGIC_COUNT];
extern int32_t gWeaponOffsets[WEAPON_COUNT];  // n x 2780
extern int32_t gMagicOffsets[MAGIC_COUNT];
// -1 when the slot has none.
extern int32_t gWeaponFirstSprite[WEAPON_COUNT];
extern int32_t gWeaponFirstSound[WEAPON_COUNT];
extern int32_t gMagicFirstSprite[MAGIC_COUNT];
extern int32_t gMagicFirstSound[MAGIC_COUNT];

// Members 0-60 of archive 12 and 0-45 of archive 11 in order; false at the
// first that fails (the caller reports the member gArchiveReader names).
bool LoadWeaponTable();
bool LoadMagicTable();

// One bundle into slot `slot`. A member of 19 bytes or fewer leaves an empty
// slot (first word 0). Otherwise every part is checked, then the palette (a
// weapon's only with frames, a magic's always), the frames and (with sound
// ready and asked for) the WAVEs are registered and the record taken with
// its name from the weapon or magic name table, cut to 63 bytes. False, with
// the slot and the stores as they were, on any failure.
bool LoadWeaponBundle(const char* archive, uint32_t member, int32_t slot);
bool LoadMagicBundle(const char* archive, uint32_t member, int32_t slot);

// Empties both tables (boot, tests).
void WeaponTablesReset();
