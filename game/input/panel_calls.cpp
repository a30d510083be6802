/*
 * Holds the shared panel table; a reset puts back default-built entries.
 */
#include "game/input/panel_calls.h"

InputPanelCalls gInputPanelCalls;

void InputPanelCallsReset() { gInputPanelCalls = InputPanelCalls{}; }
