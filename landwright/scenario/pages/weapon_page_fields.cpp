/*
 * Turns a weapon override's percents and enabled flag into editable values and back; storing
 * parses all percents into locals first.
 */
#include "landwright/scenario/pages/weapon_page_fields.h"

WeaponEntryView WeaponLoadEntry(const WeaponOverride& r) {
  WeaponEntryView v;
  v.enabled = r.enabled == 1;
  for (int k = 0; k < WEAPON_PERCENT_COUNT; ++k) v.percents[k] = std::to_string(r.advantageDamage[k]);
  return v;
}

RangedRead WeaponStoreEntry(const WeaponEntryView& v, WeaponOverride& r) {
  RangedRead read;
  int32_t values[WEAPON_PERCENT_COUNT] = {};
  for (int k = 0; k < WEAPON_PERCENT_COUNT; ++k)
    read.Read({kWeaponPercentEdits[k], 0, WEAPON_PERCENT_MAX}, v.percents[k], values[k]);
  // Returning here leaves the record as it was, even when just one percent was refused.
  if (!read.ok) return read;
  r.enabled = v.enabled ? 1 : 0;
  for (int k = 0; k < WEAPON_PERCENT_COUNT; ++k) r.advantageDamage[k] = values[k];
  return read;
}
