#include "landwright/editor/app/editor_hooks.h"

#include <cstring>
#include <string_view>

#include "game/render/editor_render.h"
#include "game/render/game_blitters.h"
#include "game/session/map_container_hooks.h"
#include "game/session/unit_names.h"
#include "world/buildings/avatar_rules.h"
#include "world/services/game_hooks.h"
#include "world/terrain_edit/anim_cells.h"

void LandwrightHooksInstall() {
  EditorRenderInstall();
  MapContainerHooks& container = gMapContainerHooks;
  // A load puts each tribe's avatar hall into its builder's list or takes it
  // out, by the map's avatar-game flag, as the game's own load does. Only the
  // unit-type tables in memory change; no map member holds those lists.
  container.avatarProductionSetup = AvatarProductionSetup;
  container.animatedCellsClear = AnimCellsClear;
  WorldGameHooks& world = gWorldGameHooks;
  world.unitNameAdd = [](const char* name) {
    return name ? UnitNameAdd(std::string_view(name, std::strlen(name))) : 0;
  };
  world.unitNameRelease = [](int32_t index) { UnitNameRelease(index); };
  world.blitRleTeam = BlitRleTeamOf;
}
