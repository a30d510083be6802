/*
 * Shows a magic record as edit texts and reads the texts back into it.
 */
#include "landwright/scenario/pages/magic_page_fields.h"

MagicEntryView MagicShowRecord(const MagicOverride& r) {
  MagicEntryView v;
  // Only 1 counts as enabled.
  v.enabled = r.enabled == 1;
  v.hpCost = std::to_string(r.hpCost);
  v.mpCost = std::to_string(r.mpCost);
  v.upgrade = r.upgradeNo;
  // Added in 64 bits, so the largest 32-bit value cannot overflow.
  v.level = std::to_string(int64_t{r.needLevel} + 1);
  return v;
}

RangedRead MagicStoreRecord(const MagicEntryView& v, MagicOverride& r) {
  RangedRead read;
  int32_t hp = 0, mp = 0, level = 1;
  // The reading order decides which bad field is reported: MP cost comes first.
  read.Read(kMagicMpCost, v.mpCost, mp);
  read.Read(kMagicHpCost, v.hpCost, hp);
  read.Read(kMagicLevel, v.level, level);
  if (!read.ok) return read;
  r.enabled = v.enabled ? 1 : 0;
  r.hpCost = hp;
  r.mpCost = mp;
  r.upgradeNo = v.upgrade;
  r.needLevel = level - 1;
  return read;
}
