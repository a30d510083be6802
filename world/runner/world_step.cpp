/*
 * Runs one tick by calling the passes in a fixed order, each on the world the earlier ones left.
 * The counter moves first, so the clock and the later passes see the new tick.
 */
#include "world/runner/world_step.h"

#include "world/dying/dying_list.h"
#include "world/effects/effect_pool.h"
#include "world/fog/fog_of_war.h"
#include "world/map_objects/map_objects.h"
#include "world/services/game_clock.h"
#include "world/state/map_header_block.h"
#include "world/terrain_edit/anim_cells.h"
#include "world/units/sorted_unit_list.h"
#include "world/update/world_update.h"

WorldStepTriggerHooks gWorldStepTriggerHooks;

void WorldStep() {
  gMapHeaderBlock.tick += 1;
  GameClockTick();
  UnitListsRebuild();
  // An unset pass is skipped.
  if (gWorldStepTriggerHooks.tickPass) gWorldStepTriggerHooks.tickPass();
  WorldUpdate();
  UpdateDeadList();
  MapObjectsUpdate();
  UpdateEffects();
  UpdateFog();
  AnimCellsTick();
  if (gWorldStepTriggerHooks.framePass) gWorldStepTriggerHooks.framePass();
}
