/*
 * Fills the function tables of the renderer, the world and the session with the commands'
 * functions, so that those parts can call them through the tables. Assigning gSessionCalls anew
 * clears the two entries set here, so the installation has to come after such a reset.
 */
#include "game/commands/commands_install.h"

#include <cstring>
#include <string_view>

#include "game/commands/issue_orders.h"
#include "game/commands/pause_banner.h"
#include "game/render/render_calls.h"
#include "game/session/game_state_flags.h"
#include "game/session/session_calls.h"
#include "game/session/unit_names.h"
#include "world/abilities/building_placement_check.h"
#include "world/services/game_hooks.h"

void CommandsInstall() {
  gRenderFrameCalls.paused = [] { return gPaused != 0; };
  gRenderFrameCalls.pauseBegin = PauseBannerDraw;
  gWorldGameHooks.unitNameAdd = [](const char* name) {
    // A null name gives 0 here, because strlen needs a real string.
    return name ? UnitNameAdd(std::string_view(name, std::strlen(name))) : 0;
  };
  gWorldGameHooks.unitNameRelease = [](int32_t index) { UnitNameRelease(index); };
  gWorldGameHooks.buildingPlacementCheckAny = [](uint32_t builder, int type, int x, int y, int* reason) {
    return BuildingPlacementCheckAny(builder, type, x, y, reason);
  };
  // The argument is dropped: IssueCatchUpMode reads gCatchUp itself.
  gSessionCalls.issueCatchUpMode = [](uint32_t) { IssueCatchUpMode(); };
  // At a game's end the leave carries the player's result: 0 won or drawn, 1 lost.
  gSessionCalls.issueLeave = [](uint32_t result) { IssueLeave(0, result); };
}
