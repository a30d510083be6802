// The Weapon page's values of one weapon: the enabled flag and the eight
// damage percents (five by the target's class, three by its size).
#pragma once

#include <string>

#include "landwright/scenario/pages/ranged_fields.h"
#include "world/records/override_records.h"

inline constexpr int WEAPON_PERCENT_COUNT = 8;
// The edits of elements 0-7: land, building, fly, sky, water, small, medium, large.
inline constexpr int kWeaponPercentEdits[WEAPON_PERCENT_COUNT] = {1223, 1224, 1225, 1011, 1012, 1218, 1220, 1222};
inline constexpr int64_t WEAPON_PERCENT_MAX = 99999;

struct WeaponEntryView {
  bool enabled = false;
  std::string percents[WEAPON_PERCENT_COUNT];
};

WeaponEntryView WeaponLoadEntry(const WeaponOverride& record);
// Checks every field first: a refused one stores nothing.
RangedRead WeaponStoreEntry(const WeaponEntryView& view, WeaponOverride& record);
