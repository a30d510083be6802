/*
 * Tests a cast in a fixed order and stops at the first failure, so the reason reported is that of
 * the earliest failing test. RequirementRefusal holds the tests both entry points share, and
 * Refuse writes the reason for them.
 */
#include "world/abilities/ability_checks.h"

#include "world/items/item_table.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_research.h"

namespace {

inline constexpr int32_t kNoUpgrade = -1;
inline constexpr int32_t kLearnableKinds = 32;  // bits of the learned mask

bool Refuse(int32_t* reason, int32_t why) {
  if (reason) *reason = why;
  return false;
}

// The upgrade and level tests; -1 when both pass.
int32_t RequirementRefusal(const UnitRecord& u, const MagicRecord& m) {
  if (m.upgradeNo != kNoUpgrade && UpgradeLevel(static_cast<int32_t>(u.owner), m.upgradeNo) == 0)
    return ABILITY_NEEDS_UPGRADE;
  // Reason codes start at 0, so callers test the result with >= 0. A unit failing both tests
  // reports the upgrade.
  if (m.needLevel > u.level) return ABILITY_LEVEL_TOO_LOW;
  return -1;
}

}  // namespace

bool UnitHasItemKind(uint32_t unit, int32_t kind, int* slot) {
  const UnitRecord& u = UnitAt(unit);
  for (int i = 0; i < 4; ++i) {
    const ItemRecord* item = ItemFind(u.bag[i]);
    // A grant of 0 means none, so kind 0 never comes from an item.
    if (item != nullptr && item->magic != 0 && item->magic == kind) {
      if (slot) *slot = i;
      return true;
    }
  }
  return false;
}

bool AbilityCanUse(uint32_t unit, int32_t kind, int32_t* reason) {
  if (kind < 0 || kind >= MAGIC_COUNT) return Refuse(reason, ABILITY_NOT_LEARNED);
  if (UnitHasItemKind(unit, kind)) return true;
  const UnitRecord& u = UnitAt(unit);
  const MagicRecord& m = gMagicTable[kind];
  // The bound is tested before the shift, which would be undefined for kinds past the mask's
  // width.
  if (kind >= kLearnableKinds || !(u.magics >> kind & 1)) return Refuse(reason, ABILITY_NOT_LEARNED);
  if (const int32_t why = RequirementRefusal(u, m); why >= 0) return Refuse(reason, why);
  if (m.mpCost > u.mp) return Refuse(reason, ABILITY_SHORT_OF_MANA);
  // Mana may drop to exactly 0 but hit points may not: a cost of 50 passes with 50 mana and fails
  // with 50 hit points.
  if (m.hpCost >= u.hp) return Refuse(reason, ABILITY_SHORT_OF_HP);
  return true;
}

bool AbilityRequirementsMet(uint32_t unit, int32_t kind, int32_t* reason) {
  if (kind < 0 || kind >= MAGIC_COUNT) return Refuse(reason, ABILITY_NEEDS_UPGRADE);
  if (const int32_t why = RequirementRefusal(UnitAt(unit), gMagicTable[kind]); why >= 0) return Refuse(reason, why);
  return true;
}
