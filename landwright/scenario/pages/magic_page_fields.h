// The Magic page's values of one magic kind: the enabled flag, the two
// costs, the upgrade required (-1 none) and the unit level required, which
// the page shows as the level (stored minus one).
#pragma once

#include <cstdint>
#include <string>

#include "landwright/scenario/pages/ranged_fields.h"
#include "world/records/override_records.h"

inline constexpr int MAGIC_KIND_COUNT = 46;
inline constexpr RangedField kMagicHpCost{1172, 0, 9999999};
inline constexpr RangedField kMagicMpCost{1171, 0, 9999999};
inline constexpr RangedField kMagicLevel{1173, 1, 9999999};

struct MagicEntryView {
  bool enabled = false;
  std::string hpCost, mpCost, level;
  int32_t upgrade = -1;  // upgrade index, -1 none
};

MagicEntryView MagicShowRecord(const MagicOverride& record);
// Checks every field first: a refused one stores nothing.
RangedRead MagicStoreRecord(const MagicEntryView& view, MagicOverride& record);
