#include "world/runner/world_step.h"

#include "world/fog/fog_of_war.h"
#include "world/map_objects/map_objects.h"
#include "world/services/game_clock.h"
#include "world/services/later_rules.h"
#include "world/state/map_header_block.h"
#include "world/terrain_edit/anim_cells.h"
#include "world/units/sorted_unit_list.h"
#include "world/update/world_update.h"

void WorldStep() {
  gMapHeaderBlock.tick += 1;
  GameClockTick();
  UnitListsRebuild();
  WorldUpdate();
  LaterUpdateDeadList();
  MapObjectsUpdate();
  UpdateFog();
  AnimCellsTick();
}
