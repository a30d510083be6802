#include "game/ui/panel/panel_world.h"

#include "game/render/unit_overlays.h"
#include "game/ui/panel/panel_calls.h"

uint32_t PanelLocalPlayer() { return LocalPlayer(); }
bool PanelSeesAll() { return LocalPlayerObserves() || ReplayPlaying(); }
