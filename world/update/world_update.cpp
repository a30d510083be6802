/*
 * Runs one simulation step over the live list in two passes: the first ticks units and buildings,
 * the second takes the dead and the departed off the list. Supply, reservations and morale are
 * brought up to date before any tick runs.
 */
#include "world/update/world_update.h"

#include "world/buildings/building_tick.h"
#include "world/map/resource_reservations.h"
#include "world/state/map_header_block.h"
#include "world/support/morale_aura.h"
#include "world/tick/unit_tick.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/update/unit_create.h"

namespace {

constexpr uint32_t kLeftPlay = 1u << 8;  // status: freed at the end of the step

}  // namespace

void WorldUpdate() {
  if (gWorldEditorBuild) return;
  RecountPlayerUnits();
  ValidateReservations();
  UpdateMoraleAura();
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0;) {
    // Read before the tick; units created during it join at the head, behind this walk, and wait
    // for the next step.
    const uint32_t next = UnitAt(unit).next;
    if (UnitAt(unit).type < FIRST_BUILDING_TYPE) UnitTick(unit);
    else BuildingTick(unit);
    unit = next;
  }
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0;) {
    const UnitRecord& u = UnitAt(unit);
    const uint32_t next = u.next;
    // Death is tested first, so a unit that is both dead and marked as gone passes through the
    // dying list.
    if (u.life & LIFE_DEAD) UnitToDying(unit);
    else if (u.status & kLeftPlay) UnitFreeLive(unit);
    unit = next;
  }
}
