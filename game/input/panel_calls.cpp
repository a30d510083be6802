#include "game/input/panel_calls.h"

PanelCalls gPanelCalls;

void PanelCallsReset() { gPanelCalls = PanelCalls{}; }
