/*
 * Folds the live unit list into one answer for the whole selection, walking it afresh on each
 * call. Both queries share one filter: selected, below the first building type, and bit 0 of life
 * set. An empty selection gives 0.
 */
#include "game/ui/panel/selection_capabilities.h"

#include "game/ui/panel/panel_world.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"

namespace {

constexpr uint32_t kBoards = 0x400;     // ability bit of the load request
constexpr uint32_t kCarrierType = 4;    // type flag of a carrier

template <typename Fn>
void ForEachSelectedUnit(Fn fn) {
  ForEachLiveUnit([&fn](uint32_t u) {
    const UnitRecord& r = UnitAt(u);
    if ((r.selection & UNIT_SELECTED) && r.type < static_cast<uint32_t>(FIRST_BUILDING_TYPE) && (r.life & 1)) fn(r);
  });
}

}  // namespace

uint32_t SelectionAbilities() {
  uint32_t abilities = 0;
  ForEachSelectedUnit([&abilities](const UnitRecord& r) { abilities |= r.abilities; });
  return abilities;
}

int32_t SelectionSmallestBoarding() {
  int32_t smallest = 0;
  ForEachSelectedUnit([&smallest](const UnitRecord& r) {
    const UnitTypeRecord& t = gUnitTypes[r.type];
    if (!(r.abilities & kBoards) || (t.targetFlags & kCarrierType) || t.transportSlots <= 0) return;
    // 0 stands for none found yet; it cannot clash with a real size, since sizes of 0 or less are
    // skipped above.
    if (smallest == 0 || t.transportSlots < smallest) smallest = t.transportSlots;
  });
  return smallest;
}
