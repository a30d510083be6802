// The tables through which this module reaches its neighbours.
#include "game/input/selection/input_calls.h"
#include "game/input/selection/layout_calls.h"
#include "game/input/selection/panel_calls.h"
#include "game/input/selection/unbuilt_calls.h"

PanelCalls gPanelCalls;
LayoutCalls gLayoutCalls;
InputCalls gInputCalls;
UnbuiltCalls gUnbuiltCalls;

void PanelCallsReset() { gPanelCalls = {}; }
void LayoutCallsReset() { gLayoutCalls = {}; }
void InputCallsReset() { gInputCalls = {}; }
void UnbuiltCallsReset() { gUnbuiltCalls = {}; }
