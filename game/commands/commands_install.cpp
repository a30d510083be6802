#include "game/commands/commands_install.h"

#include <cstring>
#include <string_view>

#include "game/commands/pause_banner.h"
#include "game/render/render_calls.h"
#include "game/session/game_state_flags.h"
#include "game/session/unit_names.h"
#include "world/services/game_hooks.h"

void CommandsInstall() {
  gRenderFrameCalls.paused = [] { return gPaused != 0; };
  gRenderFrameCalls.pauseBegin = PauseBannerDraw;
  gWorldGameHooks.unitNameAdd = [](const char* name) {
    return name ? UnitNameAdd(std::string_view(name, std::strlen(name))) : 0;
  };
  gWorldGameHooks.unitNameRelease = [](int32_t index) { UnitNameRelease(index); };
}
